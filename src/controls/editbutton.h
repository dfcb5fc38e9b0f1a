#pragma once
#include <QColor>
#include <QLineEdit>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QToolButton;

namespace ravelo {

// A one-line edit box with a small square button at its right end; with AutoCopy on, the
// button puts the box's text on the clipboard. Owns both parts. The focus goes on to the edit
// box; the button never takes it.
class TEditButton : public QWidget {
    Q_OBJECT
public:
    explicit TEditButton(QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    bool ReadOnly() const;
    void SetReadOnly(bool value);
    // A null character shows the text; any other masks it (Qt chooses the mask character).
    QChar PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(QChar c);
    QColor EditColor() const;
    void SetEditColor(const QColor& color);
    bool AutoCopy() const { return FAutoCopy; }
    void SetAutoCopy(bool value) { FAutoCopy = value; }
    bool ValidButton() const { return FValidButton; }
    void SetValidButton(bool value);
    bool FlatButton() const;
    void SetFlatButton(bool value);
    QPixmap Glyph() const { return FGlyph; }
    void SetGlyph(const QPixmap& glyph);
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int value);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value);

    // The control's own enabled state. Qt cannot keep a child enabled inside a disabled parent,
    // so the container stays enabled and passes the state to its parts: the edit box follows
    // it, the button follows it unless ValidButton keeps the button on.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);

    // Names the box for assistive technologies, on the edit box too: it is what takes the focus.
    void SetBoxName(const QString& name);
    QLineEdit* Edit() const { return FEdit; }
    QToolButton* Button() const { return FButton; }

    QSize sizeHint() const override;

signals:
    // After every change of the text.
    void OnChange();
    // After every click of the button, after the copy.
    void OnBtnClick(TEditButton* sender);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ButtonClick();
    void UpdateParts();
    void UpdateIcon();
    void PlaceParts();

    QLineEdit* FEdit;
    QToolButton* FButton;
    QChar FPasswordChar;
    QPixmap FGlyph;
    int FNumGlyphs = 1;
    int FBevelWidth = 1;
    bool FAutoCopy = true;
    bool FValidButton = false;
    bool FEnabled = true;
    bool FTabStop = false;
    bool FKeepFocus = false;
};

// The picture of a copy button: a small clipboard with an arrow pointing into it, a normal and
// a disabled image of 16 × 16 side by side (for NumGlyphs 2).
QPixmap ClipboardGlyph();

} // namespace ravelo
