// ravelo-pdfpage FILE PAGE MAXPIXELS: draws one page of a PDF file for the picture reader.
// A program of its own, so that poppler is loaded only when a PDF file comes and nothing in
// the file can crash or hang the program that asked.
//
// Standard output: "PAGES n\n", then, when PAGE (from 1) is one of them, the page as a binary
// PPM picture of at most MAXPIXELS pixels. Exit status: 0 drawn, 3 no such page, 4 the file
// needs a password, 5 the file cannot be read as PDF, 2 wrong arguments.
#include <poppler-qt6.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Fine enough for the digits of a grid printed a few centimetres wide.
constexpr double PreferredDpi = 200;

long long Number(const char* text) {
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' ? value : -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: ravelo-pdfpage FILE PAGE MAXPIXELS\n", stderr);
        return 2;
    }
    const long long page = Number(argv[2]), maxPixels = Number(argv[3]);
    if (page < 1 || maxPixels < 1) return 2;
    const std::unique_ptr<Poppler::Document> document =
        Poppler::Document::load(QString::fromLocal8Bit(argv[1]));
    if (!document) return 5;
    if (document->isLocked()) return 4;
    const int pages = document->numPages();
    std::printf("PAGES %d\n", pages);
    if (page > pages) return 3;
    const std::unique_ptr<Poppler::Page> p = document->page(static_cast<int>(page - 1));
    if (!p) return 5;
    const QSizeF points = p->pageSizeF();
    if (!(points.width() > 0 && points.height() > 0)) return 5;
    double dpi = PreferredDpi;
    const double pixels = points.width() * points.height() * (dpi / 72) * (dpi / 72);
    if (pixels > double(maxPixels)) dpi *= std::sqrt(double(maxPixels) / pixels);
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    const QImage image = p->renderToImage(dpi, dpi).convertToFormat(QImage::Format_RGB888);
    if (image.isNull()) return 5;
    std::printf("P6\n%d %d\n255\n", image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        std::fwrite(image.constScanLine(y), 3, static_cast<size_t>(image.width()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 5;
}
