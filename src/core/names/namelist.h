#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ravelo {

// The five roles a named cell can play (TNameRec::Attr). The naming dialog's radio index is
// the attribute minus one; the numbers are those of the names text.
enum class TNameAttr : int32_t {
    None = -1,      // an unnamed cell
    Block = 0,      // names a whole 3×3 block; drawn only
    CopySource = 1, // its value is copied out when the quiz is solved
    PasteDest = 2,  // receives the copied value of the same name
    CopyPaste = 3,  // both of the above
    Answer = 4      // its digit goes into the answer line
};

// Sets of attributes, bit n standing for attribute n.
using TAttrSet = uint32_t;
namespace AttrSet {
constexpr TAttrSet BlockNames = 1;    // {0}
constexpr TAttrSet CopyCapable = 10;  // {1, 3}
constexpr TAttrSet PasteCapable = 12; // {2, 3}
constexpr TAttrSet CellNames = 14;    // {1, 2, 3}
constexpr TAttrSet Answers = 16;      // {4}
constexpr TAttrSet All = 31;          // {0, 1, 2, 3, 4}
} // namespace AttrSet

// True when the attribute is in the set; None is in no set.
constexpr bool InAttrSet(TNameAttr attr, TAttrSet set) {
    const auto bit = static_cast<int32_t>(attr);
    return bit >= 0 && bit <= 7 && ((set >> bit) & 1u) != 0;
}

// Why a name cannot be given to a cell, as the message for the user (CP932), or the empty
// text when it can: the names text could not carry it (one of "@=#:", a comma, a double
// quote, a blank or a control character), or it is no Shift-JIS text.
std::string NameProblem(const std::string& name);

// One named cell (Attr 1–4) or named block (Attr 0, Row 0, Col = block number 0–8).
struct TNameRec {
    int32_t Row = 0;
    int32_t Col = 0;
    TNameAttr Attr = TNameAttr::Block;
    std::string Name; // CP932, never empty inside a list
};

// The board's named cells for relay quizzes: the records in name order, their two text forms
// (the names text stored with a quiz, the saved-names text carried from one quiz to the next)
// and the reader of one entry of either form. Owns its records and the saved-names text.
// Rows, columns and block numbers outside 0–8 never enter the list.
class TNameList {
public:
    int Count() const { return static_cast<int>(Records.size()); }
    // 0 <= index < Count().
    const TNameRec& Items(int index) const {
        SortByName();
        return Records[static_cast<size_t>(index)].Rec;
    }

    bool HasAttr(TAttrSet set) const;
    int IndexOfName(const std::string& name, TAttrSet set) const;
    std::string NameAt(int row, int col) const;
    // The cell's attribute; None when it has no name.
    TNameAttr AttrAt(int row, int col) const;
    std::string BlockNameAt(int row, int col) const;

    // A name that NameProblem refuses is not set (the cell keeps what it has).
    void SetCellName(int row, int col, TNameAttr attr, const std::string& name);
    void SetBlockName(int block, const std::string& name);
    // The list is kept in name order; the sort itself waits until the order is looked at, so
    // that loading many entries costs one sort, not one per entry.
    void SortByName() const;

    std::string NamesText() const;
    // Reads one entry ("A@2:7", "B:0:0", ...) and applies it. A row or column field that is
    // not a decimal integer throws the comma reader's conversion error.
    void AddEntry(const std::string& entry);

    void SaveNames(TAttrSet set);
    // Applies every saved entry; the saved text stays.
    void RestoreNames();
    bool HasSavedNames() const { return !SavedNames.empty(); }
    const std::string& SavedNamesText() const { return SavedNames; }

    // Frees all records; the saved names stay.
    void Clear() { Records.clear(); }
    void ClearSaved() { SavedNames.clear(); }

private:
    struct TEntry {
        TNameRec Rec;
        std::wstring SortKey; // collation key of Rec.Name, made when the list is sorted
        bool Collated = false;
        bool KeyMade = false;
    };
    TEntry MakeEntry(int32_t row, int32_t col, TNameAttr attr, const std::string& name);
    void SetName(TEntry& entry, const std::string& name);
    static void MakeKey(TEntry& entry);
    std::string EntriesText(TAttrSet set, const char* separators) const;

    mutable std::vector<TEntry> Records;
    mutable bool FSorted = true;
    std::string SavedNames;
};

} // namespace ravelo
