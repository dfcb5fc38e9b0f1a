#include "bevellabel.h"
#include "fontbridge.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace ravelo {

// A rectangle with exclusive right and bottom edges, so that the placement arithmetic reads
// as plain sums.
struct TBevelBox {
    int Left, Top, Right, Bottom;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    QRect ToRect() const { return {Left, Top, std::max(0, Width()), std::max(0, Height())}; }
};

namespace {

// n one-pixel rings, top and left in one colour, right and bottom (with the two far corners)
// in the other; the box ends up n pixels smaller on each side.
void DrawFrame(QPainter& painter, TBevelBox& box, int n, const QColor& top, const QColor& bottom) {
    for (int i = 0; i < n && box.Width() > 0 && box.Height() > 0; ++i) {
        painter.fillRect(box.Left, box.Top, 1, box.Height() - 1, top);
        painter.fillRect(box.Left, box.Top, box.Width() - 1, 1, top);
        painter.fillRect(box.Right - 1, box.Top, 1, box.Height(), bottom);
        painter.fillRect(box.Left, box.Bottom - 1, box.Width(), 1, bottom);
        ++box.Left;
        ++box.Top;
        --box.Right;
        --box.Bottom;
    }
}

// A line break of the caption may be CR LF, LF or a lone CR.
QString NormalisedBreaks(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

int HorizontalFlag(TAlignment alignment) {
    switch (alignment) {
    case TAlignment::taRightJustify:
        return Qt::AlignRight;
    case TAlignment::taCenter:
        return Qt::AlignHCenter;
    case TAlignment::taLeftJustify:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

TBevelLabel::TBevelLabel(QWidget* parent) : QWidget(parent) {}

TBevelLabel::TBevelLabel(const QString& caption, QWidget* parent)
    : QWidget(parent), FCaption(caption) {}

void TBevelLabel::SetCaption(const QString& caption) {
    if (caption == FCaption) return;
    FCaption = caption;
    update();
}

void TBevelLabel::SetAlignment(TAlignment alignment) {
    if (alignment == FAlignment) return;
    FAlignment = alignment;
    update();
}

void TBevelLabel::SetLayout(TTextLayout layout) {
    if (layout == FLayout) return;
    FLayout = layout;
    update();
}

void TBevelLabel::SetWordWrap(bool value) {
    if (value == FWordWrap) return;
    FWordWrap = value;
    update();
}

void TBevelLabel::SetColor(const QColor& color) {
    FColor = color;
    update();
}

void TBevelLabel::SetBevelInner(TBevelCut cut) {
    FBevelInner = cut;
    update();
}

void TBevelLabel::SetBevelOuter(TBevelCut cut) {
    FBevelOuter = cut;
    update();
}

void TBevelLabel::SetBevelWidth(int width) {
    FBevelWidth = std::max(1, width);
    update();
}

void TBevelLabel::SetBorderWidth(int width) {
    FBorderWidth = std::max(0, width);
    update();
}

void TBevelLabel::SetDown(bool value) {
    if (value == FDown) return;
    FDown = value;
    FBevelInner = value ? TBevelCut::bvLowered : TBevelCut::bvRaised;
    FBevelOuter = TBevelCut::bvNone;
    update();
}

void TBevelLabel::SetTextBorder(int value) {
    if (value == FTextBorder) return;
    FTextBorder = value;
    update();
}

void TBevelLabel::SetTextOffset(int value) {
    if (value == FTextOffset) return;
    FTextOffset = value;
    update();
}

void TBevelLabel::SetTextRotate(TTextRotate rotate) {
    if (rotate == FTextRotate) return;
    FTextRotate = rotate;
    update();
}

void TBevelLabel::SetSingleLine(bool value) {
    if (value == FSingleLine) return;
    FSingleLine = value;
    update();
}

QColor TBevelLabel::BackgroundColor() const {
    return FColor.isValid() ? FColor : palette().color(QPalette::Active, QPalette::Window);
}

int TBevelLabel::FrameWidth() const {
    return (FBevelOuter != TBevelCut::bvNone ? FBevelWidth : 0) + FBorderWidth +
           (FBevelInner != TBevelCut::bvNone ? FBevelWidth : 0);
}

QSize TBevelLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    const QSize text =
        metrics.boundingRect(QRect(), Qt::TextExpandTabs, NormalisedBreaks(FCaption)).size();
    const int margin = 2 * (FrameWidth() + FTextBorder);
    return {text.width() + margin + FTextOffset, text.height() + margin};
}

void TBevelLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const TBevelBox r = PaintFrame(painter);
    const bool turned =
        FSingleLine && (FTextRotate == TTextRotate::trLeft || FTextRotate == TTextRotate::trRight);
    TBevelBox t{0, 0, turned ? r.Height() : r.Width(), turned ? r.Width() : r.Height()};
    t.Left += FTextBorder;
    t.Top += FTextBorder;
    t.Right -= FTextBorder;
    t.Bottom -= FTextBorder;
    t.Left += FTextOffset;

    painter.setPen(palette().color(QPalette::Active, QPalette::WindowText));
    const QString text = NormalisedBreaks(FCaption);
    if (FSingleLine)
        PaintSingleLine(painter, r, t, text);
    else
        PaintText(painter, t, text);
}

TBevelBox TBevelLabel::PaintFrame(QPainter& painter) const {
    const QPalette& pal = palette();
    const QColor shadow = pal.color(QPalette::Active, QPalette::Dark);
    const QColor highlight = pal.color(QPalette::Active, QPalette::Light);
    const QColor background = BackgroundColor();
    auto bevel = [&](TBevelBox& box, TBevelCut cut) {
        if (cut == TBevelCut::bvNone) return;
        if (cut == TBevelCut::bvLowered)
            DrawFrame(painter, box, FBevelWidth, shadow, highlight);
        else
            DrawFrame(painter, box, FBevelWidth, highlight, shadow);
    };
    TBevelBox r{0, 0, width(), height()};
    bevel(r, FBevelOuter);
    DrawFrame(painter, r, FBorderWidth, background, background);
    bevel(r, FBevelInner);
    painter.fillRect(r.ToRect(), background);
    return r;
}

void TBevelLabel::PaintSingleLine(QPainter& painter, const TBevelBox& r, TBevelBox t,
                                  const QString& text) const {
    // A plain face of the same name and height: weight and style do not turn well.
    const QFont lineFont = PixelFont(font().family(), QFontInfo(font()).pixelSize());
    const QFontMetrics metrics(lineFont);
    const QString line = QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const int textWidth = metrics.horizontalAdvance(line);
    const int textHeight = metrics.height();
    if (FLayout == TTextLayout::tlCenter)
        t.Top += (t.Height() - textHeight) / 2;
    else if (FLayout == TTextLayout::tlBottom)
        t.Top = t.Bottom - textHeight;
    if (FAlignment == TAlignment::taRightJustify)
        t.Left = t.Right - textWidth;
    else if (FAlignment == TAlignment::taCenter)
        t.Left += (t.Width() - textWidth) / 2;

    QPoint origin;
    int angle = 0;
    switch (FTextRotate) {
    case TTextRotate::trNone:
        origin = {r.Left + t.Left, r.Top + t.Top};
        break;
    case TTextRotate::trReverse:
        origin = {r.Right - t.Left, r.Bottom - t.Top};
        angle = 180;
        break;
    case TTextRotate::trLeft:
        origin = {r.Left + t.Top, r.Bottom - t.Left};
        angle = -90;
        break;
    case TTextRotate::trRight:
        origin = {r.Right - t.Top, r.Top + t.Left};
        angle = 90;
        break;
    }
    painter.setClipRect(r.ToRect());
    painter.translate(origin);
    painter.rotate(angle);
    painter.setFont(lineFont);
    painter.drawText(0, metrics.ascent(), line);
}

void TBevelLabel::PaintText(QPainter& painter, TBevelBox t, const QString& text) const {
    int flags = Qt::TextExpandTabs | Qt::TextDontClip | Qt::AlignTop | HorizontalFlag(FAlignment);
    if (FWordWrap) flags |= Qt::TextWordWrap;
    const QFontMetrics metrics(font());
    // Wrapped text is measured in the width it is drawn in, so that a centred or
    // right-aligned wrapped caption keeps its lines rather than one word per line.
    const QRect measured =
        metrics.boundingRect(QRect(0, 0, FWordWrap ? std::max(0, t.Width()) : 0, 0), flags, text);
    const int w = measured.width() + 1;
    const int h = measured.height() + 1;
    if (FLayout == TTextLayout::tlCenter) {
        const int s = t.Top + t.Bottom;
        t.Top = (s - h) / 2;
        t.Bottom = (s + h) / 2;
    } else if (FLayout == TTextLayout::tlBottom) {
        t.Top = t.Bottom - h;
    }
    if (FAlignment == TAlignment::taRightJustify) {
        t.Left = t.Right - w;
    } else if (FAlignment == TAlignment::taCenter) {
        const int s = t.Left + t.Right;
        t.Left = (s - w) / 2;
        t.Right = (s + w) / 2;
    }
    painter.setFont(font());
    painter.drawText(t.ToRect(), flags, text);
}

void TBevelLabel::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) FPressed = true;
    emit OnMouseDown(event->button(), event->modifiers(), pos);
}

void TBevelLabel::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const bool click = event->button() == Qt::LeftButton && FPressed && rect().contains(pos);
    if (event->button() == Qt::LeftButton) FPressed = false;
    if (click) emit OnClick();
    emit OnMouseUp(event->button(), event->modifiers(), pos);
}

void TBevelLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit OnDblClick();
    mousePressEvent(event);
}

void TBevelLabel::mouseMoveEvent(QMouseEvent* event) {
    emit OnMouseMove(event->modifiers(), event->position().toPoint());
}

} // namespace ravelo
