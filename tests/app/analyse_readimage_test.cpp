// ravelo-analyse --read-image: puzzles from picture and PDF files the program draws itself.
#include "board/nummatrix.h"
#include "board/puzzleline.h"
#include "frame/programfonts.h"
#include "print/boardprint.h"
#include "puzzlecorpus.h"
#include "toolrun.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace ravelo {
namespace {

class AnalyseReadImage : public testing::Test {
protected:
    std::string Path(const std::string& name) const { return Dir.File(name); }

    static void PaintPuzzle(QPainter& painter, const QRectF& page, const std::string& line) {
        TNumMatrix board;
        TPuzzleLine puzzle;
        std::string error;
        ASSERT_EQ(TPuzzleLine::Parse(line, puzzle, error), TPuzzleLine::TKind::Puzzle);
        puzzle.TypeInto(board);
        PaintBoard(painter, BoardPageRect(page), board,
                   TBoardLook{nullptr, GridFont(), CandidateFont(), false});
    }
    // A PDF file with a page for each line: a puzzle, or blank for an empty line.
    std::string Pdf(const std::string& name, const std::vector<std::string>& pages) {
        const std::string path = Path(name);
        QPdfWriter writer(QString::fromStdString(path));
        writer.setPageLayout(PaperLayout());
        writer.setResolution(96);
        QPainter painter(&writer);
        for (size_t i = 0; i < pages.size(); ++i) {
            if (i) writer.newPage();
            if (!pages[i].empty())
                PaintPuzzle(painter, writer.pageLayout().paintRectPixels(96), pages[i]);
        }
        return path;
    }
    std::string Png(const std::string& name, const std::string& line) {
        QImage image(600, 600, QImage::Format_RGB32);
        image.fill(Qt::white);
        if (!line.empty()) {
            QPainter painter(&image);
            PaintPuzzle(painter, QRectF(20, 20, 560, 560), line);
        }
        image.save(QString::fromStdString(Path(name)), "PNG");
        return Path(name);
    }

    TScratchDir Dir{"ravelo-readimage"};
};

TEST_F(AnalyseReadImage, WhatGivesNoPuzzleIsReportedWithTheReason) {
    WriteFile(Path("notes.txt"), "not a picture\n");
    const std::string blank = Png("blank.png", "");
    const std::string pdf = Pdf("one.pdf", {""});
    const TToolResult none = RunTool(AnalyseTool, {"--read-image", blank, pdf});
    EXPECT_EQ(1, none.Status) << "no grid: the pictures themselves were read";
    EXPECT_EQ("", none.Out);
    const std::vector<std::string> reasons = Lines(none.Err);
    ASSERT_EQ(2u, reasons.size()) << none.Err;
    EXPECT_EQ(0u, reasons[0].find("ravelo-analyse: " + blank + ": no puzzle read: "));
    EXPECT_EQ(0u, reasons[1].find("ravelo-analyse: " + pdf + ": no puzzle read: "));

    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{Path("notes.txt")}, "neither a picture nor a PDF file"},
        {{Path("missing.png")}, "cannot read it: "},
        {{"--page", "3", pdf}, "no page 3 (the PDF file has 1)"},
    };
    for (const auto& [args, reason] : cases) {
        std::vector<std::string> all{"--read-image"};
        all.insert(all.end(), args.begin(), args.end());
        const TToolResult r = RunTool(AnalyseTool, all);
        EXPECT_EQ(2, r.Status) << reason;
        EXPECT_NE(std::string::npos, r.Err.find(args.back() + ": " + reason)) << r.Err;
    }
}

TEST_F(AnalyseReadImage, BadOptionsAreUsageErrors) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--read-image"}, "--read-image needs a FILE"},
        {{"--read-image", "--count", "x.png"}, "--read-image takes only --page and FILEs"},
        {{"--read-image", "--cross", "x.png"}, "--read-image takes only --page and FILEs"},
        {{"--page", "2", "x.pdf"}, "--page goes with --read-image"},
        {{"--read-image", "--page", "0", "x.pdf"}, "--page takes a page number"},
        {{"--read-image", "--page"}, "--page needs a value"},
    };
    for (const auto& [args, message] : cases) {
        const TToolResult r = RunTool(AnalyseTool, args);
        EXPECT_EQ(2, r.Status) << message;
        EXPECT_NE(std::string::npos, r.Err.find(message)) << r.Err;
    }
    EXPECT_NE(std::string::npos, RunTool(AnalyseTool, {"--help"}).Out.find("--read-image"));
}

// Needs the real reader: fails until it reads the program's own board.
TEST_F(AnalyseReadImage, PrintsThePuzzleOfEachFileAndOfTheAskedPage) {
    const std::string first = CorpusLine("easy.txt", 0), second = CorpusLine("hard.txt", 1);
    const std::string png = Png("puzzle.png", first);
    const std::string pdf = Pdf("book.pdf", {"", first, second});
    const TToolResult r = RunTool(AnalyseTool, {"--read-image", png, pdf});
    EXPECT_EQ(0, r.Status) << r.Err;
    EXPECT_EQ(std::vector<std::string>({first, first}), Lines(r.Out))
        << "the PDF file's first page with a grid";
    const TToolResult page = RunTool(AnalyseTool, {"--read-image", "--page", "3", pdf});
    EXPECT_EQ(0, page.Status) << page.Err;
    EXPECT_EQ(second + "\n", page.Out);
    const TToolResult blankPage = RunTool(AnalyseTool, {"--read-image", "--page", "1", pdf});
    EXPECT_EQ(1, blankPage.Status) << "only the asked page is looked at";
}

} // namespace
} // namespace ravelo
