// The main window in a real X server: the visible analysis run (every tried cell drawn into
// the window at once) next to the headless run of the same puzzle, and the start-up of the
// built program from process start to its first painted window.
#include "board/analysis.h"
#include "board/puzzleline.h"
#include "countingcellpainter.h"
#include "files/initparam.h"
#include "frame/mainform.h"
#include "frame/numgrid.h"
#include "puzzlecorpus.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace {

using namespace ravelo;

std::string HardPuzzle() {
    // The second puzzle: one the run solves, in many digit passes.
    return SharedCorpus().Line("hard.txt", 1);
}

TPuzzleLine Parse(const std::string& line) {
    TPuzzleLine puzzle;
    std::string error;
    TPuzzleLine::Parse(line, puzzle, error);
    return puzzle;
}

void BM_VisibleRun_x11(benchmark::State& state) {
    const TPuzzleLine puzzle = Parse(HardPuzzle());
    QTemporaryDir dir;
    TInitParam settings;
    TMainForm form(settings, TDataPaths::ForExecutable(dir.path() + "/ravelo", true, ""));
    form.show();
    const QDeadlineTimer exposed(5000);
    while (!(form.windowHandle() && form.windowHandle()->isExposed()) && !exposed.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!form.windowHandle()->isExposed()) {
        state.SkipWithError("the window was not shown");
        return;
    }
    auto* grid = form.findChild<TNumGrid*>(QStringLiteral("NumGrid"));
    auto* clear = form.findChild<QAction*>(QStringLiteral("ClearBtn"));
    auto* run = form.findChild<QAction*>(QStringLiteral("RunBtn"));
    TCountingCellPainter counter(*grid, [&form] { return form.RunActive(); });
    int64_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clear->trigger();
        puzzle.TypeInto(form.Board());
        form.RefreshWindow();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        run->trigger();
        ++runs;
    }
    if (!form.Solved()) state.SkipWithError("the run did not solve the puzzle");
    state.counters["cells_per_run"] = double(counter.Count) / double(runs);
    state.counters["time_per_cell"] = benchmark::Counter(
        double(counter.Count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VisibleRun_x11)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_HeadlessRun(benchmark::State& state) {
    const TPuzzleLine puzzle = Parse(HardPuzzle());
    TAnalysisRun run;
    for (auto _ : state) {
        state.PauseTiming();
        TNumMatrix board;
        puzzle.TypeInto(board);
        state.ResumeTiming();
        run.Execute(board);
        benchmark::DoNotOptimize(board.Cells());
    }
}
BENCHMARK(BM_HeadlessRun)->Unit(benchmark::kMicrosecond);

// From starting the process to the program's report that its window was painted (the test
// hook prints it once the first paint is done).
void BM_StartupToFirstPaint_x11(benchmark::State& state) {
    QTemporaryDir dir;
    const QString exe = dir.path() + "/ravelo";
    if (!QFile::copy(QCoreApplication::applicationDirPath() + "/ravelo", exe)) {
        state.SkipWithError("build the program (target ravelo) beside the benchmark");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("RAVELO_TEST_HOOK", dir.path() + "/hook");
    for (auto _ : state) {
        QProcess program;
        program.setProcessEnvironment(env);
        const auto start = std::chrono::steady_clock::now();
        program.start(exe, {});
        bool painted = false;
        const QDeadlineTimer deadline(10000);
        while (!painted && !deadline.hasExpired() && program.waitForReadyRead(5000))
            while (program.canReadLine())
                if (program.readLine().startsWith("ravelo-test: first-paint")) painted = true;
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // The program's peak resident memory up to its first paint.
        QFile status(QStringLiteral("/proc/%1/status").arg(program.processId()));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmHWM:"))
                    state.counters["peak_rss_kib"] =
                        line.mid(6).trimmed().split(' ').value(0).toDouble();
        program.terminate();
        program.waitForFinished(5000);
        if (!painted) {
            state.SkipWithError("no first paint reported");
            break;
        }
    }
}
BENCHMARK(BM_StartupToFirstPaint_x11)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace
