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
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// From starting a process to its report that its window was painted (the program's test hook
// prints it once the first paint is done) and to its report of the window's places (which the
// hook gives once the start-up is complete), with its peak resident memory at each. The program
// runs interleaved with a bare Qt window showing Japanese text (bare_window, the floor) and,
// when RAVELO_BENCH_BASELINE names another build of the program, with that one, so that each
// ratio is measured side by side under the same load. The order rotates each iteration.
struct TStarted {
    double Ms = 0;
    double PeakRssKib = 0;
    double ReadyMs = 0;
    double ReadyRssKib = 0;
};

struct TStartupSubject {
    QString Name;
    QString Exe;
    std::unique_ptr<QTemporaryDir> Dir;
    std::vector<TStarted> Runs;
};

// Each subject in a folder of its own: the program keeps its data beside its executable.
bool AddSubject(std::vector<TStartupSubject>& subjects, const QString& name,
                const QString& source) {
    TStartupSubject subject{name, {}, std::make_unique<QTemporaryDir>(), {}};
    subject.Exe = subject.Dir->path() + "/ravelo";
    if (!QFile::copy(source, subject.Exe)) return false;
    subjects.push_back(std::move(subject));
    return true;
}

double PeakRssKib(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return 0;
}

std::optional<TStarted> StartOnce(const QString& exe, const QString& hookFolder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("RAVELO_TEST_HOOK", hookFolder);
    QProcess program;
    program.setProcessEnvironment(env);
    const auto start = std::chrono::steady_clock::now();
    auto elapsedMs = [&start] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    };
    program.start(exe, {});
    TStarted run;
    bool painted = false, ready = false;
    const QDeadlineTimer deadline(10000);
    while (!ready && !deadline.hasExpired() && program.waitForReadyRead(5000))
        while (!ready && program.canReadLine()) {
            const QByteArray line = program.readLine();
            if (line.startsWith("ravelo-test: first-paint")) {
                run.Ms = elapsedMs();
                run.PeakRssKib = PeakRssKib(program.processId());
                painted = true;
            } else if (painted && line.startsWith("ravelo-test: frame")) {
                run.ReadyMs = elapsedMs();
                run.ReadyRssKib = PeakRssKib(program.processId());
                ready = true;
            }
        }
    program.terminate();
    program.waitForFinished(5000);
    if (!ready) return std::nullopt;
    return run;
}

// The q-quantile (0..1) of the values, by the nearest rank.
double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::size_t(q * double(values.size() - 1) + 0.5)];
}

// Median and quartiles of a series as counters "<name>", "<name>_q1", "<name>_q3".
void ReportSeries(benchmark::State& state, const std::string& name,
                  const std::vector<double>& values) {
    state.counters[name] = Quantile(values, 0.5);
    state.counters[name + "_q1"] = Quantile(values, 0.25);
    state.counters[name + "_q3"] = Quantile(values, 0.75);
}

void BM_StartupToFirstPaint_x11(benchmark::State& state) {
    const QString dir = QCoreApplication::applicationDirPath();
    std::vector<TStartupSubject> subjects;
    if (!AddSubject(subjects, "ravelo", dir + "/ravelo")) {
        state.SkipWithError("build the program (target ravelo) beside the benchmark");
        return;
    }
    if (!AddSubject(subjects, "bare", dir + "/bare_window")) {
        state.SkipWithError("build the bare window (target bare_window) beside the benchmark");
        return;
    }
    const QString baseline = qEnvironmentVariable("RAVELO_BENCH_BASELINE");
    if (!baseline.isEmpty() && !AddSubject(subjects, "old", baseline)) {
        state.SkipWithError("RAVELO_BENCH_BASELINE names no program");
        return;
    }
    std::size_t round = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < subjects.size(); ++i) {
            TStartupSubject& s = subjects[(round + i) % subjects.size()];
            const auto run = StartOnce(s.Exe, s.Dir->path() + "/hook");
            // Ended by a signal, the program leaves its lock behind, which a normal end removes;
            // taking over a dead program's lock is not the start-up measured here.
            QFile::remove(s.Dir->path() + "/ravelo.lock");
            if (!run) {
                state.SkipWithError(
                    ("no first paint or place report from " + s.Name.toStdString()).c_str());
                return;
            }
            s.Runs.push_back(*run);
        }
        state.SetIterationTime(subjects[0].Runs.back().Ms / 1000.0);
        ++round;
    }
    // Per iteration, each ratio of two runs next to each other in time.
    auto series = [&](std::size_t i, double TStarted::*field) {
        std::vector<double> v;
        for (const TStarted& r : subjects[i].Runs) v.push_back(r.*field);
        return v;
    };
    auto ratios = [&](std::size_t i, std::size_t j, double TStarted::*field) {
        std::vector<double> v;
        for (std::size_t k = 0; k < subjects[i].Runs.size(); ++k)
            v.push_back(subjects[i].Runs[k].*field / subjects[j].Runs[k].*field);
        return v;
    };
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        const std::string name = subjects[i].Name.toStdString();
        ReportSeries(state, name + "_ms", series(i, &TStarted::Ms));
        state.counters[name + "_peak_rss_kib"] = Quantile(series(i, &TStarted::PeakRssKib), 0.5);
        state.counters[name + "_ready_ms"] = Quantile(series(i, &TStarted::ReadyMs), 0.5);
        state.counters[name + "_ready_rss_kib"] = Quantile(series(i, &TStarted::ReadyRssKib), 0.5);
    }
    ReportSeries(state, "ravelo_per_bare", ratios(0, 1, &TStarted::Ms));
    if (subjects.size() > 2) {
        ReportSeries(state, "ravelo_per_old", ratios(0, 2, &TStarted::Ms));
        ReportSeries(state, "old_per_bare", ratios(2, 1, &TStarted::Ms));
    }
}
BENCHMARK(BM_StartupToFirstPaint_x11)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

} // namespace
