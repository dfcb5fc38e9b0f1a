#include "shell/programstyle.h"
#include "frame/programicon.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QPainter>
#include <QStyleOption>
#include <qdrawutil.h>

namespace ravelo {

namespace {
const QString& QtImages() {
    static const QString folder = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");
    return folder;
}
} // namespace

TProgramStyle::TProgramStyle(const QString& base) : QProxyStyle(base) {
    if (baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0)
        FGroupFrame = ReadPng(QtImages() + QStringLiteral("fusion_groupbox.png"));
}

void TProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    if (element == PE_FrameGroupBox && !FGroupFrame.isNull() && box && box->title().isEmpty() &&
        !box->isCheckable()) {
        // Fusion's nine-part frame picture, a few pixels below the top.
        qDrawBorderPixmap(painter, option->rect.adjusted(0, 3, 0, 0), QMargins(6, 6, 6, 6),
                          FGroupFrame);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QIcon TProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                  const QWidget* widget) const {
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    const bool rtl = (widget ? widget->layoutDirection() : QGuiApplication::layoutDirection()) ==
                     Qt::RightToLeft;
    const int kind = icon == SP_ToolBarVerticalExtensionButton ? 2 : rtl ? 1 : 0;
    if (FExtension[kind].isNull()) {
        const QString stem = QtImages() + (kind == 2   ? QStringLiteral("toolbar-ext-v-")
                                           : kind == 1 ? QStringLiteral("toolbar-ext-h-rtl-")
                                                       : QStringLiteral("toolbar-ext-h-"));
        QStringList files;
        static constexpr int kSides[2][3] = {{8, 16, 32}, {5, 10, 20}};
        for (const int side : kSides[kind == 2])
            files << stem + QString::number(side) + QStringLiteral(".png");
        FExtension[kind] = PngIcon(files);
    }
    return FExtension[kind];
}

} // namespace ravelo
