#include "pictureset.h"
#include "board/generator.h"
#include "puzzlecorpus.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <stdexcept>

namespace ravelo {

std::string TruthOf(const std::string& line) {
    std::string truth = line.substr(0, 81);
    for (char& c : truth)
        if (c < '1' || c > '9') c = '.';
    return truth;
}

namespace {

QByteArray Encode(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality))
        throw std::runtime_error(std::string("cannot encode a picture as ") + format);
    return bytes;
}

QImage ScaledToCell(const QImage& image, double cell, double wanted) {
    const double f = wanted / cell;
    return image.scaled(qMax(1, qRound(image.width() * f)), qMax(1, qRound(image.height() * f)),
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A window of another program around the picture: a title bar, a side panel and lines of
// text above and below, so that the grid is neither alone nor at the picture's origin.
QImage InCanvas(const QImage& picture, int seed) {
    const int left = 140 + 37 * (seed % 5);
    const int top = 60 + 23 * (seed % 7);
    QImage canvas(picture.width() + left + 60 + 19 * (seed % 3),
                  picture.height() + top + 90 + 11 * (seed % 4), QImage::Format_RGB32);
    canvas.fill(QColor(0xf3, 0xf3, 0xf1));
    QPainter p(&canvas);
    p.fillRect(0, 0, canvas.width(), 30, QColor(0x3b, 0x4a, 0x5e));
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(14);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(10, 20, QStringLiteral("ナンプレ - 写真ビューア  (%1)").arg(seed));
    p.fillRect(0, 30, 110, canvas.height() - 30, QColor(0xe2, 0xe5, 0xea));
    p.setPen(QColor(0x22, 0x22, 0x22));
    const QStringList side{QStringLiteral("ファイル"), QStringLiteral("編集"),
                           QStringLiteral("表示 100%"), QStringLiteral("Pictures"),
                           QStringLiteral("2024-06-1%1").arg(seed % 10)};
    for (int i = 0; i < side.size(); ++i) p.drawText(12, 60 + 26 * i, side[i]);
    p.drawText(left, top - 14, QStringLiteral("今週の問題 No.%1  難易度 ★★☆").arg(100 + seed));
    p.drawImage(left, top, picture);
    p.setPen(QColor(0x55, 0x55, 0x55));
    p.drawText(left, top + picture.height() + 26,
               QStringLiteral("解答は来週号に掲載します。Send your answer by Friday."));
    p.drawRect(left + 10, top + picture.height() + 44, 80, 24);
    p.drawText(left + 28, top + picture.height() + 61, QStringLiteral("OK"));
    return canvas;
}

} // namespace

TPicture Variant(const TBasePicture& base, int seed, int variant) {
    struct TVariant {
        const char* Tag;
        double Cell; // 0: as rendered
        int Quality; // -1: PNG
        bool Canvas;
    };
    static constexpr TVariant kVariants[] = {
        {"orig", 0, -1, false},    {"q95", 0, 95, false},      {"q75", 0, 75, false},
        {"q50", 0, 50, false},     {"c20", 20, -1, false},     {"c28q75", 28, 75, false},
        {"c40q50", 40, 50, false}, {"c80q95", 80, 95, false},  {"c120", 120, -1, false},
        {"win36", 36, -1, true},   {"win60q75", 60, 75, true},
    };
    static_assert(std::size(kVariants) == kVariantsPerBase);
    const TVariant& v = kVariants[variant];
    TPicture picture{base.Kind,
                     base.Name + "_" + v.Tag + (v.Quality > 0 ? ".jpg" : ".png"),
                     base.Truth,
                     v.Cell > 0 ? ScaledToCell(base.Image, base.Cell, v.Cell) : base.Image,
                     {}};
    if (v.Canvas) picture.Image = InCanvas(picture.Image, seed);
    if (v.Quality > 0) {
        picture.Jpeg = Encode(picture.Image, "JPEG", v.Quality);
        picture.Image = QImage::fromData(picture.Jpeg, "JPEG");
        if (picture.Image.isNull()) throw std::runtime_error("cannot decode " + picture.File);
    }
    return picture;
}

QByteArray TPicture::FileBytes() const {
    return Jpeg.isEmpty() ? Encode(Image, "PNG") : Jpeg;
}

std::vector<TSamplePuzzle> SamplePuzzles() {
    static const std::vector<TSamplePuzzle> puzzles = [] {
        std::vector<TSamplePuzzle> all;
        for (const TPuzzleKind& kind : kPuzzleKinds)
            for (size_t i = 0; i < (kind.Cross ? 3u : 1u); ++i)
                all.push_back({CorpusLine(std::string(kind.Name) + ".txt", i), kind.Cross});
        // Two of the generator's own, the second under the cross rule.
        TPuzzleGenerator generator(20240617);
        for (const bool cross : {false, true}) {
            const auto made = generator.Generate(cross, TRating::ByRun);
            if (!made) throw std::runtime_error("the generator made no puzzle");
            std::string line;
            for (const uint8_t d : made->Digits) line += d ? char('0' + d) : '.';
            all.push_back({line, cross});
        }
        return all;
    }();
    return puzzles;
}

} // namespace ravelo
