#pragma once

#include <QRect>

class QWidget;

namespace ravelo {

class TUserMessages;

// What a part of the main window (the quiz-book panel, the relay bars, the solver and print
// commands) may ask of the window. The parts are owned by the window and share its board and
// catalogue by reference; everything else they need of it goes through here, and what they
// have to tell it they emit as signals, so none of them depends on the window's other parts.
class TFormHost {
public:
    // Brings the grid, the digit selector, the solved state and the commands up to date after
    // the board changed.
    virtual void RefreshWindow() = 0;
    // True while the analysis run works on the board; commands that change it must wait.
    virtual bool RunActive() const = 0;
    // Where messages, questions and the file and print dialogs go: boxes over the window.
    virtual TUserMessages& Messages() = 0;
    // The parent of the part's dialogs and message boxes.
    virtual QWidget* DialogParent() = 0;
    // Where the number grid is on the screen, for dialogs placed beside it.
    virtual QRect GridOnScreen() const = 0;

protected:
    ~TFormHost() = default;
};

} // namespace ravelo
