#include "files/quizlist.h"

#include "files/atomicfile.h"
#include "files/commafile.h"
#include "files/integertext.h"
#include "files/sjis.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace ravelo {
namespace {

bool KeyLess(const TDataInfo& a, const TDataInfo& b) {
    return static_cast<uint32_t>(a.Key) < static_cast<uint32_t>(b.Key);
}

bool IsBlankLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

bool IsCellWord(uint16_t v) {
    if ((v & 0x3E00) != 0) return false;
    const unsigned digits = v & 0x1FF;
    return (v & 0xC000) == 0 || (digits != 0 && (digits & (digits - 1)) == 0);
}

std::string NotAKeyMessage(const std::string& key) {
    return "'" + QuoteForMessage(key) + "'" + Sjis(" は問題番号のキーではありません");
}

std::string NulMessage(int lineNumber) {
    return std::to_string(lineNumber) + Sjis(" 行目に NUL 文字があります");
}

// Reads the fields of the common book lines (ASCII, quotes only around whole fields) without
// the per-byte work of TCommaFile, giving exactly what TCommaFile would. Any field outside
// that shape makes the caller read the line with TCommaFile instead.
class TPlainFields {
public:
    explicit TPlainFields(std::string_view line) : Line(line) {}

    bool Bare(std::string_view& out) {
        SkipBlanks();
        if (Pos < Line.size() && Line[Pos] == '"') return false;
        size_t end = Line.find(',', Pos);
        if (end == std::string_view::npos) end = Line.size();
        out = Line.substr(Pos, end - Pos);
        if (!IsAscii(out)) return false;
        Pos = end < Line.size() ? end + 1 : end;
        return true;
    }

    bool Field(std::string_view& out) {
        SkipBlanks();
        if (Pos >= Line.size() || Line[Pos] != '"') return Bare(out);
        const size_t close = Line.find('"', Pos + 1);
        if (close == std::string_view::npos) return false;
        if (close + 1 < Line.size() && Line[close + 1] != ',') return false; // "" or more text
        out = Line.substr(Pos + 1, close - Pos - 1);
        if (!IsAscii(out)) return false;
        Pos = close + 1 < Line.size() ? close + 2 : close + 1;
        return true;
    }

    bool Key(int32_t& key) {
        std::string_view number;
        return Bare(number) && ParseInt32(number, key) == TIntegerText::Ok;
    }

private:
    static bool IsAscii(std::string_view s) {
        unsigned char any = 0;
        for (const char c : s) any |= static_cast<unsigned char>(c);
        return any < 0x80;
    }
    void SkipBlanks() {
        while (Pos < Line.size() &&
               (Line[Pos] == ' ' || Line[Pos] == '\t' || Line[Pos] == '\n' || Line[Pos] == '\r'))
            ++Pos;
    }

    std::string_view Line;
    size_t Pos = 0;
};

std::string Unescaped(std::string_view field) {
    // Without a backslash there is nothing to undo.
    return field.find('\\') == std::string_view::npos ? std::string(field) : DecodeEscapes(field);
}

// FormatRecord's text of a string field. Fields with nothing to escape (the cell text, most
// names texts) are copied whole instead of byte by byte.
void AppendField(std::string& out, const std::string& text) {
    // 1: a byte EncodeField changes (or a possible lead byte); 2: a byte that asks for quotes.
    static const auto kinds = [] {
        std::array<unsigned char, 256> k{};
        for (const unsigned char c : {'\t', '\n', '\\', '\r', '"'}) k[c] = 1;
        for (size_t c = 0x80; c < 256; ++c) k[c] = 1;
        k[' '] = k[','] = 2;
        return k;
    }();
    unsigned char found = 0;
    for (const char c : text) found |= kinds[static_cast<unsigned char>(c)];
    if (found & 1) {
        out += FormatRecord({text});
        return;
    }
    const bool quote = (found & 2) != 0;
    if (quote) out += '"';
    out += text;
    out += quote ? "\"," : ",";
}

} // namespace

TDataInfo ReadQuizLine(std::string_view line) {
    TDataInfo r;
    TPlainFields plain(line);
    std::string_view flag, text, data;
    if (plain.Key(r.Key) && plain.Bare(flag) && plain.Field(text) && plain.Field(data)) {
        r.Flag = flag == "1" ? 1 : 0;
        r.Text = Unescaped(text);
        r.Data = Unescaped(data);
        return r;
    }
    TCommaFile reader;
    reader.SetLine(std::string(line));
    r.Key = reader.NextInteger();
    r.Flag = reader.NextBoolean() ? 1 : 0;
    r.Text = DecodeEscapes(reader.NextString());
    r.Data = DecodeEscapes(reader.NextString());
    return r;
}

std::string QuizKeyText(int32_t key) {
    std::string text = std::to_string(QuizNumberOf(key));
    if (SubNumberOf(key) != 0) {
        text += '-';
        text += std::to_string(SubNumberOf(key));
    }
    return text;
}

std::string CellsToText(std::span<const uint16_t, 81> cells) {
    std::string text;
    text.reserve(81 * 6);
    for (const uint16_t w : cells) {
        text += std::to_string((w & 0xC000) != 0 ? w : 0);
        text += ',';
    }
    return text;
}

void TextToCells(const std::string& text, std::span<uint16_t, 81> cells) {
    const auto notACell = [](const std::string& field) {
        return TConversionError("'" + QuoteForMessage(field) + "'" +
                                Sjis(" はセルの値ではありません"));
    };
    TCommaFile reader;
    reader.SetLine(text);
    for (uint16_t& cell : cells) {
        int32_t field = 0;
        try {
            field = reader.NextInteger();
        } catch (const TNumberRangeError& e) {
            throw notACell(e.Field());
        }
        auto v = static_cast<uint16_t>(static_cast<uint32_t>(field) & 0xFFFF);
        // Only cell words enter the board: a hand-edited value with stray bits or with an
        // origin but not one digit would break every scan that trusts the word.
        if (!IsCellWord(v) || static_cast<uint32_t>(field) > 0xFFFF)
            throw notACell(std::to_string(field));
        const unsigned digits = v & 0x1FF;
        if ((v & 0xC000) == 0 && digits != 0 && (digits & (digits - 1)) == 0) v |= 0x8000;
        cell = v;
    }
}

int TQuizList::StoreRecord(const TDataInfo& record) {
    Changed = true;
    // Outside OpenBook the records are sorted and unique, so the key's place is found by
    // halving instead of the linear search a list of 16,000 quizzes would make slow.
    const auto at = std::lower_bound(Records.begin(), Records.end(), record, KeyLess);
    if (at != Records.end() && at->Key == record.Key) {
        *at = record;
        return static_cast<int>(at - Records.begin());
    }
    const int appended = Count();
    Records.insert(at, record);
    return appended;
}

bool TQuizList::RemoveRecord(int index) {
    Changed = true;
    if (index >= 0 && index < Count()) Records.erase(Records.begin() + index);
    return true;
}

void TQuizList::Clear() {
    Records.clear();
    Changed = true;
}

void TQuizList::SortByKey() {
    if (std::is_sorted(Records.begin(), Records.end(), KeyLess)) return;
    std::stable_sort(Records.begin(), Records.end(), KeyLess);
}

void TQuizList::Report(const std::string& text) const {
    if (MessageSink) MessageSink->ShowMessage(TMessageKind::Plain, text);
}

void TQuizList::OpenBook(const std::string& path) {
    WriteIfChanged();
    Clear();
    Path = path;
    FLoading = true;

    std::string content, error;
    const TReadResult result = ReadWholeFile(path, content, error);
    std::string failure;
    if (result == TReadResult::Failed) failure = error;
    FVersion = result == TReadResult::Ok        ? TFileVersion::Of(content)
               : result == TReadResult::Missing ? TFileVersion::None()
                                                : TFileVersion{};
    FVersionPath = path;

    std::string firstBadKey;
    int badKeys = 0;
    if (result == TReadResult::Ok) {
        const std::string_view text(content);
        int lineNumber = 0;
        for (size_t pos = 0; pos < text.size();) {
            // CR LF, a lone CR and a lone LF each end a line.
            const char* start = text.data() + pos;
            const size_t left = text.size() - pos;
            const auto* lf = static_cast<const char*>(std::memchr(start, '\n', left));
            const size_t span = lf ? static_cast<size_t>(lf - start) : left;
            const auto* cr = static_cast<const char*>(std::memchr(start, '\r', span));
            const size_t length = cr ? static_cast<size_t>(cr - start) : span;
            const std::string_view line = text.substr(pos, length);
            pos += length + 1;
            if (cr && pos < text.size() && text[pos] == '\n') ++pos;
            ++lineNumber;

            // A NUL is no text: the file is damaged here, like a key that is no number.
            if (line.find('\0') != std::string_view::npos) {
                failure = NulMessage(lineNumber);
                break;
            }
            if (IsBlankLine(line) || line.starts_with("Internet:")) continue;
            TDataInfo record;
            try {
                record = ReadQuizLine(line);
            } catch (const TNumberRangeError& e) {
                // Past 32 bits it is no key either, rather than one wrapped onto a real quiz.
                if (badKeys++ == 0) firstBadKey = e.Field();
                continue;
            } catch (const TConversionError& e) {
                failure = e.what();
                break;
            }
            // The program files quizzes 0 to 999-15 only; another key would give a quiz number
            // that no control can show and that no key arithmetic expects.
            // Such a line is skipped; the quizzes behind it are read all the same.
            if (record.Key < 0 || record.Key > MaxQuizKey) {
                if (badKeys++ == 0) firstBadKey = std::to_string(record.Key);
                continue;
            }
            Records.push_back(std::move(record));
        }
    }
    // One sort at the end; of equal keys the later line wins.
    SortByKey();
    auto last = Records.end();
    if (!Records.empty()) {
        auto out = Records.begin();
        for (auto it = Records.begin(); it != Records.end(); ++it) {
            auto next = it + 1;
            if (next != Records.end() && next->Key == it->Key) continue;
            if (out != it) *out = std::move(*it);
            ++out;
        }
        last = out;
    }
    Records.erase(last, Records.end());

    const std::string& headline = Sjis("データが読込めません!");
    if (badKeys > 0) {
        std::string skipped = NotAKeyMessage(firstBadKey);
        if (badKeys > 1) skipped += Sjis("（ほか ") + std::to_string(badKeys - 1) + Sjis(" 行）");
        Report(FileMessage(headline, path, skipped));
    }
    if (!failure.empty()) Report(FileMessage(headline, path, failure));
    FPartialPath = result == TReadResult::Ok && (badKeys > 0 || !failure.empty()) ? path : "";
    Changed = false;
    FLoading = false;
}

void TQuizList::WriteIfChanged() {
    if (Changed) WriteBook();
}

std::string TQuizList::BookText() {
    SortByKey();
    std::string content;
    size_t size = 0;
    for (const TDataInfo& r : Records) size += r.Text.size() + r.Data.size() + 24;
    content.reserve(size + size / 8);
    for (const TDataInfo& r : Records) {
        content += FormatRecord({r.Key, r.Flag != 0});
        AppendField(content, r.Text);
        AppendField(content, r.Data);
        content += "\r\n";
    }
    return content;
}

void TQuizList::WriteBook() {
    if (Path.empty()) return;
    Changed = false;
    FWriteError.clear();
    std::string content;
    try {
        content = BookText();
    } catch (const TUnwritableField& e) {
        FWriteError = e.what();
        Report(FileMessage(Sjis("データが書込めません!"), Path, FWriteError));
        return;
    }
    if (!KeepChangedOnDisk()) return;
    if (ReadInPart() && !KeepOriginal()) return;
    if (!WriteFileAtomically(Path, content, FWriteError)) {
        Report(FileMessage(Sjis("データが書込めません!"), Path, FWriteError));
        return;
    }
    FVersion = TFileVersion::Of(content);
    FVersionPath = Path;
}

bool TQuizList::KeepChangedOnDisk() {
    std::string theirs, backup;
    // A path set by hand (a renamed book) has no version of its own to compare with.
    if (FVersionPath != Path || !ChangedOnDisk(Path, FVersion, theirs)) return true;
    if (!KeepBeside(Path, theirs, "changed", backup, FWriteError)) {
        // Without the copy, replacing the file would lose the other program's quizzes.
        Report(FileMessage(Sjis("データが書込めません!"), Path, FWriteError));
        return false;
    }
    if (MessageSink)
        MessageSink->ShowMessage(
            TMessageKind::Warning,
            Sjis("問題集のファイルは読込んだ後でほかのプログラムに変更されていました。\n"
                 "変更されたファイルを次の名前で残し、この問題集を書込みます。\n") +
                PathForMessage(backup));
    // What was read in part is no longer on disk to be kept.
    FPartialPath.clear();
    return true;
}

bool TQuizList::KeepOriginal() {
    std::string backup;
    if (!KeepDamagedOriginal(Path, backup, FWriteError)) {
        // Without the copy, replacing the file would lose what could not be read.
        if (::access(Path.c_str(), F_OK) == 0) {
            Report(FileMessage(Sjis("データが書込めません!"), Path, FWriteError));
            return false;
        }
        FWriteError.clear();
    } else {
        Report(FileMessage(Sjis("読込めなかった部分を含む元のファイルを次の名前で残しました。"),
                           backup, ""));
    }
    FPartialPath.clear();
    return true;
}

bool TQuizList::WriteRecoveryCopy(const std::string& folder, std::string& copyPath,
                                  std::string& error) {
    std::string content;
    try {
        content = BookText();
    } catch (const TUnwritableField& e) {
        error = e.what();
        return false;
    }
    return WriteStampedCopyOf(folder, Path, ".npm", "quizbook", content, copyPath, error);
}

void TQuizList::ReleaseBook() {
    FPartialPath.clear();
    FVersion = {};
    FVersionPath.clear();
    Records.clear();
    Path.clear();
    Changed = false;
}

} // namespace ravelo
