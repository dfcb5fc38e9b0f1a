#pragma once
#include "files/messages.h"

#include <string>
#include <utility>
#include <vector>

namespace ravelo {

// Stands in for the window's message boxes: keeps every message the model reports, in order.
class TRecordingSink : public TMessageSink {
public:
    void ShowMessage(TMessageKind kind, const std::string& text) override {
        Messages.push_back({kind, text});
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& m : Messages) texts.push_back(m.second);
        return texts;
    }

    std::vector<std::pair<TMessageKind, std::string>> Messages;
};

} // namespace ravelo
