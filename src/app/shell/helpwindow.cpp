#include "shell/helpwindow.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// A resource of a static library is registered by hand, outside any namespace.
static void InitHelpResource() {
    Q_INIT_RESOURCE(help);
}

namespace ravelo {

THelpWindow::THelpWindow(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), FBrowser(new QTextBrowser(this)) {
    InitHelpResource();
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Ravelo 9×9 の使い方"));
    resize(640, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FBrowser);
    FBrowser->setObjectName(QStringLiteral("HelpText"));
    FBrowser->setAccessibleName(QStringLiteral("ヘルプ"));
    FBrowser->setAccessibleName(QStringLiteral("使い方"));
    FBrowser->setOpenExternalLinks(true);
    FBrowser->setSource(QUrl(QStringLiteral("qrc:/help/manual.html")));
    // Esc closes it, as it closes a dialog.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

void THelpWindow::ShowAt(const QString& anchor) {
    if (anchor.isEmpty())
        FBrowser->home();
    else
        FBrowser->scrollToAnchor(anchor);
    show();
    raise();
    activateWindow();
    FBrowser->setFocus();
}

} // namespace ravelo
