// The picture reader over a few hundred realistic pictures of puzzles whose digits are known:
// nearly all must read exactly, and almost none may read wrongly without saying so.
#include "board/generator.h"
#include "picturefile.h"
#include "pictureset.h"
#include "scratchdir.h"

#include <QElapsedTimer>
#include <QImage>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <map>
#include <set>

namespace ravelo {
namespace {

struct TPictureSet {
    std::vector<TBasePicture> Bases;
    std::vector<std::string> Missing; // sources left out, and why
    std::vector<double> Steps;        // seconds after each source's renders
    std::map<std::string, int> BasesPerKind;

    size_t Size() const { return Bases.size() * kVariantsPerBase; }
    void ForEach(const std::function<void(const TPicture&)>& use) const {
        for (size_t i = 0; i < Bases.size(); ++i)
            for (int v = 0; v < kVariantsPerBase; ++v)
                use(Variant(Bases[i], static_cast<int>(i), v));
    }
};

// The pictures as files, for tuning the reader on them outside the test.
void WriteCorpus(const TPictureSet& set, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::ofstream truth(folder / "truth.txt");
    set.ForEach([&](const TPicture& p) {
        const QByteArray bytes = p.FileBytes();
        std::ofstream(folder / p.File, std::ios::binary).write(bytes.constData(), bytes.size());
        truth << p.File << '\t' << p.Truth << '\n';
    });
    std::ofstream readme(folder / "README");
    readme << "Puzzle pictures made by tests/pictures (ravelo_picture_tests), " << set.Size()
           << " in all.\ntruth.txt: file<TAB>81 characters in board order, '.' for an open cell "
              "(small candidates in a cell count as open).\nEach base render comes as it is "
              "(orig), JPEG 95/75/50 (q*), scaled to cells of 20-120 px (c*) and inside a "
              "window-like canvas (win*).\n\nKinds (base renders, "
           << kVariantsPerBase << " pictures each):\n";
    for (const auto& [kind, count] : set.BasesPerKind)
        readme << "  " << kind << ": " << count << "\n";
    for (const std::string& why : set.Missing) readme << "Left out: " << why << "\n";
}

const TPictureSet& PictureSet() {
    static const TPictureSet set = [] {
        TPictureSet s;
        QElapsedTimer clock;
        clock.start();
        TScratchDir scratch("ravelo-pictures");
        for (auto add : {AddRaveloPictures, AddBrowserPictures, AddOtherProgramPictures}) {
            const std::string why = add(s.Bases, scratch.Path().string());
            if (!why.empty()) s.Missing.push_back(why);
            s.Steps.push_back(clock.elapsed() / 1000.0);
        }
        for (const TBasePicture& base : s.Bases) ++s.BasesPerKind[base.Kind];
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
    std::printf("%zu pictures from %zu renders (renders done after", set.Size(), set.Bases.size());
    for (const double t : set.Steps) std::printf(" %.1f", t);
    std::printf(" s)\n");
    for (const auto& [kind, bases] : set.BasesPerKind)
        std::printf("  %-14s %3d base renders\n", kind.c_str(), bases);
    for (const std::string& why : set.Missing) std::printf("  left out: %s\n", why.c_str());
    EXPECT_GE(set.Size(), 300u);
    for (const char* kind : {"ravelo-png", "ravelo-pdf", "browser"})
        EXPECT_TRUE(set.BasesPerKind.count(kind)) << "no pictures of kind " << kind;
    for (const TSamplePuzzle& puzzle : SamplePuzzles()) {
        std::array<uint8_t, 81> digits{};
        for (size_t i = 0; i < 81; ++i)
            digits[i] = puzzle.Line[i] >= '1' && puzzle.Line[i] <= '9' ? puzzle.Line[i] - '0' : 0;
        EXPECT_EQ(RatePuzzle(digits, puzzle.Cross).Solutions, TSolutionCount::One) << puzzle.Line;
    }
    std::set<std::string> names;
    for (const TBasePicture& base : set.Bases) {
        EXPECT_TRUE(names.insert(base.Name).second) << "two renders named " << base.Name;
        EXPECT_EQ(base.Truth.size(), 81u) << base.Name;
        EXPECT_FALSE(base.Image.isNull()) << base.Name;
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
    set.ForEach([&](const TPicture& p) {
        const TPictureRead read = ReadPuzzlePicture(GrayPicture(p.Image));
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
    });
    std::printf("%s", failures.c_str());
    for (const auto& [kind, c] : perKind)
        std::printf("%-14s %4d pictures  %6.2f %% exact  %6.2f %% wrong without a message\n",
                    kind.c_str(), c.All, 100.0 * c.Exact / c.All, 100.0 * c.Wrong / c.All);
    std::printf("all            %4d pictures  %6.2f %% exact  %6.2f %% wrong without a message"
                "  (made and read in %.1f s)\n",
                total.All, 100.0 * total.Exact / total.All, 100.0 * total.Wrong / total.All,
                clock.elapsed() / 1000.0);
    ASSERT_GT(total.All, 0);
    // The aims. Handwriting at 20 px cells is all that is refused today (99.8 %).
    EXPECT_GE(1000 * total.Exact, 995 * total.All) << "fewer than 99.5 % read exactly";
    EXPECT_LE(1000 * total.Wrong, total.All) << "more than 0.1 % read wrongly without a message";
}

} // namespace
} // namespace ravelo
