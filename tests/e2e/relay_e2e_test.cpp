// A relay quiz in the built program on a real X server: cells named through real key presses,
// the grid's menu and the naming dialog, the board solved by the analysis, and the answer line
// read back from the clipboard by another process.
#include "numgridgeometry.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <map>

namespace ravelo {
namespace {

constexpr int GridTop = 61; // the upper tool bar and the selector row

QString Line(const QString& file, int index) {
    QFile f(QStringLiteral(RAVELO_TEST_DATA_DIR "/puzzles/") + file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll().split('\n').value(index).trimmed());
}

QString TypedInCursorOrder(const QString& puzzle) {
    QString keys;
    TGridPos p{0, 0};
    for (int i = 0; i < 81; ++i) {
        const QChar c = puzzle[p.Row * 9 + p.Col];
        keys += (c == QLatin1Char('.')) ? QChar(u'0') : c;
        p = NextCursor(p);
    }
    return keys;
}

// A program's output, bounded: a tool that never returns must not hang the test.
QString RunTool(const QString& program, const QStringList& args, bool* ok = nullptr) {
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
bool Xdotool(const QStringList& args) {
    bool ok = false;
    RunTool(QStringLiteral("xdotool"), args, &ok);
    return ok;
}

class TRelayProgram {
public:
    explicit TRelayProgram(const QString& folder) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("RAVELO_TEST_HOOK"), folder + QStringLiteral("/hook"));
        Process.setProcessEnvironment(env);
        Process.start(folder + QStringLiteral("/ravelo"), {});
    }
    ~TRelayProgram() {
        if (Process.state() == QProcess::NotRunning) return;
        Process.kill();
        Process.waitForFinished(5000);
    }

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

    // The window id and the places of the buttons, upper bar and relay bars alike.
    bool Started() {
        const auto m = QRegularExpression(QStringLiteral("window=(\\d+)"))
                           .match(WaitFor(QStringLiteral("first-paint")));
        if (!m.hasMatch()) return false;
        Window = m.captured(1);
        QString line;
        while (!(line = WaitFor(QString(), 2000)).isEmpty() &&
               !line.startsWith(QLatin1String("frame"))) {
            const QStringList parts = line.split(QLatin1Char(' '));
            if (parts.size() == 4 && parts[0].endsWith(QLatin1String("button")))
                Buttons[parts[1]] = QPoint(parts[2].toInt(), parts[3].toInt());
        }
        return Buttons.count(QStringLiteral("コピー")) == 1;
    }

    bool ClickAt(const QPoint& p, int button = 1) {
        return Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), Window,
                        QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
                        QString::number(button)});
    }
    bool Click(const QString& caption) { return ClickAt(Buttons.at(caption)); }
    static QPoint Cell(int row, int col) {
        return GridCellRect(col, row).center() + QPoint(0, GridTop);
    }
    bool Keys(const QStringList& keys) {
        QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")};
        return Xdotool(args + keys);
    }

    QProcess Process;
    QString Window;
    std::map<QString, QPoint> Buttons;
    QStringList Lines;
};

TEST(RelayE2E, NamedCellsGiveTheAnswerLineToTheClipboard) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(QStringLiteral(RAVELO_BIN_DIR "/ravelo"),
                            dir.path() + QStringLiteral("/ravelo")));
    const QString puzzle = Line(QStringLiteral("easy.txt"), 0);
    const QString solution = Line(QStringLiteral("easy.sol.txt"), 0);
    ASSERT_EQ(puzzle.size(), 81);
    ASSERT_EQ(solution.size(), 81);

    TRelayProgram program(dir.path());
    ASSERT_TRUE(program.Started()) << program.Lines.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(
        Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), program.Window}));
    ASSERT_TRUE(Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"),
                         TypedInCursorOrder(puzzle)}));

    // (4, 4): the answer cell A, by its letter.
    ASSERT_TRUE(program.ClickAt(TRelayProgram::Cell(4, 4)));
    ASSERT_TRUE(program.Keys({QStringLiteral("shift+a")}));

    // Two copy sources through the grid's menu and the naming dialog: the dialog opens on the
    // copy source item; three Tabs reach the name box, which opens the picker; Right picks "B".
    auto nameCell = [&](int row, int col, const QStringList& afterPick) {
        const QPoint at = TRelayProgram::Cell(row, col);
        ASSERT_TRUE(program.ClickAt(at));
        ASSERT_TRUE(program.ClickAt(at, 3));
        QThread::msleep(300);
        ASSERT_TRUE(program.Keys({QStringLiteral("Down"), QStringLiteral("Return")}));
        QThread::msleep(500);
        ASSERT_TRUE(
            program.Keys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab")}));
        QThread::msleep(500);
        ASSERT_TRUE(program.Keys({QStringLiteral("Right")}));
        QThread::msleep(500);
        ASSERT_TRUE(program.Keys(afterPick + QStringList{QStringLiteral("Return")}));
        QThread::msleep(500);
    };
    nameCell(0, 1, {});
    nameCell(8, 7, {QStringLiteral("BackSpace"), QStringLiteral("shift+c")});

    ASSERT_TRUE(program.Click(QStringLiteral("解析")));
    const QString finished = program.WaitFor(QStringLiteral("run-finished"));
    ASSERT_FALSE(finished.isEmpty()) << program.Lines.join(QLatin1Char('\n')).toStdString();

    // The copy sources bear their grey frame one pixel in, the answer cell its orange fill.
    const QImage shot(dir.path() + QStringLiteral("/hook/window.png"));
    ASSERT_FALSE(shot.isNull());
    for (const auto& [row, col] : {std::pair{0, 1}, std::pair{8, 7}}) {
        const QRect r = GridCellRect(col, row).translated(0, GridTop);
        EXPECT_EQ(shot.pixelColor(r.right() - 1, r.center().y()), QColor(128, 128, 128))
            << row << "," << col;
    }
    const QRect answerCell = GridCellRect(4, 4).translated(0, GridTop);
    EXPECT_EQ(shot.pixelColor(answerCell.left() + 3, answerCell.bottom() - 3),
              QColor(255, 221, 170));

    ASSERT_TRUE(program.Click(QStringLiteral("コピー")));
    QThread::msleep(300);
    bool ok = false;
    const QString clip = RunTool(
        QStringLiteral("xclip"),
        {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")}, &ok);
    ASSERT_TRUE(ok) << program.Lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(clip, QStringLiteral(" ") + solution[4 * 9 + 4]);
}

} // namespace
} // namespace ravelo
