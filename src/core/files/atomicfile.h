#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ravelo {

// The longest file name, in bytes, that the usual Linux file systems take (NAME_MAX).
constexpr std::size_t MaxFileNameBytes = 255;

// Whole-file reading and writing for the quiz books, the catalogue and the settings.
// Paths are file-system names (UTF-8); contents are the file's bytes (CP932 text).
// Error texts are the reason for the failure (SystemMessage), as CP932 text that can go
// straight to TMessageSink after "データが読込めません!" / "データが書込めません!" and the path.

// Writes content to a temporary file in the same folder, flushes it to disk, and renames it
// over path. On any failure the temporary is removed, the file at path stays exactly as it
// was, error receives the system's message and the result is false. A write past the
// process's file-size limit fails like any other (SIGXFSZ is ignored). Temporaries of the
// same file that an earlier run left behind (a crash) are removed first.
// A new file gets the usual permissions (0666 less the umask); a replaced one keeps its own,
// and a file we may not write is not replaced.
bool WriteFileAtomically(const std::string& path, const std::string& content, std::string& error);

enum class TReadResult { Ok, Missing, Failed };

// Reads the whole file at path into content. Missing: no file of that name (content empty,
// error holds the system's message); Failed: it exists but cannot be read (a folder, no
// permission, an I/O error), or is no regular file (a FIFO or a device is never read, as it
// could block or never end); error holds the message.
TReadResult ReadWholeFile(const std::string& path, std::string& content, std::string& error);

// The reason for errno value err, as CP932 text: in Japanese words for the common ones, else
// the system's message.
std::string SystemMessage(int err);

// Splits a text file's bytes into lines: CR LF, a lone CR and a lone LF each end a line. A
// last line without a line end counts; an empty text has no lines. NUL bytes stay in their
// line: whether they are damage is the reader's call.
std::vector<std::string> SplitTextLines(std::string_view text);

// Keeps a copy of the file at path beside it as "<name>.damaged-<date>-<time>" (a longer
// name is cut to fit), before a file that was read only in part is replaced. On success,
// backup holds the copy's path; on failure, error holds the system's message.
bool KeepDamagedOriginal(const std::string& path, std::string& backup, std::string& error);

// Writes content to a new file in folder (made if missing) named base + "-<date>-<time>"
// (+ "-2" ... when that is taken) + ext, the base cut to fit a file name; no file is replaced.
// path receives the file's path; false with the reason in error.
bool WriteStampedFile(const std::string& folder, std::string base, const std::string& ext,
                      const std::string& content, std::string& path, std::string& error);

// WriteStampedFile for a copy of the file at source, named after it: its file name without ext,
// or fallback when nothing is left.
bool WriteStampedCopyOf(const std::string& folder, const std::string& source,
                        const std::string& ext, const char* fallback, const std::string& content,
                        std::string& path, std::string& error);

// Keeps content beside the file at path as "<name>.<tag>-<date>-<time>" (a longer name is cut
// to fit, a taken name gets "-2" and on), never replacing a file. On success, backup holds the
// copy's path; on failure, error holds the system's message.
bool KeepBeside(const std::string& path, const std::string& content, const char* tag,
                std::string& backup, std::string& error);

// What a file held when the program last read or wrote it, so that a change made by someone
// else since (another program, a file-sync tool) is seen before the file is replaced.
struct TFileVersion {
    bool Known = false; // false: never read or written here; nothing to compare with
    bool Exists = false;
    std::size_t Size = 0;
    std::uint64_t Hash = 0;

    static TFileVersion Of(std::string_view content);
    static TFileVersion None(); // there was no file
};

// True when the file at path holds something other than version says; content receives what
// it holds now. A file that is gone or cannot be read counts as unchanged.
bool ChangedOnDisk(const std::string& path, const TFileVersion& version, std::string& content);

// Moves the file at from to the name to, in the same folder, without ever replacing a file
// at to. False with the system's message when it did not happen.
bool RenameNoReplace(const std::string& from, const std::string& to, std::string& error);

// The name every temporary of path starts with (six random characters follow): short and
// fixed, so that it fits beside any file name; the same for every save of that file.
std::string TemporaryPrefix(const std::string& path);

// The name of a regular file's kind for the read message: "通常のファイルではありません".
std::string NotARegularFileMessage();

} // namespace ravelo
