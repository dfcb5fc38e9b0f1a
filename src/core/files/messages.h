#pragma once
#include <string>

namespace ravelo {

enum class TMessageKind { Plain, Warning, Error };

// Where the model's messages go ("データが読込めません!" and the like): the window shows them
// in message boxes, tests record them. Text is CP932, lines separated by "\n".
class TMessageSink {
public:
    virtual ~TMessageSink() = default;
    virtual void ShowMessage(TMessageKind kind, const std::string& text) = 0;
};

} // namespace ravelo
