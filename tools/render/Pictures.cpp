#include "tools/render/Pictures.h"

#include "app/Form1.h"
#include "app/Globals.h"
#include "components/CellDraw.h"
#include "platform/Graphics.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

void WritePng(const QImage& image, const std::string& fileName, TPictureReport& report)
{
    QImageWriter writer(QFile::decodeName(fileName.c_str()), "png");
    if (!writer.write(image))
        report.Failures.push_back("cannot write " + fileName + ": " + writer.errorString().toStdString());
}

std::string Pixels(QSize size)
{
    return std::to_string(size.width()) + " x " + std::to_string(size.height()) + " pixels";
}

} // namespace

void WriteBoards(const std::string& folder, TPictureReport& report)
{
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
        report.Failures.push_back("cannot make the folder " + folder + ": " + std::strerror(errno));
        return;
    }
    // Each picture is drawn by the view's own paint into an image of its own, so the exporter
    // holds one board picture at a time instead of making every view keep its whole bitmap.
    for (std::size_t n = 1; n < BoardViews.size(); ++n) {
        TCellDraw* view = BoardViews[n];
        if (!view || view->size().isEmpty())
            continue;
        QImage picture(view->size(), QImage::Format_RGB32);
        view->render(&picture);
        WritePng(picture, folder + "/" + std::to_string(n) + ".png", report);
    }
}

void WriteContent(const TForm1& form, const std::string& fileName, TPictureReport& report)
{
    TScrollBox& box = *form.ScrollBox1;
    box.UpdateExtent();
    const std::int64_t width = box.ContentWidth();
    const std::int64_t height = box.ContentHeight();
    if (width <= 0 || height <= 0) {
        report.Notes.push_back(fileName + " is not written: the scroll box shows nothing");
        return;
    }
    const QSize fits(static_cast<int>(std::min<std::int64_t>(width, kLargestPaintedSide)),
                     static_cast<int>(std::min<std::int64_t>(height, kLargestPaintedSide)));
    // The picture shows the top of the content: every control there is put in the client.
    box.ScrollTo(0);
    box.ShowRows(0, fits.height());
    QWidget* content = box.Client();
    QImage image(fits, QImage::Format_RGB32);
    if (image.isNull()) {
        report.Failures.push_back("cannot write " + fileName + ": no memory for an image of " + Pixels(fits));
        return;
    }
    content->render(&image, QPoint(), QRegion(QRect(QPoint(), fits)));
    WritePng(image, fileName, report);
    if (fits.width() != width || fits.height() != height)
        report.Notes.push_back("the document is " + std::to_string(width) + " x " + std::to_string(height)
                               + " pixels, more than fits in one image; " + fileName + " holds its top-left "
                               + Pixels(fits));
}
