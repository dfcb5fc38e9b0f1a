// The program's icon as a desktop finds it after installation: every size in the hicolor theme
// loads, has its size and shows a picture, and the scalable one renders like the drawn PNG.
// RAVELO_ICON_DIR names the installed hicolor folder, RAVELO_APP_ID the icon's name.
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QString IconDir() {
    return qEnvironmentVariable("RAVELO_ICON_DIR");
}
QString AppId() {
    return qEnvironmentVariable("RAVELO_APP_ID");
}

// A picture, not a blank square: some pixels are seen, and they are not all one colour.
void ExpectVisiblePicture(const QImage& image) {
    QSet<QRgb> colours;
    int visible = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) > 0) ++visible;
            colours.insert(p);
        }
    EXPECT_GT(visible, image.width() * image.height() / 2);
    EXPECT_GE(colours.size(), 3);
}

class InstalledIcon : public testing::TestWithParam<int> {};

TEST_P(InstalledIcon, LoadsAtItsSizeAndShowsAPicture) {
    ASSERT_FALSE(IconDir().isEmpty()) << "RAVELO_ICON_DIR is not set";
    const int n = GetParam();
    const QString file = QStringLiteral("%1/%2x%2/apps/%3.png").arg(IconDir()).arg(n).arg(AppId());
    const QImage image(file);
    ASSERT_FALSE(image.isNull()) << file.toStdString();
    EXPECT_EQ(image.size(), QSize(n, n));
    ExpectVisiblePicture(image.convertToFormat(QImage::Format_ARGB32));
}

INSTANTIATE_TEST_SUITE_P(Sizes, InstalledIcon, testing::Values(16, 24, 32, 48, 64, 128, 256));

// The desktop draws the scalable icon with an SVG Tiny renderer such as Qt's; a feature it does
// not understand would show as a different or empty picture.
TEST(InstalledScalableIcon, RendersLikeTheDrawnIcon) {
    ASSERT_FALSE(IconDir().isEmpty()) << "RAVELO_ICON_DIR is not set";
    const QString svg = QStringLiteral("%1/scalable/apps/%2.svg").arg(IconDir(), AppId());
    QImageReader reader(svg);
    ASSERT_TRUE(reader.canRead()) << "no SVG image plugin, or not an SVG: " << svg.toStdString();
    reader.setScaledSize(QSize(64, 64));
    const QImage rendered = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(rendered.isNull()) << reader.errorString().toStdString();
    ExpectVisiblePicture(rendered);

    const QImage drawn = QImage(QStringLiteral("%1/64x64/apps/%2.png").arg(IconDir(), AppId()))
                             .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(drawn.size(), rendered.size());
    // Renderers differ only in anti-aliasing at the edges: count the pixels that differ much.
    int far = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb a = drawn.pixel(x, y), b = rendered.pixel(x, y);
            const int d = qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) +
                          qAbs(qBlue(a) - qBlue(b)) + qAbs(qAlpha(a) - qAlpha(b));
            if (d > 96) ++far;
        }
    EXPECT_LT(far, 64 * 64 / 50) << far << " of 4096 pixels differ from the drawn 64 px icon";
}

} // namespace
