#include "bevellabel.h"
#include "fontbridge.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace ravelo {
namespace {

// Dark text pixels; the bevel colours and the fills are all lighter.
QRect InkBounds(const QImage& image, const QRect& area) {
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

QRect InkBounds(TBevelLabel& label) {
    const QImage image = label.grab().toImage();
    return InkBounds(image, image.rect());
}

class BevelLabel : public ::testing::Test {
protected:
    void SetUp() override {
        InstallFontSubstitutions();
        label.setFont(PixelFont("Arial", 12));
        label.SetColor(QColor(255, 255, 255));
        label.resize(120, 40);
    }
    QRgb Role(QPalette::ColorRole role) const {
        return label.palette().color(QPalette::Active, role).rgb();
    }

    TBevelLabel label;
};

TEST_F(BevelLabel, DownSwitchesTheInnerBevelAndClearsTheOuter) {
    EXPECT_EQ(label.BevelInner(), TBevelCut::bvLowered);
    EXPECT_EQ(label.BevelOuter(), TBevelCut::bvNone);
    EXPECT_EQ(label.BevelWidth(), 1);

    label.SetBevelOuter(TBevelCut::bvRaised);
    label.SetDown(false); // already false: nothing changes
    EXPECT_EQ(label.BevelInner(), TBevelCut::bvLowered);
    EXPECT_EQ(label.BevelOuter(), TBevelCut::bvRaised);

    label.SetDown(true);
    EXPECT_EQ(label.BevelInner(), TBevelCut::bvLowered);
    EXPECT_EQ(label.BevelOuter(), TBevelCut::bvNone);

    label.SetBevelOuter(TBevelCut::bvLowered);
    label.SetDown(false);
    EXPECT_EQ(label.BevelInner(), TBevelCut::bvRaised);
    EXPECT_EQ(label.BevelOuter(), TBevelCut::bvNone);
}

TEST_F(BevelLabel, DrawsOuterBevelBandInnerBevelAndFill) {
    label.resize(40, 20);
    label.SetColor(QColor(200, 0, 0));
    label.SetBevelOuter(TBevelCut::bvLowered);
    label.SetBorderWidth(2);
    label.SetBevelInner(TBevelCut::bvRaised);
    const QImage image = label.grab().toImage();
    const QRgb shadow = Role(QPalette::Dark), light = Role(QPalette::Light), band = qRgb(200, 0, 0);
    struct Case {
        int x, y;
        QRgb colour;
    };
    const Case cases[] = {
        {0, 0, shadow},  {0, 18, shadow}, {38, 0, shadow}, // lowered: top and left dark
        {39, 0, light},  {0, 19, light},  {39, 19, light}, // right and bottom light, far corners
        {1, 1, band},    {2, 10, band},   {37, 17, band},  // two-pixel band in the label colour
        {3, 3, light},   {3, 15, light},  {35, 3, light},  // raised inner: top and left light
        {36, 3, shadow}, {3, 16, shadow},                  // right and bottom dark
        {4, 4, band},    {20, 10, band},                   // the fill
    };
    for (const Case& c : cases)
        EXPECT_EQ(image.pixel(c.x, c.y), c.colour) << "at " << c.x << "," << c.y;
}

TEST_F(BevelLabel, CommentBoxTextStartsFourPixelsFromTheCorner) {
    label.SetCaption("MMMM");
    label.SetBevelInner(TBevelCut::bvNone);
    label.SetTextBorder(4);
    const QRect plain = InkBounds(label);
    label.SetBevelOuter(TBevelCut::bvLowered);
    const QRect framed = InkBounds(label);
    // Wrapped text: the frame only narrows the text area, it does not move it.
    EXPECT_EQ(framed, plain);
    EXPECT_GE(framed.left(), 4);
    EXPECT_LE(framed.left(), 6);
    EXPECT_GE(framed.top(), 4);

    // A single line is placed inside the frame.
    label.SetSingleLine(true);
    const QRect line = InkBounds(label);
    label.SetBevelOuter(TBevelCut::bvNone);
    EXPECT_EQ(line, InkBounds(label).translated(1, 1));
}

TEST_F(BevelLabel, SingleLineTurnsTheTextAndOnlyThere) {
    label.resize(120, 120);
    label.SetBevelInner(TBevelCut::bvNone);
    label.SetCaption("ABCDEFGH");
    const QImage wrapped = label.grab().toImage();
    label.SetTextRotate(TTextRotate::trLeft);
    EXPECT_EQ(label.grab().toImage(), wrapped); // no effect while SingleLine is false

    label.SetSingleLine(true);
    struct Case {
        TTextRotate rotate;
        bool upright;      // wider than tall
        QPoint nearCorner; // the corner the text starts from
    };
    const Case cases[] = {
        {TTextRotate::trNone, true, {0, 0}},
        {TTextRotate::trReverse, true, {119, 119}},
        {TTextRotate::trLeft, false, {0, 119}},
        {TTextRotate::trRight, false, {119, 0}},
    };
    for (const Case& c : cases) {
        label.SetTextRotate(c.rotate);
        const QRect ink = InkBounds(label);
        ASSERT_FALSE(ink.isEmpty()) << int(c.rotate);
        EXPECT_EQ(ink.width() > ink.height(), c.upright) << int(c.rotate);
        const QPoint centre = ink.center();
        EXPECT_LT(std::abs(centre.x() - c.nearCorner.x()), 60) << int(c.rotate);
        EXPECT_LT(std::abs(centre.y() - c.nearCorner.y()), 60) << int(c.rotate);
    }
}

TEST_F(BevelLabel, SingleLineTextIsDrawnAtNormalWeightWhateverTheLabelsFont) {
    const auto ink = [this] {
        const QImage image = label.grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 100;
        return n;
    };
    label.SetBevelInner(TBevelCut::bvNone);
    label.SetCaption("Weight");
    label.SetSingleLine(true);
    const int normal = ink();
    ASSERT_GT(normal, 10);
    label.setFont(PixelFont("Arial", 12, QFont::Bold));
    EXPECT_EQ(ink(), normal);
}

TEST_F(BevelLabel, SingleLineIsClippedInsideTheFrameWrappedTextIsNot) {
    label.resize(30, 20);
    label.SetBevelOuter(TBevelCut::bvLowered);
    label.SetBevelInner(TBevelCut::bvNone);
    label.SetCaption("WWWWWWWWWW");
    auto rightEdgeInk = [&] {
        const QImage image = label.grab().toImage();
        return !InkBounds(image, QRect(29, 0, 1, 20)).isEmpty();
    };
    EXPECT_TRUE(rightEdgeInk());
    label.SetSingleLine(true);
    EXPECT_FALSE(rightEdgeInk());
    const QImage image = label.grab().toImage();
    EXPECT_FALSE(InkBounds(image, QRect(1, 1, 28, 18)).isEmpty());
}

TEST_F(BevelLabel, TextKeepsAmpersandsAndBreaks) {
    label.resize(200, 60);
    label.SetCaption("AB");
    const int plain = InkBounds(label).width();
    label.SetCaption("A&B");
    const int withAmpersand = InkBounds(label).width();
    EXPECT_GE(withAmpersand - plain, QFontMetrics(label.font()).horizontalAdvance('&') - 2);

    const int oneLine = InkBounds(label).height();
    label.SetCaption("A\r\nB");
    EXPECT_GT(InkBounds(label).height(), oneLine + 8); // CR LF is one break
    EXPECT_LT(InkBounds(label).width(), withAmpersand);
}

TEST_F(BevelLabel, CentredWrappedTextKeepsWordsThatFitOnOneLine) {
    label.resize(200, 60);
    label.SetWordWrap(true);
    label.SetAlignment(TAlignment::taCenter);
    label.SetCaption("ab cd");
    const QRect ink = InkBounds(label);
    EXPECT_LT(ink.height(), QFontMetrics(label.font()).lineSpacing());
    EXPECT_NEAR(ink.center().x(), 100, 3);

    label.SetLayout(TTextLayout::tlBottom);
    EXPECT_GT(InkBounds(label).bottom(), 45);
}

TEST_F(BevelLabel, LeftClickIsReported) {
    QSignalSpy clicks(&label, &TBevelLabel::OnClick);
    QSignalSpy downs(&label, &TBevelLabel::OnMouseDown);
    QTest::mouseClick(&label, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseClick(&label, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(downs.count(), 2);
}

} // namespace
} // namespace ravelo
