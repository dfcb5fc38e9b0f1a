#include "names/namelist.h"

#include "files/commafile.h"
#include "files/integertext.h"
#include "files/sjis.h"
#include "files/stringcsv.h"

#include <algorithm>
#include <cwchar>

namespace ravelo {
namespace {

constexpr char ReadSeparators[] = "@=#:";  // attribute 1–4 in the names text
constexpr char SavedSeparators[] = "=@#:"; // copy and paste exchanged for the saved names

bool OnBoard(int32_t v) {
    return v >= 0 && v <= 8;
}

int BlockOf(int row, int col) {
    return (row / 3) * 3 + col / 3;
}

// Byte offset of the first character c in the CP932 text, stepping over trail bytes (0x40,
// the "@", is a trail byte of many characters); npos when there is none.
size_t FindChar(const std::string& text, char c) {
    for (size_t i = 0; i < text.size(); i = NextCharPos(text, i))
        if (text[i] == c) return i;
    return std::string::npos;
}

// A decimal integer with an optional sign; anything else is the reader's conversion error.
// One beyond 32 bits is off the board like any other large value, and -1 stands for it.
int32_t FieldToInt(const std::string& field) {
    int32_t value = 0;
    switch (ParseInt32(field, value)) {
    case TIntegerText::Ok:
        return value;
    case TIntegerText::OutOfRange:
        return -1;
    case TIntegerText::NotANumber:
        break;
    }
    throw TNotIntegerError(field);
}

// UTF-32 of a CP932 name for the collation; false when the bytes are no CP932 text.
bool WideName(const std::string& name, std::wstring& out) {
    std::string utf8;
    try {
        utf8 = SjisToUtf8(name);
    } catch (const TConversionError&) {
        return false;
    }
    out.clear();
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k < len && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(static_cast<wchar_t>(cp));
        i += static_cast<size_t>(len);
    }
    return true;
}

// The structure of CP932 text: single bytes of ASCII or half-width kana, lead bytes with a
// trail byte. Checked by hand, as a book may hold many thousands of entries.
bool IsSjisText(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (IsLeadByte(b)) {
            if (++i == text.size()) return false;
            const auto t = static_cast<unsigned char>(text[i]);
            if (t < 0x40 || t == 0x7F || t > 0xFC) return false;
        } else if (b >= 0x80 && (b < 0xA1 || b > 0xDF)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string NameProblem(const std::string& name) {
    if (!IsSjisText(name)) return Sjis("名前に使えない文字が含まれています！");
    for (size_t i = 0; i < name.size(); i = NextCharPos(name, i)) {
        const auto b = static_cast<unsigned char>(name[i]);
        if (b > 32 && b != 0x7F &&
            std::string_view("@=#:,\"").find(name[i]) == std::string_view::npos)
            continue;
        std::string shown;
        if (b == ' ')
            shown = Sjis("空白");
        else if (b <= 32 || b == 0x7F)
            shown = Sjis("制御文字 ") + QuoteForMessage(name.substr(i, 1));
        else
            shown = Sjis("「") + name.substr(i, 1) + Sjis("」");
        return Sjis("名前に ") + shown + Sjis(" は使えません！");
    }
    return {};
}

void TNameList::SetName(TEntry& entry, const std::string& name) {
    entry.Rec.Name = name;
    entry.KeyMade = false;
    FSorted = false;
}

void TNameList::MakeKey(TEntry& entry) {
    entry.KeyMade = true;
    const std::string& name = entry.Rec.Name;
    std::wstring wide;
    entry.Collated = WideName(name, wide);
    entry.SortKey.clear();
    if (!entry.Collated) return;
    // The user's collation (LC_COLLATE), as a key so that sorting converts each name once.
    const size_t need = std::wcsxfrm(nullptr, wide.c_str(), 0);
    entry.SortKey.resize(need + 1);
    std::wcsxfrm(entry.SortKey.data(), wide.c_str(), need + 1);
    entry.SortKey.resize(need);
}

TNameList::TEntry TNameList::MakeEntry(int32_t row, int32_t col, TNameAttr attr,
                                       const std::string& name) {
    TEntry entry;
    entry.Rec.Row = row;
    entry.Rec.Col = col;
    entry.Rec.Attr = attr;
    SetName(entry, name);
    return entry;
}

bool TNameList::HasAttr(TAttrSet set) const {
    return std::any_of(Records.begin(), Records.end(),
                       [set](const TEntry& e) { return InAttrSet(e.Rec.Attr, set); });
}

int TNameList::IndexOfName(const std::string& name, TAttrSet set) const {
    SortByName();
    for (size_t i = 0; i < Records.size(); ++i)
        if (Records[i].Rec.Name == name && InAttrSet(Records[i].Rec.Attr, set))
            return static_cast<int>(i);
    return -1;
}

std::string TNameList::NameAt(int row, int col) const {
    for (const TEntry& e : Records)
        if (e.Rec.Attr != TNameAttr::Block && e.Rec.Row == row && e.Rec.Col == col)
            return e.Rec.Name;
    return {};
}

TNameAttr TNameList::AttrAt(int row, int col) const {
    for (const TEntry& e : Records)
        if (e.Rec.Attr != TNameAttr::Block && e.Rec.Row == row && e.Rec.Col == col)
            return e.Rec.Attr;
    return TNameAttr::None;
}

std::string TNameList::BlockNameAt(int row, int col) const {
    if (!OnBoard(row) || !OnBoard(col)) return {};
    const int block = BlockOf(row, col);
    for (const TEntry& e : Records)
        if (e.Rec.Attr == TNameAttr::Block && e.Rec.Col == block) return e.Rec.Name;
    return {};
}

void TNameList::SetCellName(int row, int col, TNameAttr attr, const std::string& name) {
    if (!OnBoard(row) || !OnBoard(col)) return;
    // Only names that the names text carries back unchanged.
    if (!name.empty() && !NameProblem(name).empty()) return;
    for (size_t i = 0; i < Records.size(); ++i) {
        TEntry& e = Records[i];
        if (e.Rec.Attr == TNameAttr::Block || e.Rec.Row != row || e.Rec.Col != col) continue;
        if (name.empty()) {
            Records.erase(Records.begin() + static_cast<ptrdiff_t>(i));
            return;
        }
        e.Rec.Attr = attr;
        SetName(e, name);
        return;
    }
    if (name.empty()) return;
    Records.push_back(MakeEntry(row, col, attr, name));
}

void TNameList::SetBlockName(int block, const std::string& name) {
    if (!OnBoard(block)) return;
    for (size_t i = 0; i < Records.size(); ++i) {
        TEntry& e = Records[i];
        if (e.Rec.Attr != TNameAttr::Block || e.Rec.Col != block) continue;
        if (name.empty()) {
            Records.erase(Records.begin() + static_cast<ptrdiff_t>(i));
            return;
        }
        SetName(e, name);
        return;
    }
    if (name.empty()) return;
    Records.push_back(MakeEntry(0, block, TNameAttr::Block, name));
}

void TNameList::SortByName() const {
    if (FSorted) return;
    FSorted = true;
    for (TEntry& e : Records)
        if (!e.KeyMade) MakeKey(e);
    // Names that are no CP932 text (a hand-edited file) cannot be collated; they go last, in
    // byte order, so that the order stays a total one.
    std::stable_sort(Records.begin(), Records.end(), [](const TEntry& a, const TEntry& b) {
        if (a.Collated != b.Collated) return a.Collated;
        if (a.Collated) return a.SortKey < b.SortKey;
        return a.Rec.Name < b.Rec.Name;
    });
}

std::string TNameList::EntriesText(TAttrSet set, const char* separators) const {
    SortByName();
    std::string text;
    for (const TEntry& e : Records) {
        const TNameRec& r = e.Rec;
        const auto attr = static_cast<int32_t>(r.Attr);
        if (attr < 1 || attr > 4 || !InAttrSet(r.Attr, set)) continue;
        text += r.Name;
        text += separators[attr - 1];
        text += std::to_string(r.Row);
        text += ':';
        text += std::to_string(r.Col);
        text += ',';
    }
    return text;
}

std::string TNameList::NamesText() const {
    return EntriesText(AttrSet::CellNames | AttrSet::Answers, ReadSeparators);
}

void TNameList::SaveNames(TAttrSet set) {
    SavedNames = EntriesText(set, SavedSeparators);
}

void TNameList::AddEntry(const std::string& entry) {
    TNameAttr attr = TNameAttr::CopyPaste;
    size_t at = std::string::npos;
    for (int k = 0; k < 4 && at == std::string::npos; ++k) {
        at = FindChar(entry, ReadSeparators[k]);
        if (at != std::string::npos) attr = static_cast<TNameAttr>(k + 1);
    }
    std::string text = entry;
    if (at != std::string::npos) text[at] = ',';
    std::replace(text.begin(), text.end(), ':', ',');

    const std::vector<std::string> fields = SplitCommaText(text);
    if (fields.size() == 3) {
        const int32_t col = FieldToInt(fields[2]);
        const int32_t row = FieldToInt(fields[1]);
        // A hand-edited file may name cells off the board: such entries are dropped.
        if (OnBoard(row) && OnBoard(col))
            SetCellName(static_cast<int>(row), static_cast<int>(col), attr, fields[0]);
    }
}

void TNameList::RestoreNames() {
    const std::string saved = SavedNames; // AddEntry must not see it change underneath
    for (const std::string& entry : SplitCommaText(saved)) AddEntry(entry);
}

} // namespace ravelo
