#pragma once
#include <QWidget>

class QTextBrowser;

namespace ravelo {

// The manual that comes with the program (Japanese, from the program's resources) in a window
// of its own beside the main window. One per main window: showing it again raises it.
class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* mainWindow);
    // Shows the window at the top of the manual, or at the section `anchor` ("relay", "login").
    void ShowAt(const QString& anchor = {});
    QTextBrowser* Browser() const { return FBrowser; }

private:
    QTextBrowser* FBrowser;
};

} // namespace ravelo
