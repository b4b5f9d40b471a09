#include "app/find/FindBar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace {

QToolButton* AddButton(QWidget* bar, QHBoxLayout* row, const QString& text, const QString& tip)
{
    auto* button = new QToolButton(bar);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    row->addWidget(button);
    return button;
}

} // namespace

TFindBar::TFindBar(QWidget* parent)
    : QWidget(parent), FEdit(new QLineEdit(this)), FMatchCase(new QCheckBox(tr("Match &case"), this)),
      FStatus(new QLabel(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(new QLabel(tr("Find:"), this));
    FEdit->setPlaceholderText(tr("Find in the document"));
    FEdit->setClearButtonEnabled(true);
    FEdit->installEventFilter(this);
    row->addWidget(FEdit, 1);
    QToolButton* previous = AddButton(this, row, QStringLiteral("\u25B2"), tr("Previous match (Shift+Enter, Shift+F3)"));
    QToolButton* next = AddButton(this, row, QStringLiteral("\u25BC"), tr("Next match (Enter, F3)"));
    row->addWidget(FMatchCase);
    FStatus->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000,000 of at least 000,000")));
    row->addWidget(FStatus, 1);
    QToolButton* close = AddButton(this, row, QString(), tr("Close the find bar (Escape)"));
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));

    connect(FEdit, &QLineEdit::textChanged, this, &TFindBar::Changed);
    connect(FMatchCase, &QCheckBox::toggled, this, &TFindBar::Changed);
    connect(next, &QToolButton::clicked, this, &TFindBar::NextRequested);
    connect(previous, &QToolButton::clicked, this, &TFindBar::PreviousRequested);
    connect(close, &QToolButton::clicked, this, &TFindBar::CloseRequested);
}

QString TFindBar::Text() const
{
    return FEdit->text();
}

bool TFindBar::MatchCase() const
{
    return FMatchCase->isChecked();
}

void TFindBar::SetStatus(const QString& status)
{
    FStatus->setText(status);
}

QString TFindBar::Status() const
{
    return FStatus->text();
}

void TFindBar::Open()
{
    show();
    FEdit->setFocus(Qt::ShortcutFocusReason);
    FEdit->selectAll();
}

const std::vector<TFindKey>& TFindBar::Keys()
{
    static const std::vector<TFindKey> keys = {
        {Qt::Key_Return, &TFindBar::NextRequested, tr("the next match")},
        {Qt::Key_Enter, &TFindBar::NextRequested, tr("the next match")},
        {Qt::SHIFT | Qt::Key_Return, &TFindBar::PreviousRequested, tr("the previous match")},
        {Qt::SHIFT | Qt::Key_Enter, &TFindBar::PreviousRequested, tr("the previous match")},
        {Qt::Key_Escape, &TFindBar::CloseRequested, tr("closes the bar and removes the marks")},
    };
    return keys;
}

bool TFindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FEdit && event->type() == QEvent::KeyPress) {
        const auto* pressed = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers shift = pressed->modifiers() & Qt::ShiftModifier;
        for (const TFindKey& key : Keys())
            if (key.Key.key() == pressed->key() && key.Key.keyboardModifiers() == shift) {
                emit(this->*key.Request)();
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}
