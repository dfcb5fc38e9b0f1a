// A window of another program for the typing tests: two line edits, the first focused.
// Commands on standard input, one a line: "report" answers "fields <name> <password>" with
// both texts as hex of their UTF-8 bytes (so no byte is lost or reinterpreted on the way),
// "clear" empties both and puts the focus back into the first, answering "cleared".
// It first says "ready <window id>" once it is shown. End of input ends it.
// With "--taker-after N [MS]", a second window of its own comes up and takes the focus MS
// milliseconds (none if not given) after the two fields hold N characters together, as a
// window that pops up by itself would; "taken" answers "taken <text>" with what that window's
// field got, as hex.
#include <QApplication>
#include <QByteArray>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QStringList>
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
    const QStringList args = app.arguments();
    const qsizetype takerArg = args.indexOf("--taker-after");
    const int takerAfter = takerArg > 0 ? args.value(takerArg + 1, "-1").toInt() : -1;
    const int takerDelay = takerArg > 0 ? args.value(takerArg + 2, "0").toInt() : 0;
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

    QWidget taker;
    taker.setWindowTitle("taker");
    auto* takerField = new QLineEdit(&taker);
    (new QVBoxLayout(&taker))->addWidget(takerField);
    taker.setGeometry(500, 300, 320, 60);
    QTimer takerTimer;
    takerTimer.setSingleShot(true);
    takerTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&takerTimer, &QTimer::timeout, [&] {
        taker.show();
        taker.raise();
        takerField->setFocus();
        taker.activateWindow();
    });
    const auto countTyped = [&] {
        if (takerAfter >= 0 && !takerTimer.isActive() && !taker.isVisible() &&
            name->text().size() + password->text().size() >= takerAfter)
            takerTimer.start(takerDelay);
    };
    QObject::connect(name, &QLineEdit::textChanged, countTyped);
    QObject::connect(password, &QLineEdit::textChanged, countTyped);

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
            } else if (command == "taken") {
                Say("taken " + takerField->text().toUtf8().toHex());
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
