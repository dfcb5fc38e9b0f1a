#pragma once

class QWidget;

namespace ravelo {

class TMessageSink;

// What a part of the main window (the quiz-book panel, the relay bars, the site commands) may
// ask of the window. The parts are owned by the window and share its board and catalogue by
// reference; everything else they need of it goes through here, so none of them depends on
// the window's other parts.
class TFormHost {
public:
    // Brings the grid, the digit selector, the solved state and the commands up to date after
    // the board changed.
    virtual void RefreshWindow() = 0;
    // True while the analysis run works on the board; commands that change it must wait.
    virtual bool RunActive() const = 0;
    // Where file and command messages go: message boxes over the window.
    virtual TMessageSink& Messages() = 0;
    // The parent of the part's dialogs and message boxes.
    virtual QWidget* DialogParent() = 0;

protected:
    ~TFormHost() = default;
};

} // namespace ravelo
