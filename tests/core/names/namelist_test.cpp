#include "names/namelist.h"

#include "files/commafile.h"
#include "files/sjis.h"
#include "files/stringcsv.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace ravelo;

namespace {

using TRow = std::tuple<int, int, int, std::string>; // row, col, attr, name

std::vector<TRow> Rows(const TNameList& list) {
    std::vector<TRow> rows;
    for (int i = 0; i < list.Count(); ++i) {
        const TNameRec& r = list.Items(i);
        rows.emplace_back(r.Row, r.Col, static_cast<int>(r.Attr), r.Name);
    }
    return rows;
}

void AddText(TNameList& list, const std::string& text) {
    for (const std::string& entry : SplitCommaText(text)) list.AddEntry(entry);
}

} // namespace

TEST(NameList, SetCellNameAddsRenamesAndRemovesInNameOrder) {
    TNameList list;
    list.SetCellName(0, 0, static_cast<TNameAttr>(1), "C");
    list.SetCellName(1, 1, static_cast<TNameAttr>(2), "B");
    list.SetCellName(2, 2, static_cast<TNameAttr>(4), "A");
    EXPECT_EQ((std::vector<TRow>{{2, 2, 4, "A"}, {1, 1, 2, "B"}, {0, 0, 1, "C"}}), Rows(list));

    list.SetCellName(0, 0, static_cast<TNameAttr>(3),
                     "0"); // a new name and attribute for the same cell
    EXPECT_EQ((std::vector<TRow>{{0, 0, 3, "0"}, {2, 2, 4, "A"}, {1, 1, 2, "B"}}), Rows(list));

    list.SetCellName(5, 5, static_cast<TNameAttr>(1), ""); // no record there: nothing happens
    list.SetCellName(1, 1, static_cast<TNameAttr>(2), "");
    EXPECT_EQ((std::vector<TRow>{{0, 0, 3, "0"}, {2, 2, 4, "A"}}), Rows(list));
}

TEST(NameList, CellAndBlockNamesAreSeenIndependently) {
    TNameList list;
    list.SetBlockName(4, "X");
    list.SetCellName(4, 4, static_cast<TNameAttr>(4), "A");
    EXPECT_EQ("A", list.NameAt(4, 4));
    EXPECT_EQ(TNameAttr::Answer, list.AttrAt(4, 4));
    EXPECT_EQ("X", list.BlockNameAt(3, 5)); // the centre block
    EXPECT_EQ("", list.NameAt(3, 5));
    EXPECT_EQ(TNameAttr::None, list.AttrAt(3, 5)); // the block record is not a cell record
    EXPECT_EQ("", list.BlockNameAt(0, 0));

    list.SetBlockName(4, "Y");
    list.SetBlockName(8, "Z");
    EXPECT_EQ(3, list.Count());
    EXPECT_EQ("Y", list.BlockNameAt(4, 4));
    list.SetBlockName(4, "");
    EXPECT_EQ("", list.BlockNameAt(4, 4));
    EXPECT_EQ("Z", list.BlockNameAt(8, 8));
}

TEST(NameList, LookupsByNameAndAttributeSet) {
    TNameList list;
    EXPECT_EQ(-1, list.IndexOfName("A", AttrSet::All));
    EXPECT_FALSE(list.HasAttr(AttrSet::All));
    list.SetCellName(0, 0, TNameAttr::CopySource, "A");
    list.SetCellName(0, 1, TNameAttr::PasteDest, "B");
    list.SetBlockName(2, "K");

    EXPECT_EQ(0, list.IndexOfName("A", AttrSet::CopyCapable));
    EXPECT_EQ(-1, list.IndexOfName("a", AttrSet::All)); // byte for byte
    EXPECT_EQ(-1, list.IndexOfName("A", AttrSet::PasteCapable));
    EXPECT_EQ(1, list.IndexOfName("B", AttrSet::PasteCapable));
    EXPECT_EQ(2, list.IndexOfName("K", AttrSet::BlockNames));
    EXPECT_TRUE(list.HasAttr(AttrSet::BlockNames));
    EXPECT_FALSE(list.HasAttr(AttrSet::Answers));
    EXPECT_FALSE(InAttrSet(static_cast<TNameAttr>(8), 0xFFFFFFFFu));
    EXPECT_FALSE(InAttrSet(TNameAttr::None, 0xFFFFFFFFu));
}

TEST(NameList, NamesTextRoundTrip) {
    TNameList list;
    list.SetCellName(2, 7, TNameAttr::CopySource, "A");
    list.SetCellName(0, 0, TNameAttr::Answer, "B");
    EXPECT_EQ("A@2:7,B:0:0,", list.NamesText());

    list.SetCellName(4, 4, TNameAttr::CopyPaste, "C");
    list.SetCellName(8, 1, TNameAttr::PasteDest, Sjis("ア１"));
    list.SetBlockName(3, "Q"); // block names are not stored
    const std::vector<TRow> cells = {
        {2, 7, 1, "A"}, {0, 0, 4, "B"}, {4, 4, 3, "C"}, {8, 1, 2, Sjis("ア１")}};

    TNameList copy;
    AddText(copy, list.NamesText());
    EXPECT_EQ(cells, Rows(copy));

    TNameList blocks;
    blocks.SetBlockName(0, "Q");
    EXPECT_EQ("", blocks.NamesText());
    EXPECT_EQ("", TNameList().NamesText());
}

TEST(NameList, SavedNamesExchangeCopyAndPaste) {
    TNameList list;
    list.SetCellName(2, 7, TNameAttr::CopySource, "A");
    list.SetCellName(4, 4, TNameAttr::CopyPaste, "C");
    list.SetCellName(8, 8, TNameAttr::PasteDest, "D");
    list.SetCellName(0, 0, TNameAttr::Answer, "E");

    list.SaveNames(AttrSet::CopyCapable);
    EXPECT_EQ("A=2:7,C#4:4,", list.SavedNamesText());
    list.Clear(); // the saved names outlive the quiz
    ASSERT_TRUE(list.HasSavedNames());
    list.RestoreNames();
    EXPECT_EQ((std::vector<TRow>{{2, 7, 2, "A"}, {4, 4, 3, "C"}}), Rows(list));
    EXPECT_TRUE(list.HasSavedNames());

    TNameList paste;
    paste.SetCellName(8, 8, TNameAttr::PasteDest, "D");
    paste.SetCellName(2, 7, TNameAttr::Answer, "Z"); // restoring merges into this cell
    paste.SaveNames(AttrSet::PasteCapable);
    EXPECT_EQ("D@8:8,", paste.SavedNamesText());
    paste.RestoreNames();
    EXPECT_EQ((std::vector<TRow>{{8, 8, 1, "D"}, {2, 7, 4, "Z"}}), Rows(paste));

    paste.SaveNames(AttrSet::BlockNames); // nothing matches
    EXPECT_FALSE(paste.HasSavedNames());
    paste.SaveNames(AttrSet::PasteCapable);
    paste.ClearSaved();
    EXPECT_FALSE(paste.HasSavedNames());
}

TEST(NameList, AddEntryReadsEitherForm) {
    // Names whose "@" would be a trail byte (0x83 0x40 is ァ) are read by whole characters.
    const std::string kana = Sjis("ァ");
    struct TCase {
        std::string entry;
        std::vector<TRow> expected;
    };
    const std::vector<TCase> cases = {
        {"A@2:7", {{2, 7, 1, "A"}}},
        {"A=2:7", {{2, 7, 2, "A"}}},
        {"C#4:4", {{4, 4, 3, "C"}}},
        {"B:0:0", {{0, 0, 4, "B"}}},
        {"C 4 4", {{4, 4, 3, "C"}}}, // no separator: copy-and-paste, blanks split
        {"A@+2:07", {{2, 7, 1, "A"}}},
        {kana + "#1:1", {{1, 1, 3, kana}}},
        {"\"A\"@2:7", {{2, 7, 1, "A"}}},
        // ignored: not three fields
        {"", {}},
        {"A@2", {}},
        {"C4:4", {}},
        {"A B@2:7", {}},
        {"A@2:7:1", {}},
        // ignored: off the board
        {"X@9:0", {}},
        {"X@0:9", {}},
        {"X@-1:0", {}},
        {"X@99999999999999999999:0", {}},
    };
    for (const TCase& c : cases) {
        TNameList list;
        list.AddEntry(c.entry);
        EXPECT_EQ(c.expected, Rows(list)) << c.entry;
    }
}

TEST(NameList, AddEntryWithEmptyNameRemovesTheCell) {
    TNameList list;
    list.SetCellName(3, 4, TNameAttr::Answer, "A");
    list.SetCellName(3, 5, TNameAttr::Answer, "B");
    list.AddEntry("@3:4");
    EXPECT_EQ((std::vector<TRow>{{3, 5, 4, "B"}}), Rows(list));
}

TEST(NameList, BadNumberStopsWithTheConversionError) {
    TNameList list;
    try {
        AddText(list, "A@1:1,B@x:y,C@2:2,");
        FAIL() << "no error";
    } catch (const TNotIntegerError& e) {
        EXPECT_EQ("y", e.Field()); // the column is converted first
        EXPECT_EQ("'y'" + Sjis(" は整数ではありません"), e.what());
    }
    EXPECT_EQ((std::vector<TRow>{{1, 1, 1, "A"}}), Rows(list));
    EXPECT_THROW(list.AddEntry("A@:1"), TNotIntegerError); // an empty row field
}

TEST(NameList, NothingOffTheBoardEntersTheList) {
    TNameList list;
    list.SetCellName(9, 0, static_cast<TNameAttr>(1), "A");
    list.SetCellName(0, -1, static_cast<TNameAttr>(1), "A");
    list.SetBlockName(9, "B");
    list.SetBlockName(-1, "B");
    EXPECT_EQ(0, list.Count());
    EXPECT_EQ("", list.BlockNameAt(-1, -1));
}

// Every name the list takes comes back unchanged through the names text; the rest is refused
// where it is entered, with a message naming the character.
TEST(NameList, RefusesNamesTheNamesTextCannotCarry) {
    const struct {
        std::string name, shown; // shown: what the message names, empty for a good name
    } cases[] = {
        {"A", ""},
        {Sjis("ア１"), ""},
        {"\x82\x40", ""}, // a trail byte "@" is part of its character
        {"A@", Sjis("「@」")},
        {"=", Sjis("「=」")},
        {"a#b", Sjis("「#」")},
        {"x:", Sjis("「:」")},
        {"a,b", Sjis("「,」")},
        {"\"q", Sjis("「\"」")},
        {"a b", Sjis("空白")},
        {"a\x1D", Sjis("制御文字 ") + "\\x1D"},
        {"a\x7F", Sjis("制御文字 ") + "\\x7F"},
        {"a\x81", Sjis("名前に使えない文字が含まれています！")},
    };
    for (const auto& c : cases) {
        const std::string problem = NameProblem(c.name);
        TNameList list;
        list.SetCellName(1, 1, TNameAttr::CopySource, "Old");
        list.SetCellName(1, 1, TNameAttr::Answer, c.name);
        if (c.shown.empty()) {
            EXPECT_EQ("", problem) << c.name;
            TNameList copy;
            AddText(copy, list.NamesText());
            EXPECT_EQ((std::vector<TRow>{{1, 1, 4, c.name}}), Rows(copy)) << c.name;
        } else {
            EXPECT_NE(std::string::npos, problem.find(c.shown)) << c.name << " " << problem;
            EXPECT_EQ((std::vector<TRow>{{1, 1, 1, "Old"}}), Rows(list)) << c.name;
        }
    }
}

// An old book's names text that holds such a name still gives every other name.
TEST(NameList, ANameThatCannotComeBackIsSkippedAndTheRestLoads) {
    TNameList list;
    for (const char* entry : {"C@1:1",
                              "\"a\x1D"
                              "b\"@2:2",
                              "\"a b\"=3:3", "D=8:8"})
        list.AddEntry(entry);
    EXPECT_EQ((std::vector<TRow>{{1, 1, 1, "C"}, {8, 8, 2, "D"}}), Rows(list));
}

// Many entries for few cells: the last one of each cell wins, and the order is the name order.
TEST(NameList, ManyEntriesLeaveTheLastOfEachCellInNameOrder) {
    TNameList list;
    for (int i = 0; i < 20000; ++i)
        list.AddEntry(std::string(1, static_cast<char>('Z' - i % 26)) + "@" +
                      std::to_string(i % 3) + ":0");
    EXPECT_EQ(3, list.Count());
    EXPECT_EQ((std::vector<TRow>{{1, 0, 1, "U"}, {0, 0, 1, "V"}, {2, 0, 1, "W"}}), Rows(list));
}
