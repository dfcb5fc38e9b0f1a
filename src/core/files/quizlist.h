#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/atomicfile.h"
#include "files/datainfo.h"
#include "files/messages.h"

namespace ravelo {

// A quiz key holds the quiz number above four bits of sub number. Shifted as unsigned, so
// that the number -1 of "no quiz chosen" gives the same key as it always did.
constexpr int32_t QuizKeyOf(int32_t number, int32_t sub) {
    return static_cast<int32_t>(static_cast<uint32_t>(number) << 4 | static_cast<uint32_t>(sub));
}
constexpr int32_t QuizNumberOf(int32_t key) {
    return static_cast<int32_t>(static_cast<uint32_t>(key) >> 4);
}
constexpr int32_t SubNumberOf(int32_t key) {
    return key & 0xF;
}

// Quiz keys run from quiz 0 sub 0 to quiz 999 sub 15.
constexpr int32_t MaxQuizNumber = 999;
constexpr int32_t MaxSubNumber = 15;
constexpr int32_t MaxQuizKey = QuizKeyOf(MaxQuizNumber, MaxSubNumber);

// The quiz list text of a key: "12" for sub number 0, else "12-3".
std::string QuizKeyText(int32_t key);

// One record line of a quiz book: key, cross flag, cell text and names text, the two texts
// unescaped; whatever follows is ignored. A key that is no number throws TNotIntegerError, one
// beyond 32 bits TNumberRangeError.
TDataInfo ReadQuizLine(std::string_view line);

// The cell text of a quiz: each of the 81 cell words followed by ",", open cells as 0.
std::string CellsToText(std::span<const uint16_t, 81> cells);

// Reads a cell text into cells, in board order: an open value with exactly one candidate
// becomes a given digit, missing values are open (0). A value that is no number, or no cell
// word (bits 9–13 set, or an origin without exactly one digit), throws a TConversionError
// with a CP932 message; the cells before it are set by then.
void TextToCells(const std::string& text, std::span<uint16_t, 81> cells);

// The quizzes of the open quiz book, sorted by key, with the book's path and changed flag.
// Reads the whole file when a book is opened and rewrites it whole when it has changed.
// Owns its records; reports read and write failures through the message sink.
class TQuizList {
public:
    TQuizList() = default;
    virtual ~TQuizList() = default;
    TQuizList(const TQuizList&) = delete;
    TQuizList& operator=(const TQuizList&) = delete;

    int Count() const { return static_cast<int>(Records.size()); }
    // A copy of the record at index, 0 <= index < Count().
    TDataInfo GetRecord(int index) const { return Records[static_cast<size_t>(index)]; }
    // Adds the quiz or replaces the one with the same key. Returns the index of the replaced
    // record, or for a new one the index it was appended at before the list was sorted.
    int StoreRecord(const TDataInfo& record);
    bool RemoveRecord(int index);
    void Clear();
    void SortByKey();

    // Writes the open book if it changed, then reads the book at path (UTF-8). A missing file
    // is an empty book. A failure stops the reading with a message; what was read stays.
    void OpenBook(const std::string& path);
    void WriteIfChanged();
    // Writes every record to Path through a temporary file: a failed save reports its
    // message and leaves the previous file as it was. Changed is cleared either way. A file
    // that someone else changed since it was read or written here is first kept beside it
    // (".changed-<date>-<time>"), and the user told where.
    void WriteBook();
    // Why the last WriteBook failed (CP932); empty after one that succeeded.
    const std::string& WriteError() const { return FWriteError; }
    // Writes every record, as WriteBook would, to a new file in folder (made if missing) named
    // after the book's file and the time: "<book>-<date>-<time>.npm", for quizzes that cannot
    // go to their own file. No file is replaced. copyPath receives the copy's path; false with
    // the reason in error.
    bool WriteRecoveryCopy(const std::string& folder, std::string& copyPath, std::string& error);
    // Forgets the book without writing it.
    void ReleaseBook();

    bool Loading() const { return FLoading; }
    // True while the book at Path was read only in part (damage stopped the reading or lines
    // were skipped): its first save keeps the original beside it before replacing it.
    bool ReadInPart() const { return !FPartialPath.empty() && FPartialPath == Path; }

    std::string Path; // the open book's file (UTF-8), empty when none
    bool Changed = false;
    TMessageSink* MessageSink = nullptr; // not owned; no messages when null

private:
    void Report(const std::string& text) const;
    bool KeepOriginal();
    bool KeepChangedOnDisk();
    // The book's file content; throws TUnwritableField for a record no file can carry.
    std::string BookText();
    std::vector<TDataInfo> Records;
    TFileVersion FVersion; // the file at FVersionPath as last read or written here
    std::string FVersionPath;
    bool FLoading = false;
    std::string FPartialPath;
    std::string FWriteError;
};

} // namespace ravelo
