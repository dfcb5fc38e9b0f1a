#pragma once
// Helpers for the tests that type into another program on a real X server. A test password
// lives only in memory: it is made at run time, and a mismatch is described by lengths and
// positions, never by its bytes.
#include "stacking.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <random>
#include <string>

namespace ravelo {

// Twelve characters: eight random letters and digits (capitals need Shift), then "÷" (a
// Latin-1 character, as an accented letter would be, but one that Shift-JIS holds), "日本"
// and a half-width katakana, none of which is on a plain keymap. UTF-8.
inline std::string MakeTestPassword() {
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 2);
    std::string password;
    for (int i = 0; i < 8; ++i) password += alphabet[pick(random)];
    return password + "÷日本ｱ";
}

// "" when equal; otherwise where they part, without showing either text.
inline std::string Mismatch(const std::string& got, const std::string& want) {
    if (got == want) return "";
    std::size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    return "got " + std::to_string(got.size()) + " bytes, expected " + std::to_string(want.size()) +
           ", first difference at byte " + std::to_string(at);
}

// A small program's standard output (its complaints, such as an empty selection, are dropped).
inline QByteArray Capture(const QString& program, const QStringList& args) {
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, args);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
    }
    return p.readAllStandardOutput();
}

inline bool HasWindowManager() {
    return Capture("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
}

// Out of every window's way, so a manager that focuses what is under the pointer keeps out of
// the test.
inline void MovePointerAway() {
    Capture("xdotool", {"mousemove", "1020", "760"});
}

// Makes our window the active one and the top one, as it is when the user clicks the login
// button. A manager may hand over the focus before it restacks: the search for the window
// below ours would then start from the wrong place.
inline bool Activate(QWidget& window) {
    window.raise();
    window.activateWindow();
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (QApplication::activeWindow() == &window && AboveOtherClients(window.winId()))
            return true;
        if (clock.elapsed() >= 5000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// True when the clipboard or the primary selection holds the text anywhere.
inline bool SelectionsHold(const std::string& text) {
    for (const char* selection : {"clipboard", "primary"})
        if (Capture("xclip", {"-o", "-selection", selection}).contains(text.c_str())) return true;
    return false;
}

} // namespace ravelo
