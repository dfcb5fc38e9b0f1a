// The floor for the program's start-up: a bare Qt Widgets window with Japanese text, which
// reports its first paint the way the program's test hook does. The start-up benchmark runs
// it side by side with the program.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <cstdio>

namespace {

class TFirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!FPainted && event->type() == QEvent::Paint) {
            FPainted = true;
            QTimer::singleShot(0, this, [] {
                // Nothing is left to build: the window is complete at once.
                std::fputs("ravelo-test: first-paint\nravelo-test: frame\n", stdout);
                std::fflush(stdout);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool FPainted = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("数字を入力してください（9×9）"));
    label.resize(579, 505);
    TFirstPaint hook;
    label.installEventFilter(&hook);
    label.show();
    return app.exec();
}
