// Puzzles from other programs, read by the built program as a user would get them there: a
// web page's table copied in Chromium and pasted into Ravelo, a picture another program put on
// the clipboard, and the page's picture of a puzzle read off the screen with 画面から読取, the
// browser just below Ravelo's window. What the board holds is read back through Ravelo's own
// Ctrl+C. The last two need the real picture reader.
#include "board/nummatrix.h"
#include "board/puzzleline.h"
#include "e2eprogram.h"
#include "frame/programfonts.h"
#include "print/boardprint.h"
#include "scratchdir.h"
#include "testchromium.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace ravelo {
namespace {

// A page with the first puzzle as a plain table (no lines: no picture of a grid) and the
// second as a picture the program draws; its title says when the picture is loaded.
QString PuzzlePage(const std::string& table) {
    QString rows;
    for (int r = 0; r < 9; ++r) {
        rows += QStringLiteral("<tr>");
        for (int c = 0; c < 9; ++c) {
            const char d = table[size_t(r * 9 + c)];
            rows += QStringLiteral("<td>%1</td>").arg(d == '.' ? QString() : QString(QChar(d)));
        }
        rows += QStringLiteral("</tr>\n");
    }
    return QStringLiteral(R"(<!doctype html>
<html><head><meta charset="utf-8"><title>loading</title>
<style>
body { margin: 8px; font: 11px sans-serif; background: white; }
table { border-collapse: collapse; float: left; margin-right: 24px; }
td { width: 12px; height: 12px; padding: 0; text-align: center; }
img { display: block; }
</style></head>
<body><table>
%1</table><img id="picture" src="puzzle.png">
<script>
window.onload = () => { document.title = 'puzzles-ready'; };
</script>
</body></html>
)")
        .arg(rows);
}

class TChromiumPage {
public:
    explicit TChromiumPage(const QString& page) {
        StartTestChromium(
            Browser, Dir,
            {QStringLiteral("--ozone-platform=x11"), QStringLiteral("--window-position=0,0")},
            QStringLiteral("file://") + page);
    }
    ~TChromiumPage() { StopTestChromium(Browser); }

    // True once the browser's window shows the whole page.
    bool WaitReady() {
        return PollUntil(
            [this] {
                for (const QString& id :
                     ProgramOutput(QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--class"), QStringLiteral("chromium")})
                         .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                    if (ProgramOutput(QStringLiteral("xprop"),
                                      {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_NAME")})
                            .contains(QStringLiteral("puzzles-ready"))) {
                        Window = id;
                        return true;
                    }
                return false;
            },
            60000);
    }

    TScratchDir Dir{"ravelo-chromium"};
    QProcess Browser;
    QString Window;
};

// The clipboard's text as another program reads it.
QString ClipboardText() {
    return ProgramOutput(
        QStringLiteral("xclip"),
        {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")});
}

// Copies Ravelo's board (Ctrl+C: its fixed digits) and waits until the clipboard holds line.
bool BoardBecomes(TProgram& program, const std::string& line) {
    return PollUntil([&] {
        Xdotool({QStringLiteral("key"), QStringLiteral("--window"), program.Window,
                 QStringLiteral("ctrl+c")});
        return ClipboardText().trimmed() == QString::fromStdString(line);
    });
}

TEST(PictureE2E, ATableCopiedInTheBrowserAndAPictureOnTheScreenBecomeTheBoard) {
    const std::string table = CorpusLine("easy.txt", 0), picture = CorpusLine("hard.txt", 1),
                      other = CorpusLine("easy.txt", 1);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(RAVELO_BIN_DIR "/ravelo", dir.path() + "/ravelo"));
    const QString page = dir.path() + QStringLiteral("/page");
    ASSERT_TRUE(QDir().mkpath(page));
    {
        for (const auto& [line, name] :
             {std::pair{picture, "/puzzle.png"}, std::pair{other, "/other.png"}}) {
            TNumMatrix board;
            TPuzzleLine puzzle;
            std::string error;
            ASSERT_EQ(TPuzzleLine::Parse(line, puzzle, error), TPuzzleLine::TKind::Puzzle);
            puzzle.TypeInto(board);
            ASSERT_TRUE(
                BoardImage(board, TBoardLook{nullptr, GridFont(), CandidateFont(), false}, 1)
                    .save(page + QLatin1String(name)));
        }
        QFile html(page + QStringLiteral("/index.html"));
        ASSERT_TRUE(html.open(QIODevice::WriteOnly));
        html.write(PuzzlePage(table).toUtf8());
    }
    TChromiumPage browser(page + QStringLiteral("/index.html"));
    ASSERT_TRUE(browser.WaitReady()) << "Chromium showed no page";

    // Started after the browser, so that the browser is the window just below Ravelo's.
    TProgram program(dir.path());
    ASSERT_TRUE(program.Started()) << program.Log();

    // The table, copied in the browser as a user copies a page (html and text).
    ASSERT_TRUE(Xdotool({"windowactivate", "--sync", browser.Window}));
    ASSERT_TRUE(Xdotool({"key", "--delay", "80", "ctrl+a", "ctrl+c"}));
    // A click on the page ends the selection, whose tint would lie over the picture.
    ASSERT_TRUE(Xdotool({"mousemove", "--window", browser.Window, "760", "560", "click", "1"}));
    ASSERT_TRUE(PollUntil([] { return ClipboardText().contains(QStringLiteral("\t")); }))
        << "the browser put the table on the clipboard";
    ASSERT_TRUE(Xdotool({"windowactivate", "--sync", program.Window}));
    ASSERT_TRUE(Xdotool({"key", "--window", program.Window, "ctrl+v"}));
    EXPECT_TRUE(BoardBecomes(program, table)) << ClipboardText().toStdString() << program.Log();

    // A picture another program put on the clipboard (as PNG), when its text is no puzzle:
    // needs the real picture reader too.
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                 QStringLiteral("image/png"), QStringLiteral("-i"),
                 page + QStringLiteral("/other.png")});
    ASSERT_TRUE(xclip.waitForFinished(10000));
    // xclip takes the clipboard in the background, after it returned.
    ASSERT_TRUE(PollUntil([] {
        return ProgramOutput(QStringLiteral("xclip"),
                             {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                              QStringLiteral("-o"), QStringLiteral("-t"),
                              QStringLiteral("TARGETS")})
            .contains(QStringLiteral("image/png"));
    }));
    ASSERT_TRUE(Xdotool({"key", "--window", program.Window, "ctrl+v"}));
    if (!BoardBecomes(program, other)) {
        ADD_FAILURE() << "the clipboard's picture was not read: " << program.Log();
        // Its message box closed, so that the next step starts from the window.
        ASSERT_TRUE(Xdotool({"key", "Return"}));
        ASSERT_TRUE(Xdotool({"windowactivate", "--sync", program.Window}));
        QThread::msleep(300);
    }

    // 画面から読取 (Ctrl+Shift+V) reads the browser below: needs the real picture reader.
    ASSERT_TRUE(Xdotool({"windowactivate", "--sync", program.Window}));
    ASSERT_TRUE(Xdotool({"key", "--window", program.Window, "ctrl+shift+v"}));
    EXPECT_TRUE(BoardBecomes(program, picture)) << ClipboardText().toStdString() << program.Log();

    // The README's picture of a read puzzle: the browser's page and the board that read it.
    const QString docs = qEnvironmentVariable("RAVELO_DOC_PICTURES");
    if (!docs.isEmpty()) {
        QThread::msleep(500);
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        // Cut to the two windows: everything not of the bare desktop's colour.
        const QRgb desktop = screen.pixel(screen.width() - 1, screen.height() - 1);
        QRect used;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                if (screen.pixel(x, y) != desktop) used |= QRect(x, y, 1, 1);
        EXPECT_TRUE(screen.copy(used).save(docs + QStringLiteral("/picture-read.png")));
    }
}

} // namespace
} // namespace ravelo
