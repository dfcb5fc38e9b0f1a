#pragma once
// The built program driven as a user would in a real X server: real key presses and clicks
// through the XTest extension (xdotool), and the program's test hook reporting its state on
// standard output. Every wait is bounded, so a step gone wrong fails instead of hanging.
#include "frame/numgridgeometry.h"
#include "puzzlecorpus.h"

#include <QDeadlineTimer>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QThread>
#include <cstdint>
#include <functional>
#include <map>

namespace ravelo {

// The keys that type a puzzle: the cursor walks box by box, "0" skips an open cell.
inline QString KeysInCursorOrder(const QString& puzzle) {
    if (puzzle.size() != 81) return {};
    QString keys;
    TGridPos p{0, 0};
    for (int i = 0; i < 81; ++i) {
        const QChar c = puzzle[p.Row * 9 + p.Col];
        keys += (c == QLatin1Char('.')) ? QChar(u'0') : c;
        p = NextCursor(p);
    }
    return keys;
}

// The cell word at (row, col) of a board's result line as the hook writes it (81 words of
// four hex digits, then the count of fixed cells and the state).
inline uint16_t ResultWord(const QString& result, int row, int col) {
    return uint16_t(result.mid((row * 9 + col) * 4, 4).toUInt(nullptr, 16));
}

// The digits 1-9 of the fixed cells of a result line, "." for an open cell.
inline QString DigitsOfResult(const QString& result) {
    QString digits;
    for (int i = 0; i < 81; ++i) {
        const uint word = ResultWord(result, i / 9, i % 9);
        QChar c = QLatin1Char('.');
        if (word & 0xC000)
            for (int d = 1; d <= 9; ++d)
                if ((word & 0x1FF) == (0x200u >> d)) c = QChar(u'0' + d);
        digits += c;
    }
    return digits;
}

// Another program's standard output, bounded: one that never returns must not hang the test.
inline QString ProgramOutput(const QString& program, const QStringList& args, bool* ok = nullptr) {
    QProcess p;
    p.start(program, args);
    const bool finished = p.waitForFinished(15000);
    if (!finished) {
        p.kill();
        p.waitForFinished();
    }
    if (ok) *ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline bool Xdotool(const QStringList& args) {
    bool ok = false;
    ProgramOutput(QStringLiteral("xdotool"), args, &ok);
    return ok;
}

// Polls `done` until it holds or `ms` have passed.
inline bool PollUntil(const std::function<bool()>& done, int ms = 10000) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    return true;
}

// One run of the program copied into a folder of its own, so that its settings file and quiz
// folder land there.
class TProgram {
public:
    explicit TProgram(const QString& folder) : Folder(folder) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("RAVELO_TEST_HOOK"), HookFolder());
        Process.setProcessEnvironment(env);
        Process.setProcessChannelMode(QProcess::SeparateChannels);
        Process.start(folder + QStringLiteral("/ravelo"), {});
    }
    ~TProgram() {
        if (Process.state() == QProcess::NotRunning) return;
        Process.kill();
        Process.waitForFinished(5000);
    }
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    QString HookFolder() const { return Folder + QStringLiteral("/hook"); }

    // The next line starting with "ravelo-test: <what>" without that prefix, or an empty text
    // after the timeout or when the program ended.
    QString WaitFor(const QString& what, int ms = 20000) {
        const QDeadlineTimer deadline(ms);
        const QString prefix = QStringLiteral("ravelo-test: ") + what;
        while (!deadline.hasExpired()) {
            while (Process.canReadLine()) {
                const QString line = QString::fromUtf8(Process.readLine()).trimmed();
                Lines << line;
                if (line.startsWith(prefix)) return line.mid(13);
            }
            if (Process.state() == QProcess::NotRunning) return {};
            Process.waitForReadyRead(100);
        }
        return {};
    }

    // Waits for the first paint and reads the window id and what the hook reports with it:
    // the upper bar's buttons, the relay bars' buttons and the places of the panel's lists.
    bool Started() {
        const auto m = QRegularExpression(QStringLiteral("window=(\\d+)"))
                           .match(WaitFor(QStringLiteral("first-paint")));
        if (!m.hasMatch()) return false;
        Window = m.captured(1);
        QString line;
        while (!(line = WaitFor(QString(), 2000)).isEmpty()) {
            const QStringList parts = line.split(QLatin1Char(' '));
            if (parts[0] == QLatin1String("frame")) return true;
            if (parts.size() == 4 && parts[0] == QLatin1String("button"))
                Buttons[parts[1]] = QPoint(parts[2].toInt(), parts[3].toInt());
            else if (parts.size() == 4 && parts[0] == QLatin1String("bar-button"))
                BarButtons[parts[1]] = QPoint(parts[2].toInt(), parts[3].toInt());
            else if (parts.size() == 6 && parts[0] == QLatin1String("place"))
                Places[parts[1]] =
                    QRect(parts[2].toInt(), parts[3].toInt(), parts[4].toInt(), parts[5].toInt());
        }
        return false;
    }

    // Everything the program reported so far, for a failure's message.
    std::string Log() {
        return (Lines.join(QLatin1Char('\n')) + QStringLiteral("\nstandard error:\n") +
                QString::fromUtf8(Process.readAllStandardError()))
            .toStdString();
    }

    // `p` in the window's own coordinates.
    bool ClickAt(const QPoint& p, int button = 1) {
        return Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), Window,
                        QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
                        QString::number(button)});
    }
    // A button of the upper bar or of the relay bars, by its caption.
    bool Click(const QString& caption) {
        if (const auto b = Buttons.find(caption); b != Buttons.end()) return ClickAt(b->second);
        if (const auto b = BarButtons.find(caption); b != BarButtons.end())
            return ClickAt(b->second);
        return false;
    }
    // Key presses to whatever has the keyboard focus, as xdotool names them.
    bool Keys(const QStringList& keys) {
        return Xdotool(
            QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} +
            keys);
    }
    bool Activate() {
        return Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), Window});
    }

    QString Folder;
    QProcess Process;
    QString Window;
    std::map<QString, QPoint> Buttons;    // the upper bar
    std::map<QString, QPoint> BarButtons; // the answer and name bars
    std::map<QString, QRect> Places;      // the panel's lists and the answer box
    QStringList Lines;
};

} // namespace ravelo
