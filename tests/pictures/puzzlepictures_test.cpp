// The picture reader over a few hundred realistic pictures of puzzles whose digits are known:
// nearly all must read exactly, and almost none may read wrongly without saying so.
#include "pictureset.h"
#include "scratchdir.h"

#include <QElapsedTimer>
#include <QImage>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <map>

namespace ravelo {
namespace {

struct TPictureSet {
    std::vector<TPicture> Pictures;
    std::vector<std::string> Missing; // sources left out, and why
    std::map<std::string, int> BasesPerKind;
    double Seconds = 0;
};

// Pictures with the bytes their file would hold, written to RAVELO_PICTURE_CORPUS_OUT when
// that is set, for tuning the reader on them outside the test.
void WriteCorpus(const TPictureSet& set, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::ofstream truth(folder / "truth.txt");
    std::map<std::string, int> perKind;
    for (const TPicture& p : set.Pictures) {
        std::ofstream(folder / p.File, std::ios::binary).write(p.Bytes.constData(), p.Bytes.size());
        truth << p.File << '\t' << p.Truth << '\n';
        ++perKind[p.Kind];
    }
    std::ofstream readme(folder / "README");
    readme << "Puzzle pictures made by tests/pictures (ravelo_picture_tests), "
           << set.Pictures.size()
           << " in all.\ntruth.txt: file<TAB>81 characters in board order, '.' for an open cell "
              "(small candidates in a cell count as open).\nEach base render comes as it is "
              "(orig), JPEG 95/75/50 (q*), scaled to cells of 20-120 px (c*) and inside a "
              "window-like canvas (win*).\n\nKinds (pictures, base renders):\n";
    for (const auto& [kind, count] : perKind)
        readme << "  " << kind << ": " << count << " (" << set.BasesPerKind.at(kind) << ")\n";
    for (const std::string& why : set.Missing) readme << "Left out: " << why << "\n";
}

const TPictureSet& PictureSet() {
    static const TPictureSet set = [] {
        TPictureSet s;
        QElapsedTimer clock;
        clock.start();
        TScratchDir scratch("ravelo-pictures");
        std::vector<TBasePicture> bases;
        for (auto add : {AddRaveloPictures, AddBrowserPictures, AddOtherProgramPictures}) {
            const std::string why = add(bases, scratch.Path().string());
            if (!why.empty()) s.Missing.push_back(why);
        }
        for (size_t i = 0; i < bases.size(); ++i) {
            ++s.BasesPerKind[bases[i].Kind];
            for (TPicture& p : Variants(bases[i], static_cast<int>(i)))
                s.Pictures.push_back(std::move(p));
        }
        s.Seconds = clock.elapsed() / 1000.0;
        if (const char* out = std::getenv("RAVELO_PICTURE_CORPUS_OUT"); out && *out)
            WriteCorpus(s, out);
        return s;
    }();
    return set;
}

std::string DigitsText(const TPictureRead& read) {
    std::string text;
    for (const uint8_t d : read.Digits) text += d >= 1 && d <= 9 ? char('0' + d) : '.';
    return text;
}

TEST(PuzzlePictures, TheSetIsLargeAndComesFromEverySource) {
    const TPictureSet& set = PictureSet();
    std::printf("%zu pictures made in %.1f s\n", set.Pictures.size(), set.Seconds);
    for (const auto& [kind, bases] : set.BasesPerKind)
        std::printf("  %-14s %3d base renders\n", kind.c_str(), bases);
    for (const std::string& why : set.Missing) std::printf("  left out: %s\n", why.c_str());
    EXPECT_GE(set.Pictures.size(), 300u);
    for (const char* kind : {"ravelo-png", "ravelo-pdf", "browser"})
        EXPECT_TRUE(set.BasesPerKind.count(kind)) << "no pictures of kind " << kind;
    for (const TPicture& p : set.Pictures) {
        ASSERT_EQ(p.Truth.size(), 81u) << p.File;
        ASSERT_FALSE(QImage::fromData(p.Bytes).isNull()) << p.File;
    }
}

TEST(PuzzlePictures, NearlyAllReadExactlyAndAlmostNoneWronglyWithoutAMessage) {
    const TPictureSet& set = PictureSet();
    struct TCount {
        int All = 0, Exact = 0, Wrong = 0;
    };
    std::map<std::string, TCount> perKind;
    TCount total;
    std::string failures;
    QElapsedTimer clock;
    clock.start();
    for (const TPicture& p : set.Pictures) {
        const TPictureRead read = ReadPuzzlePicture(ToGray(QImage::fromData(p.Bytes)));
        const std::string digits = DigitsText(read);
        const bool exact = read.Found && digits == p.Truth;
        const bool wrong = read.Found && digits != p.Truth;
        for (TCount* c : {&perKind[p.Kind], &total}) {
            ++c->All;
            c->Exact += exact;
            c->Wrong += wrong;
        }
        if (!exact)
            failures += p.File + (wrong ? "  WRONG\n" : "  not read: " + read.Error + "\n") +
                        "    read     " + (read.Found ? digits : "-") + "\n    expected " +
                        p.Truth + "\n";
    }
    std::printf("%s", failures.c_str());
    for (const auto& [kind, c] : perKind)
        std::printf("%-14s %4d pictures  %6.2f %% exact  %6.2f %% wrong without a message\n",
                    kind.c_str(), c.All, 100.0 * c.Exact / c.All, 100.0 * c.Wrong / c.All);
    std::printf("all            %4d pictures  %6.2f %% exact  %6.2f %% wrong without a message"
                "  (read in %.1f s)\n",
                total.All, 100.0 * total.Exact / total.All, 100.0 * total.Wrong / total.All,
                clock.elapsed() / 1000.0);
    ASSERT_GT(total.All, 0);
    EXPECT_GE(1000 * total.Exact, 995 * total.All) << "fewer than 99.5 % read exactly";
    EXPECT_LE(1000 * total.Wrong, total.All) << "more than 0.1 % read wrongly without a message";
}

} // namespace
} // namespace ravelo
