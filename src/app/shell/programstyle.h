#pragma once
#include <QProxyStyle>

namespace ravelo {

// The toolkit's style as the user has it, with the pictures the first paint needs read as the
// PNG files they are (see PngIcon): the tool bars' overflow arrows, which every tool bar asks
// for when it is made, and Fusion's frame of a group box without a title.
class TProgramStyle : public QProxyStyle {
public:
    explicit TProgramStyle(const QString& base);
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

private:
    QPixmap FGroupFrame;
    // Read once: every tool bar asks. Left to right, right to left, downwards.
    mutable QIcon FExtension[3];
};

} // namespace ravelo
