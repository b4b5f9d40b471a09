#include "support/FormFixture.h"

#include "app/Globals.h"
#include "platform/Application.h"

#include <QTest>

#include <filesystem>

namespace {

void CollectMessage(const QString& message)
{
    FormFixture::Messages().append(message);
}

} // namespace

QStringList& FormFixture::Messages()
{
    static QStringList messages;
    return messages;
}

FormFixture::FormFixture()
{
    Messages().clear();
    Application.SetExceptionSink(CollectMessage);
    form_ = std::make_unique<TForm1>();
    Form1 = form_.get();
    AppDir = temp_.Path() + "/";
    std::filesystem::create_directory(Scratch());
    form_->show();
    Settle();
}

FormFixture::~FormFixture()
{
    TOpenDialog::SetScript(nullptr);
    form_.reset();
    Form1 = nullptr;
    AppDir.clear();
    ChunkCount = 0;
    BoardViews.clear();
    MemoViews.clear();
}

void FormFixture::AnswerWith(const std::string& path)
{
    TOpenDialog::AnswerWith(path);
}

void FormFixture::Cancel()
{
    TOpenDialog::SetScript([](QFileDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
}

void FormFixture::Open(const std::string& collection)
{
    AnswerWith(temp_.Write("collection.txt", collection));
    form_->open1->trigger();
    Settle();
}

void FormFixture::OpenAndCancel()
{
    Cancel();
    form_->open1->trigger();
    Settle();
}

void FormFixture::Settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}
