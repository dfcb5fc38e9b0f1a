#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ravelo {

// Whole-file reading and writing for the quiz books, the catalogue and the settings.
// Paths are file-system names (UTF-8); contents are the file's bytes (CP932 text).
// Error texts are the system's message for the failure (strerror), as CP932 text that can go
// straight to TMessageSink after "データが読込めません!" / "データが書込めません!".

// Writes content to a temporary file in the same folder, flushes it to disk, and renames it
// over path. On any failure the temporary is removed, the file at path stays exactly as it
// was, error receives the system's message and the result is false.
// A new file gets the usual permissions (0666 less the umask); a replaced one keeps its own,
// and a file we may not write is not replaced.
bool WriteFileAtomically(const std::string& path, const std::string& content, std::string& error);

enum class TReadResult { Ok, Missing, Failed };

// Reads the whole file at path into content. Missing: no file of that name (content empty,
// error holds the system's message); Failed: it exists but cannot be read (a folder, no
// permission, an I/O error), error holds the system's message.
TReadResult ReadWholeFile(const std::string& path, std::string& content, std::string& error);

// The system's message for errno value err, as CP932 text.
std::string SystemMessage(int err);

// Splits a text file's bytes into lines: CR LF, a lone CR and a lone LF each end a line, a NUL
// byte ends the text. A last line without a line end counts; an empty text has no lines.
std::vector<std::string> SplitTextLines(std::string_view text);

} // namespace ravelo
