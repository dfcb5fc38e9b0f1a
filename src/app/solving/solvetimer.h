#pragma once
#include <QLabel>
#include <QString>
#include <cstdint>
#include <functional>

class QTimer;

namespace ravelo {

// A monotonic clock in milliseconds; the window reads a QElapsedTimer, tests a counter.
using TMilliClock = std::function<int64_t()>;

// How long a puzzle has taken its user, on a clock handed in. The time runs from Start until
// the board is solved, and only while the window is not paused (inactive or minimized). Help
// from the program (the analysis run, the solution, a hint) marks the time as assisted; a
// finished time stays as it is until the next Start or Reset.
class TSolveTimer {
public:
    enum class TState { Idle, Running, Finished };

    explicit TSolveTimer(TMilliClock clock);

    // A new puzzle: the time starts from zero, without help.
    void Start();
    // No puzzle being solved: zero, and waiting for the next start.
    void Reset();
    // A digit of the user's: the first one on a waiting timer starts it.
    void DigitTyped();
    void MarkAssisted();
    // The board is solved; by the user's own entry or else with the program's help.
    void BoardSolved(bool byHand);
    void SetPaused(bool paused);

    TState State() const { return FState; }
    bool Assisted() const { return FAssisted; }
    bool Paused() const { return FPaused; }
    // Running and not paused: the time moves.
    bool Ticking() const { return FState == TState::Running && !FPaused; }
    int64_t ElapsedMs() const;

private:
    void Bank();

    TMilliClock Clock;
    TState FState = TState::Idle;
    bool FAssisted = false;
    bool FPaused = false;
    int64_t FBanked = 0;
    // When the time last began to move; meaningful only while Ticking().
    int64_t FSince = 0;
};

// "m:ss" below an hour, "h:mm:ss" from there on; whole seconds, rounded down.
QString FormatSolveTime(int64_t ms);
// The timer's state in words: "解けました 12:34" for a time solved by hand, "12:34 (補助あり)"
// for one that had help, the bare time otherwise.
QString SolveTimerText(const TSolveTimer& timer);
// The same in the room the window has for it: "済 12:34" solved by hand, "補 12:34" with help;
// from an hour on the bare time.
QString SolveTimerShortText(const TSolveTimer& timer);

// The timer's display: a label that owns the timer, shows the short text with the words as its
// tool tip, and repaints once a second while the time moves and the label is shown, and not at
// all otherwise.
class TSolveTimerLabel : public QLabel {
    Q_OBJECT
public:
    explicit TSolveTimerLabel(QWidget* parent = nullptr);

    // Replaces the clock (tests); the timer starts over, waiting.
    void SetClock(TMilliClock clock);
    const TSolveTimer& Timer() const { return FTimer; }

    void Start();
    void Reset();
    void DigitTyped();
    void MarkAssisted();
    void BoardSolved(bool byHand);
    void SetPaused(bool paused);

    // Brings the text up to date and arms the tick for the next whole second, if any.
    void UpdateDisplay();
    void setVisible(bool visible) override;

private:
    TSolveTimer FTimer;
    QTimer* FTick = nullptr;
    // Shown unless hidden on purpose; a window not yet shown does not count as hiding it.
    bool FShown = true;
};

} // namespace ravelo
