#pragma once
#include "files/messages.h"

class QWidget;

namespace ravelo {

// Shows the model's file messages in message boxes over a parent window, with the
// application title as caption.
class TMessageBoxSink : public TMessageSink {
public:
    explicit TMessageBoxSink(QWidget* parent = nullptr) : Parent(parent) {}
    void ShowMessage(TMessageKind kind, const std::string& text) override;

private:
    QWidget* Parent;
};

} // namespace ravelo
