#pragma once
#include <QColor>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <cstdint>

class QToolButton;

namespace ravelo {

// A number box: a right-aligned edit box that takes only digits and a decimal point from the
// keyboard and tidies its text after every change (no leading zeros, "0" before a leading
// point). Text that is no number (pasted, dropped) is refused: the box keeps its last text.
class TValueEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TValueEdit(QWidget* parent = nullptr);

    // 0 for an empty text; otherwise the text without its first decimal point, as an integer.
    // Digits beyond the 32-bit range read as the nearest bound.
    int32_t Value() const;
    void SetValue(int32_t value);
    int MaxColumn() const { return FMaxColumn; }
    void SetMaxColumn(int value) { FMaxColumn = value; }
    int Scale() const { return FScale; }
    void SetScale(int value) { FScale = value; }
    int Base() const { return FBase; }
    // Only values above 1 are taken; they rewrite the text with Scale decimals.
    void SetBase(int value);

    // No leading zeros, and "0" before a leading point: "007" → "7", "00" → "0", ".5" → "0.5".
    static QString Tidy(QString text);
    // Digits with at most one decimal point, an optional leading minus, or nothing.
    static bool IsNumberText(const QString& text);

signals:
    // Once after each change of the text, when the text has been tidied.
    void OnChange();
    // A change that would have left text that is no number; the old text was put back.
    void TextRefused(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TextChanged();

    int FMaxColumn = 0;
    int FScale = 0;
    int FBase = 1;
    bool FTidying = false;
    QString FLastGood;
};

// A number box with an up/down arrow pair at its right edge. Its Value always lies within
// Min..Max; typing, an arrow click and SetValue all end in SetValue, which reports each change
// once through OnChange. Owns the edit box and the arrows; the focus goes on to the edit box.
class TValueSpin : public QWidget {
    Q_OBJECT
public:
    explicit TValueSpin(QWidget* parent = nullptr);

    int16_t Value() const { return FPosition; }
    void SetValue(int v);
    int16_t Min() const { return FMin; }
    void SetMin(int16_t value);
    int16_t Max() const { return FMax; }
    void SetMax(int16_t value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int value) { FIncrement = value; }
    QColor EditColor() const;
    void SetEditColor(const QColor& color);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value);

    // Names the box for assistive technologies, on the edit box too: it is what takes the focus.
    void SetBoxName(const QString& name);
    TValueEdit* Edit() const { return FEdit; }
    QToolButton* UpButton() const { return FUp; }
    QToolButton* DownButton() const { return FDown; }

    QSize sizeHint() const override;

signals:
    void OnChange();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int16_t Clamped(int v) const;
    void ApplyRange();
    void EditChanged();
    void Step(int delta);

    TValueEdit* FEdit;
    QToolButton* FUp;
    QToolButton* FDown;
    int16_t FPosition = 0;
    int16_t FMin = 0;
    int16_t FMax = 100;
    int FIncrement = 1;
    bool FTabStop = false;
    bool FKeepFocus = false;
};

} // namespace ravelo
