// A window of another program for the typing tests: two line edits, the first focused.
// Commands on standard input, one a line: "report" answers "fields <name> <password>" with
// both texts as hex of their UTF-8 bytes (so no byte is lost or reinterpreted on the way),
// "clear" empties both and puts the focus back into the first, answering "cleared".
// It first says "ready <window id>" once it is shown. End of input ends it.
#include <QApplication>
#include <QByteArray>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

void Say(const QByteArray& line) {
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("key target");
    auto* name = new QLineEdit(&window);
    auto* password = new QLineEdit(&window);
    name->setObjectName("name");
    password->setObjectName("password");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(name);
    layout->addWidget(password);
    window.resize(320, 100);
    window.show();
    name->setFocus();
    window.activateWindow();

    QTimer::singleShot(0, &window, [&] { Say("ready " + QByteArray::number(window.winId())); });

    std::string pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            app.quit();
            return;
        }
        pending.append(buffer, size_t(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string command = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (command == "report") {
                Say("fields " + name->text().toUtf8().toHex() + " " +
                    password->text().toUtf8().toHex());
            } else if (command == "clear") {
                name->clear();
                password->clear();
                name->setFocus();
                Say("cleared");
            }
        }
    });
    return app.exec();
}
