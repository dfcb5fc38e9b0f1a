#include "editbutton.h"
#include "tabbing.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ravelo {
namespace {

TEST(EditButton, PlacesTheSquareButtonAtTheRightAndInsetsTheBox) {
    struct {
        int w, h, bevel;
        QRect button, edit;
    } const cases[] = {
        {201, 22, 1, {179, 0, 22, 22}, {1, 1, 178, 20}},
        {201, 22, 2, {179, 0, 22, 22}, {2, 2, 177, 18}},
        {100, 30, 1, {70, 0, 30, 30}, {1, 1, 69, 28}},
    };
    for (const auto& c : cases) {
        TEditButton box;
        box.SetBevelWidth(c.bevel);
        box.resize(c.w, c.h);
        box.show(); // a hidden widget gets its resize event when shown
        EXPECT_EQ(box.Button()->geometry(), c.button) << c.w << "x" << c.h << " b" << c.bevel;
        EXPECT_EQ(box.Edit()->geometry(), c.edit) << c.w << "x" << c.h << " b" << c.bevel;
    }
}

TEST(EditButton, ButtonPutsExactlyTheTextOnTheClipboard) {
    struct {
        const char* text;
        bool autoCopy;
        bool masked;
        const char* clipboard;
    } const cases[] = {
        {"user 名前", true, false, "user 名前"},
        {"", true, false, ""},         // an empty box empties the clipboard
        {"user", false, false, "old"}, // no AutoCopy: untouched
        {"p@ss", true, true, "p@ss"},  // the user's own click copies a masked text too
    };
    for (const auto& c : cases) {
        QGuiApplication::clipboard()->setText("old");
        TEditButton box;
        box.resize(201, 22);
        box.SetAutoCopy(c.autoCopy);
        if (c.masked) box.SetPasswordChar(QLatin1Char('*'));
        box.SetText(QString::fromUtf8(c.text));
        QSignalSpy clicks(&box, &TEditButton::OnBtnClick);
        QTest::mouseClick(box.Button(), Qt::LeftButton);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(c.clipboard)) << c.text;
        EXPECT_EQ(clicks.count(), 1) << c.text;
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        EXPECT_EQ(data->hasFormat("x-kde-passwordManagerHint"), c.masked && c.autoCopy) << c.text;
    }
}

TEST(EditButton, ValidButtonKeepsTheButtonOnWhileTheBoxIsOff) {
    TEditButton box;
    box.SetEnabled(false);
    EXPECT_FALSE(box.Edit()->isEnabled());
    EXPECT_FALSE(box.Button()->isEnabled());
    box.SetValidButton(true);
    EXPECT_FALSE(box.Edit()->isEnabled());
    EXPECT_TRUE(box.Button()->isEnabled());
    box.SetEnabled(true);
    EXPECT_TRUE(box.Edit()->isEnabled());

    // The still enabled button copies the disabled box's text.
    box.SetText("kept");
    box.SetEnabled(false);
    QTest::mouseClick(box.Button(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

TEST(EditButton, ReportsEveryChangeOfTheText) {
    TEditButton box;
    QSignalSpy changes(&box, &TEditButton::OnChange);
    box.SetText("a");
    box.Edit()->setFocus();
    QTest::keyClicks(box.Edit(), "bc");
    EXPECT_EQ(box.Text(), "abc");
    EXPECT_EQ(changes.count(), 3);
}

TEST(EditButton, GlyphImagesBecomeTheNormalAndDisabledIcon) {
    TEditButton box;
    box.SetNumGlyphs(2);
    box.SetGlyph(ClipboardGlyph());
    EXPECT_EQ(box.Button()->iconSize(), QSize(16, 16));
    const QImage normal = box.Button()->icon().pixmap(QSize(16, 16), 1.0, QIcon::Normal).toImage();
    const QImage disabled =
        box.Button()->icon().pixmap(QSize(16, 16), 1.0, QIcon::Disabled).toImage();
    EXPECT_EQ(normal,
              ClipboardGlyph().copy(0, 0, 16, 16).toImage().convertToFormat(normal.format()));
    EXPECT_NE(normal, disabled);
}

TEST(EditButton, TabbingInPutsTheCaretInTheBoxAndBackwardsTakesTwoSteps) {
    TTabbingForm<TEditButton> f;
    TEditButton* box = f.Control;
    ASSERT_TRUE(f.Active);
    using V = std::vector<QWidget*>;
    EXPECT_EQ(
        f.FocusAfter({Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Backtab}),
        (V{box->Edit(), f.After, box->Edit(), box, f.Before}));

    // A disabled box is skipped.
    box->SetEnabled(false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.After);
}

} // namespace
} // namespace ravelo
