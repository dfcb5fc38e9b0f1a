#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace ravelo {

enum class TMessageKind { Plain, Warning, Error };

// Where the model's messages go ("データが読込めません!" and the like): the window shows them
// in message boxes, tests record them. Text is CP932, lines separated by "\n".
class TMessageSink {
public:
    virtual ~TMessageSink() = default;
    virtual void ShowMessage(TMessageKind kind, const std::string& text) = 0;
};

// The widest line a message box may get from a path, in characters.
constexpr std::size_t MaxMessagePathChars = 80;

// A file-system path (UTF-8) as a message shows it (CP932): a longer one keeps its start and
// its end with "…" between them, so the box stays narrower than the screen. Characters that
// CP932 cannot hold, bytes that are no UTF-8 and control characters become \xNN.
std::string PathForMessage(std::string_view path, std::size_t maxChars = MaxMessagePathChars);

// A file's message: the headline, the file's path and, when given, the reason, one a line.
std::string FileMessage(const std::string& headline, std::string_view path,
                        const std::string& reason);

} // namespace ravelo
