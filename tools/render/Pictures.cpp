#include "tools/render/Pictures.h"

#include "app/Globals.h"
#include "app/window/Form1.h"
#include "components/CellDraw.h"
#include "platform/Graphics.h"
#include "tools/render/OutputFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

// The most pixels one picture may have: 64 Mi pixels (8192 x 8192), a 256 MiB image to draw into
// and some seconds to draw and encode. Every board of up to 800 x 800 cells at the cell size the
// Open gives fits; a larger picture is refused rather than made at gigabytes and minutes.
constexpr qint64 kMaxPixels = qint64{1} << 26;

std::string Pixels(QSize size)
{
    return std::to_string(size.width()) + " x " + std::to_string(size.height()) + " pixels";
}

// An image of `size` to draw a picture into, or a null image with the reason in the report.
QImage PictureImage(QSize size, const std::string& fileName, TPictureReport& report)
{
    if (qint64{size.width()} * size.height() > kMaxPixels) {
        report.Failures.push_back("cannot write " + fileName + ": a picture of " + Pixels(size)
                                  + " is more than the 67,108,864 pixels (8192 x 8192) that one picture may have");
        return {};
    }
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) {
        report.Failures.push_back("cannot write " + fileName + ": no memory for an image of " + Pixels(size));
        report.OutOfMemory = true;
    }
    return image;
}

// Draws the widget into the image; false, with the reason in the report, when a board view in it
// found no memory to draw.
bool Draw(QWidget& widget, QImage& image, const std::string& fileName, TPictureReport& report)
{
    const std::size_t failedBefore = TCellDraw::PaintsWithoutMemory();
    widget.render(&image, QPoint(), QRegion(QRect(QPoint(), image.size())));
    if (TCellDraw::PaintsWithoutMemory() == failedBefore)
        return true;
    report.Failures.push_back("cannot write " + fileName + ": no memory to draw the boards");
    report.OutOfMemory = true;
    return false;
}

// Writes the image as a PNG file; false, with the reason in the report, when it could not, and a
// file that was not written whole is not left behind. The image is encoded in memory first (a
// few megabytes at most for the pictures allowed): Qt's PNG encoder loses memory when its device
// fails part-way, and a failed write then has nothing to undo.
bool WritePng(const QImage& image, const std::string& fileName, TPictureReport& report)
{
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, "png");
    if (!writer.write(image)) {
        report.Failures.push_back("cannot write " + fileName + ": " + writer.errorString().toStdString());
        return false;
    }
    TOutputFile file(fileName);
    if (!file.Open()) {
        report.Failures.push_back(file.Failure());
        return false;
    }
    if (file.write(encoded.data()) != encoded.size() || !file.Commit()) {
        report.Failures.push_back(file.Failure());
        return false;
    }
    return true;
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
        const std::string fileName = folder + "/" + std::to_string(n) + ".png";
        QImage picture = PictureImage(view->size(), fileName, report);
        if (!picture.isNull() && Draw(*view, picture, fileName, report))
            WritePng(picture, fileName, report);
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
    QImage image = PictureImage(fits, fileName, report);
    if (image.isNull())
        return;
    // The picture shows the top of the content: every control there is put in the client.
    box.ScrollTo(0);
    box.ShowRows(0, fits.height());
    if (Draw(*box.Client(), image, fileName, report) && WritePng(image, fileName, report)
        && (fits.width() != width || fits.height() != height))
        report.Notes.push_back("the document is " + std::to_string(width) + " x " + std::to_string(height)
                               + " pixels, more than fits in one image; " + fileName + " holds its top-left "
                               + Pixels(fits));
}
