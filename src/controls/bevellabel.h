#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

namespace ravelo {

struct TBevelBox;

enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
// No turn, 180 degrees, 90 degrees counter-clockwise (reads upwards), 270 (reads downwards).
enum class TTextRotate { trNone, trReverse, trLeft, trRight };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TTextLayout { tlTop, tlCenter, tlBottom };

// A text label in a 3-D frame: an optional outer bevel, a band in the label's colour, an
// optional inner bevel, then the filled text area. The caption is drawn wrapped over several
// lines, or as one line that can be turned. Owns only its settings; it paints itself whole.
class TBevelLabel : public QWidget {
    Q_OBJECT

public:
    explicit TBevelLabel(QWidget* parent = nullptr);
    explicit TBevelLabel(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    // Repaints without resizing.
    void SetCaption(const QString& caption);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout layout);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    // An invalid colour stands for the parent's background.
    QColor Color() const { return FColor; }
    void SetColor(const QColor& color);

    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut cut);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut cut);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int width);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int width);
    bool Down() const { return FDown; }
    // A change gives a lowered (true) or raised (false) inner bevel and no outer one.
    void SetDown(bool value);
    int TextBorder() const { return FTextBorder; }
    void SetTextBorder(int value);
    int TextOffset() const { return FTextOffset; }
    void SetTextOffset(int value);
    TTextRotate TextRotate() const { return FTextRotate; }
    void SetTextRotate(TTextRotate rotate);
    bool SingleLine() const { return FSingleLine; }
    void SetSingleLine(bool value);

    QSize sizeHint() const override;

signals:
    void OnClick();
    void OnDblClick();
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& pos);
    void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& pos);
    void OnMouseMove(Qt::KeyboardModifiers modifiers, const QPoint& pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QColor BackgroundColor() const;
    int FrameWidth() const;
    // The bevels, the border and the background; returns what is left inside them.
    TBevelBox PaintFrame(QPainter& painter) const;
    // The caption on one line, turned as FTextRotate says, in the text box t inside r.
    void PaintSingleLine(QPainter& painter, const TBevelBox& r, TBevelBox t,
                         const QString& text) const;
    // The caption as lines, wrapped if FWordWrap, in the text box t.
    void PaintText(QPainter& painter, TBevelBox t, const QString& text) const;

    QString FCaption;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    TTextLayout FLayout = TTextLayout::tlTop;
    bool FWordWrap = false;
    QColor FColor;
    TBevelCut FBevelInner = TBevelCut::bvLowered;
    TBevelCut FBevelOuter = TBevelCut::bvNone;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    bool FDown = false;
    int FTextBorder = 0;
    int FTextOffset = 0;
    TTextRotate FTextRotate = TTextRotate::trNone;
    bool FSingleLine = false;
    bool FPressed = false;
};

} // namespace ravelo
