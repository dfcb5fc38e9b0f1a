#pragma once
// A data folder prepared as a user would have left it: a catalogue with one site and one book
// whose file holds the given puzzles as quizzes 1, 2, ... Written through the program's own
// file code, so the fixture follows the file formats wherever they go.
#include "board/nummatrix.h"
#include "board/puzzleline.h"
#include "files/datalist.h"
#include "shell/datapaths.h"

#include <QDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ravelo {

inline constexpr const char* RelayBookFile = "Relay-Weekly.npm";

inline void WriteRelayBook(const TDataPaths& paths, const std::vector<std::string>& puzzles) {
    ASSERT_TRUE(QDir().mkpath(paths.QuizFolder));
    TNumMatrix book;
    book.OpenBook((paths.QuizFolder + QLatin1String(RelayBookFile)).toStdString());
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        TPuzzleLine puzzle;
        std::string error;
        ASSERT_EQ(TPuzzleLine::Parse(puzzles[i], puzzle, error), TPuzzleLine::TKind::Puzzle)
            << error;
        book.ClearAll();
        puzzle.TypeInto(book);
        book.QuizNumber = static_cast<int32_t>(i + 1);
        book.SubNumber = 0;
        book.StoreQuiz();
    }
    book.WriteBook();

    TDataList catalogue;
    catalogue.LoadCatalogue(paths.CatalogueFile.toStdString());
    TNodeInfo* site = catalogue.Sites().NewSite(0, "Relay");
    ASSERT_NE(site, nullptr);
    catalogue.StoreBook({site->SiteId, 0, "Weekly", RelayBookFile});
    catalogue.Dirty = true;
    catalogue.SaveCatalogue();
    ASSERT_TRUE(QFile::exists(paths.CatalogueFile));
}

} // namespace ravelo
