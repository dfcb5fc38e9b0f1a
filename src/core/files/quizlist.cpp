#include "files/quizlist.h"

#include "files/atomicfile.h"
#include "files/commafile.h"
#include "files/sjis.h"

#include <algorithm>

namespace ravelo {
namespace {

bool KeyLess(const TDataInfo& a, const TDataInfo& b) {
    return static_cast<uint32_t>(a.Key) < static_cast<uint32_t>(b.Key);
}

bool IsBlankLine(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

bool IsCellWord(uint16_t v) {
    if ((v & 0x3E00) != 0) return false;
    const unsigned digits = v & 0x1FF;
    return (v & 0xC000) == 0 || (digits != 0 && (digits & (digits - 1)) == 0);
}

// The path for a message: the catalogue's names are CP932, so this normally converts.
std::string PathForMessage(const std::string& path) {
    try {
        return Utf8ToSjis(path);
    } catch (const TConversionError&) {
        return path;
    }
}

} // namespace

std::string QuizKeyText(int32_t key) {
    const auto k = static_cast<uint32_t>(key);
    std::string text = std::to_string(k >> 4);
    if ((k & 15) != 0) text += "-" + std::to_string(k & 15);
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
    TCommaFile reader;
    reader.SetLine(text);
    for (uint16_t& cell : cells) {
        const int32_t field = reader.NextInteger();
        auto v = static_cast<uint16_t>(static_cast<uint32_t>(field) & 0xFFFF);
        // Only cell words enter the board: a hand-edited value with stray bits or with an
        // origin but not one digit would break every scan that trusts the word.
        if (!IsCellWord(v) || static_cast<uint32_t>(field) > 0xFFFF)
            throw TConversionError("'" + std::to_string(field) + "'" +
                                   Sjis(" はセルの値ではありません"));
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

    if (result == TReadResult::Ok) {
        TCommaFile reader;
        std::vector<std::string> lines = SplitTextLines(content);
        content.clear();
        Records.reserve(lines.size());
        for (std::string& line : lines) {
            if (IsBlankLine(line) || line.starts_with("Internet:")) continue;
            reader.SetLine(std::move(line));
            TDataInfo record;
            try {
                record.Key = reader.NextInteger();
            } catch (const TConversionError& e) {
                failure = e.what();
                break;
            }
            // The program files quizzes 0 to 999-15 only; another key would give a quiz number
            // that no control can show and that no key arithmetic expects.
            if (record.Key < 0 || record.Key > MaxQuizKey) {
                failure = "'" + std::to_string(record.Key) + "'" +
                          Sjis(" は問題番号のキーではありません");
                break;
            }
            record.Flag = reader.NextBoolean() ? 1 : 0;
            record.Text = DecodeEscapes(reader.NextString());
            record.Data = DecodeEscapes(reader.NextString());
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

    if (!failure.empty())
        Report(Sjis("データが読込めません!") + "\n" + PathForMessage(path) + "\n" + failure);
    Changed = false;
    FLoading = false;
}

void TQuizList::WriteIfChanged() {
    if (Changed) WriteBook();
}

void TQuizList::WriteBook() {
    if (Path.empty()) return;
    SortByKey();
    std::string content;
    size_t size = 0;
    for (const TDataInfo& r : Records) size += r.Text.size() + r.Data.size() + 24;
    content.reserve(size + size / 8);
    for (const TDataInfo& r : Records) {
        content += FormatRecord({r.Key, r.Flag != 0, r.Text, r.Data});
        content += "\r\n";
    }
    std::string error;
    if (!WriteFileAtomically(Path, content, error))
        Report(Sjis("データが書込めません!") + "\n" + error);
    Changed = false;
}

void TQuizList::ReleaseBook() {
    Records.clear();
    Path.clear();
    Changed = false;
}

} // namespace ravelo
