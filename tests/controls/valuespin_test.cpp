#include "tabbing.h"
#include "valuespin.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ravelo {
namespace {

// Types each character as a key press with its text, as the keyboard would.
void Type(QWidget* w, const QString& keys) {
    for (const QChar c : keys) {
        if (c == QLatin1Char('\b'))
            QTest::keyClick(w, Qt::Key_Backspace);
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

TEST(ValueEdit, TidiesLeadingZerosAndALeadingPoint) {
    const std::pair<const char*, const char*> cases[] = {
        {"007", "7"}, {"0", "0"},   {"00", "0"},      {".5", "0.5"},
        {"", ""},     {"10", "10"}, {"0.05", "0.05"}, {"00.5", "0.5"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(TValueEdit::Tidy(in), out) << in;
}

TEST(ValueEdit, ReadsTheTextWithoutItsPointAndSaturatesLongRuns) {
    TValueEdit edit;
    const std::pair<const char*, int32_t> cases[] = {{"", 0},
                                                     {"0", 0},
                                                     {"57", 57},
                                                     {"1.5", 15},
                                                     {"-5", -5},
                                                     {"99999999999", 2147483647},
                                                     {"-99999999999", -2147483647 - 1}};
    for (const auto& [text, value] : cases) {
        edit.setText(text);
        EXPECT_EQ(edit.Value(), value) << text;
    }
}

struct TKeyCase {
    const char* start;
    int caret; // -1: at the end
    int scale;
    const char* keys;
    const char* expected;
};

TEST(ValueEdit, FiltersTypedCharacters) {
    const TKeyCase cases[] = {
        {"0", -1, 0, "3", "3"},       // no leading zero before the new digit
        {"5", -1, 0, "7", "57"},      //
        {"5", 0, 0, "0", "5"},        // a zero typed in front is tidied away
        {"12", -1, 0, "a- +x", "12"}, // letters, signs and blanks are dropped
        {"1", -1, 0, "..", "1."},     // one point, the second is dropped
        {"", -1, 0, ".", "0."},       //
        {"1.2", -1, 1, "3", "1.2"},   // Scale digits after the point already
        {"1.2", -1, 0, "3", "1.23"},  // no Scale: no limit
        {"1.2", 0, 1, "3", "31.2"},   // before the point the limit does not apply
        {"1.25", -1, 2, "\b", "1.2"}, // control keys pass
    };
    for (const TKeyCase& c : cases) {
        TValueEdit edit;
        edit.setText(c.start);
        edit.SetScale(c.scale);
        edit.setCursorPosition(c.caret < 0 ? int(edit.text().size()) : c.caret);
        Type(&edit, c.keys);
        EXPECT_EQ(edit.text(), c.expected) << c.start << " + " << c.keys;
    }
}

TEST(ValueEdit, MaxColumnKeepsTheLastCharactersAndReportsOnce) {
    TValueEdit edit;
    edit.SetMaxColumn(3);
    QSignalSpy changes(&edit, &TValueEdit::OnChange);
    edit.setText("12345");
    EXPECT_EQ(edit.text(), "345");
    EXPECT_EQ(edit.cursorPosition(), 3);
    EXPECT_EQ(changes.count(), 1);
    edit.setText("1005"); // the last three are "005", tidied to "5"
    EXPECT_EQ(edit.text(), "5");
}

TEST(ValueEdit, BaseRewritesTheTextWithScaleDecimals) {
    TValueEdit edit;
    edit.SetScale(2);
    edit.setText("1.5");
    edit.SetBase(10);
    EXPECT_EQ(edit.text(), "1.50");
    edit.setText("");
    edit.SetBase(10);
    EXPECT_EQ(edit.text(), "0.00");
    edit.SetBase(1); // not taken
    EXPECT_EQ(edit.Base(), 10);
}

// The two spin controls of the selector row.
struct TSpinKind {
    int16_t min, max, value;
};
constexpr TSpinKind QNum{0, 999, 1};
constexpr TSpinKind SubNum{0, 15, 0};

struct TSpinFixture {
    explicit TSpinFixture(TSpinKind kind) {
        spin.SetMax(kind.max);
        spin.SetMin(kind.min);
        spin.SetValue(kind.value);
        spin.SetTabStop(true);
    }
    TValueSpin spin;
    QSignalSpy changes{&spin, &TValueSpin::OnChange};
};

struct TTypingCase {
    int start;
    const char* keys;
    const char* text;
    int value;
    int changes;
};

TEST(ValueSpin, TypingClampsToTheRangeAndReportsEachChangeOnce) {
    const TTypingCase cases[] = {
        {5, "7", "57", 57, 1},     {0, "1000", "999", 999, 4}, // 1, 10, 100, then 1000 shown as 999
        {999, "9", "999", 999, 0},                             // 9999 is 999 again: nothing changed
        {5, "\b", "0", 0, 1},      // emptied: 0 shown when the value was not 0
        {0, "\b", "", 0, 0},       // ... and left empty when it was
        {12, "x-.", "12.", 12, 0}, // only the point got in; 12. reads 12
    };
    for (const TTypingCase& c : cases) {
        TSpinFixture f(QNum);
        f.spin.SetValue(c.start);
        f.changes.clear();
        f.spin.Edit()->end(false);
        Type(f.spin.Edit(), c.keys);
        EXPECT_EQ(f.spin.Edit()->text(), c.text) << c.start << " + " << c.keys;
        EXPECT_EQ(f.spin.Value(), c.value) << c.start << " + " << c.keys;
        EXPECT_EQ(f.changes.count(), c.changes) << c.start << " + " << c.keys;
    }
}

TEST(ValueSpin, SettingTheValueClampsAndReportsOnlyAChange) {
    const std::tuple<int, int, int> cases[] = {
        // start, set, expected value; a change is reported exactly when the value moved
        {3, 3, 3},
        {3, 9, 9},
        {3, 99, 15},
        {3, -4, 0},
        {15, 16, 15}};
    for (const auto& [start, set, expected] : cases) {
        TSpinFixture f(SubNum);
        f.spin.SetValue(start);
        f.changes.clear();
        f.spin.SetValue(set);
        EXPECT_EQ(f.spin.Value(), expected) << start << " → " << set;
        EXPECT_EQ(f.spin.Edit()->Value(), expected) << start << " → " << set;
        EXPECT_EQ(f.changes.count(), expected != start ? 1 : 0) << start << " → " << set;
    }
}

TEST(ValueSpin, ArrowsStepWithinTheRange) {
    TSpinFixture f(SubNum);
    f.spin.SetValue(15);
    f.changes.clear();
    QTest::mouseClick(f.spin.UpButton(), Qt::LeftButton);
    EXPECT_EQ(f.spin.Value(), 15);
    EXPECT_EQ(f.changes.count(), 0);
    QTest::mouseClick(f.spin.DownButton(), Qt::LeftButton);
    EXPECT_EQ(f.spin.Value(), 14);
    EXPECT_EQ(f.spin.Edit()->text(), "14");
    EXPECT_EQ(f.changes.count(), 1);

    f.spin.SetIncrement(10);
    QTest::mouseClick(f.spin.DownButton(), Qt::LeftButton);
    QTest::mouseClick(f.spin.DownButton(), Qt::LeftButton);
    EXPECT_EQ(f.spin.Value(), 0); // stops at Min, no wrapping
}

TEST(ValueSpin, NarrowingTheRangeMovesTheValueWithOneReport) {
    TSpinFixture f(QNum);
    f.spin.SetValue(500);
    f.changes.clear();
    f.spin.SetMax(100);
    EXPECT_EQ(f.spin.Value(), 100);
    EXPECT_EQ(f.spin.Edit()->text(), "100");
    EXPECT_EQ(f.changes.count(), 1);
    f.spin.SetMin(200);
    EXPECT_EQ(f.spin.Value(), 200);
    EXPECT_EQ(f.changes.count(), 2);
}

TEST(ValueSpin, PastedTextThatIsNoNumberIsRefused) {
    const std::pair<const char*, const char*> cases[] = {{"abc", "12"},
                                                         {"1.2.3", "12"},
                                                         {"1e5", "12"},
                                                         {"\xef\xbc\x93", "12"}, // full-width 3
                                                         {"3", "123"}};
    for (const auto& [pasted, expected] : cases) {
        TSpinFixture f(QNum);
        f.spin.SetValue(12);
        f.changes.clear();
        QSignalSpy refused(f.spin.Edit(), &TValueEdit::TextRefused);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(pasted));
        f.spin.Edit()->end(false);
        QTest::keyClick(f.spin.Edit(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(f.spin.Edit()->text(), expected) << pasted;
        const bool number = QString(expected) != "12";
        EXPECT_EQ(f.spin.Value(), number ? 123 : 12) << pasted;
        EXPECT_EQ(f.changes.count(), number ? 1 : 0) << pasted;
        EXPECT_EQ(refused.count(), number ? 0 : 1) << pasted;
    }
}

TEST(ValueSpin, DisablingDisablesBothParts) {
    TSpinFixture f(QNum);
    f.spin.setEnabled(false);
    EXPECT_FALSE(f.spin.Edit()->isEnabled());
    EXPECT_FALSE(f.spin.UpButton()->isEnabled());
    EXPECT_FALSE(f.spin.DownButton()->isEnabled());
    f.spin.setEnabled(true);
    EXPECT_TRUE(f.spin.Edit()->isEnabled());
    EXPECT_TRUE(f.spin.DownButton()->isEnabled());
}

TEST(ValueSpin, LaysOutTheArrowsAtTheRightEdge) {
    TSpinFixture f(QNum);
    f.spin.resize(52, 21);
    f.spin.show(); // a hidden widget gets its resize event when shown
    EXPECT_EQ(f.spin.Edit()->geometry(), QRect(0, 0, 34, 21));
    EXPECT_EQ(f.spin.UpButton()->geometry().united(f.spin.DownButton()->geometry()),
              QRect(36, 0, 16, 21));
}

TEST(ValueSpin, FocusGoesToTheNumberAndBackwardsPastTheControl) {
    TTabbingForm<TValueSpin> f;
    TValueSpin* spin = f.Control;
    ASSERT_TRUE(f.Active);
    using V = std::vector<QWidget*>;
    EXPECT_EQ(f.FocusAfter({Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backtab}),
              (V{spin->Edit(), f.After, spin->Edit(), spin}));
    // The container itself steps by one on the arrow keys.
    spin->SetValue(7);
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(spin->Value(), 8);
    QTest::keyClick(spin, Qt::Key_Down);
    QTest::keyClick(spin, Qt::Key_Down);
    EXPECT_EQ(spin->Value(), 6);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), f.Before);
}

} // namespace
} // namespace ravelo
