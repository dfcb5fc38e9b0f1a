// The quiz-book panel in a real X server: choosing a book of 16,000 quizzes until its list is
// painted, registering one quiz into it, and choosing a site with 200 books.
#include "board/nummatrix.h"
#include "board/puzzleline.h"
#include "files/datalist.h"
#include "files/initparam.h"
#include "files/memorysecretstore.h"
#include "frame/mainform.h"
#include "puzzlecorpus.h"
#include "valuespin.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace ravelo;

std::string Puzzle() {
    return SharedCorpus().Line("hard.txt", 0);
}

// A catalogue with one site of `books` books; the first book holds quizzes of every key but
// those in `skip`.
struct TScratch {
    QTemporaryDir Dir;
    TDataPaths Paths;
    TScratch(int books, int quizzes, int skip = -1) {
        Paths = TDataPaths::ForExecutable(Dir.path() + "/ravelo", true, "");
        const std::string folder = Paths.QuizFolder.toStdString();
        QDir().mkpath(Paths.QuizFolder);
        TDataList catalogue;
        catalogue.CataloguePath = Paths.CatalogueFile.toStdString();
        catalogue.BookFolder = folder;
        catalogue.SelectSite(catalogue.Sites().NewSite(0, "Bench"));
        for (int i = 0; i < books; ++i) catalogue.AddBook("Book" + std::to_string(i));
        catalogue.SaveCatalogue();

        TNumMatrix board;
        TPuzzleLine line;
        std::string error;
        TPuzzleLine::Parse(Puzzle(), line, error);
        line.TypeInto(board);
        board.Path = folder + "Bench-Book0.npm";
        for (int key = 0; key < quizzes; ++key) {
            if (key == skip) continue;
            board.QuizNumber = QuizNumberOf(key);
            board.SubNumber = SubNumberOf(key);
            board.StoreQuiz();
        }
        board.WriteBook();
    }
};

bool Show(QWidget& w) {
    w.show();
    const QDeadlineTimer exposed(5000);
    while (!(w.windowHandle() && w.windowHandle()->isExposed()) && !exposed.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return w.windowHandle()->isExposed();
}

void ChooseRow(QListWidget* list, int row) {
    list->setCurrentRow(row);
    emit list->itemClicked(list->item(row));
}

void BM_ChooseBookOf16000_x11(benchmark::State& state) {
    TScratch scratch(1, 16000);
    TInitParam settings;
    TMainForm form(settings, scratch.Paths, std::make_unique<TMemorySecretStore>());
    if (!Show(form)) return state.SkipWithError("the window was not shown");
    auto* books = form.findChild<QListWidget*>(QStringLiteral("BookList"));
    auto* quizzes = form.findChild<QListWidget*>(QStringLiteral("ListBox1"));
    for (auto _ : state) {
        ChooseRow(books, 0);
        quizzes->repaint();
    }
    if (quizzes->count() != 16000) state.SkipWithError("the book was not listed");
}
BENCHMARK(BM_ChooseBookOf16000_x11)->Unit(benchmark::kMillisecond);

void BM_RegisterIntoBookOf16000_x11(benchmark::State& state) {
    TScratch scratch(1, 16000, 8000);
    TInitParam settings;
    TMainForm form(settings, scratch.Paths, std::make_unique<TMemorySecretStore>());
    if (!Show(form)) return state.SkipWithError("the window was not shown");
    auto* books = form.findChild<QListWidget*>(QStringLiteral("BookList"));
    auto* quizzes = form.findChild<QListWidget*>(QStringLiteral("ListBox1"));
    auto* add = form.findChild<QAction*>(QStringLiteral("QuizAddAction"));
    ChooseRow(books, 0);
    // The one free key: registering it adds a quiz in the middle of the book. The command
    // takes the key from the two boxes, not from the board.
    form.findChild<TValueSpin*>(QStringLiteral("QNum"))->SetValue(QuizNumberOf(8000));
    form.findChild<TValueSpin*>(QStringLiteral("SubNum"))->SetValue(SubNumberOf(8000));
    for (auto _ : state) {
        add->trigger();
        quizzes->repaint();
        state.PauseTiming();
        if (quizzes->count() != 16000 || form.Board().GetRecord(8000).Key != 8000) {
            state.SkipWithError("the quiz was not registered");
            break;
        }
        form.Board().RemoveRecord(8000);
        state.ResumeTiming();
    }
    form.Board().Changed = false;
}
BENCHMARK(BM_RegisterIntoBookOf16000_x11)->Unit(benchmark::kMillisecond);

void BM_ChooseSiteWith200Books_x11(benchmark::State& state) {
    TScratch scratch(200, 0);
    TInitParam settings;
    TMainForm form(settings, scratch.Paths, std::make_unique<TMemorySecretStore>());
    if (!Show(form)) return state.SkipWithError("the window was not shown");
    auto* sites = form.findChild<QComboBox*>(QStringLiteral("SiteList"));
    auto* books = form.findChild<QListWidget*>(QStringLiteral("BookList"));
    for (auto _ : state) {
        sites->setCurrentIndex(0);
        emit sites->activated(0);
        books->repaint();
    }
    if (books->count() != 200) state.SkipWithError("the books were not listed");
}
BENCHMARK(BM_ChooseSiteWith200Books_x11)->Unit(benchmark::kMillisecond);

} // namespace
