#pragma once
#include "board/nummatrix.h"

#include <cstdint>
#include <stdexcept>

namespace ravelo {

// What a view is told while the analysis run works, so that the user can watch it. Every hook
// runs on the caller's thread, inside TAnalysisRun::Execute; the defaults do nothing. Rows and
// columns are 0..8, digits 1..9. A hook may throw: the run then ends (StopRequested is true
// again) and the exception goes on to the caller.
//
// - OnRunStarted: the board has been recalculated and analysed once (placing its singles);
//   the window refreshes itself here and disables its Undo button.
// - OnDigitTried: the digit is being tried at this open cell; the window shows the digit in
//   the cell and draws that cell at once (unfocused). Must not change the board: the run
//   judges the cell on the board as the pass found it.
// - OnDigitPlaced: the digit was forced here and has been placed (with its consequences); the
//   window shows the fixed cells and the complete digits (TNumMatrix::CompleteDigits). The
//   digit pass ends after this.
// - OnDigitPassEnded: one digit pass is over; the window lets its pending events through here
//   (a click on Stop sets TAnalysisRun::StopRequested) and repaints the digit selector. The
//   next pass reads the board afresh, whatever the events did to it.
class TAnalysisObserver {
public:
    virtual ~TAnalysisObserver() = default;
    virtual void OnRunStarted() {}
    virtual void OnDigitTried(int /*row*/, int /*col*/, int /*digit*/) {}
    virtual void OnDigitPlaced(int /*row*/, int /*col*/, int /*digit*/) {}
    virtual void OnDigitPassEnded(int /*digit*/) {}
};

// The step-wise analysis run ("解析") on a board it does not own: recalculate and analyse,
// then digit passes for 1..9 that each place at most one forced digit, with the unit analysis
// again after a round that placed nothing, while anything changes. Without an observer it
// runs headless at full speed.
//
// The window disables its commands before Execute and restores them and calls RefreshWindow
// after it returns (normally, stopped, or by an exception). StopRequested is true whenever no
// run is active; Execute sets it to false at the start and back to true however it ends.
// Setting it to true during a run (from OnDigitPassEnded, say, where the window handles its
// events) ends the run at the next open cell where the digit being tried is not forced.
// A run that keeps going past the rounds any board can need throws TRunawayAnalysis: a fault
// in the program (or a view that keeps changing the board), never in the puzzle.
class TAnalysisRun {
public:
    bool StopRequested = true;

    // True when the run went to its end, false when it was stopped. A call made while a run
    // is active (from inside a hook) does nothing and returns false.
    bool Execute(TNumMatrix& board, TAnalysisObserver* observer = nullptr);
    // True while Execute works (a window must not free the board then).
    bool IsRunning() const { return Running; }

private:
    bool Running = false;
};

// What TAnalysisRun::Execute throws when its rounds run out; the message is for the window's
// error report.
class TRunawayAnalysis : public std::logic_error {
public:
    TRunawayAnalysis();
};

// Check ("検査"): fixes every cell left with one candidate by the unit analysis, then shows the
// candidates that follow. Records up to two undo snapshots. The window refreshes afterwards.
void Check(TNumMatrix& board);

// The board's share of a digit pick in the digit selector: selectedMask is the selector's
// selection after the click. Returns the picked digits (the selection XOR the complete digits,
// as they stand before the board is recalculated and analysed) for the window's highlight mask;
// the window refreshes first and sets the highlight afterwards.
uint16_t PickDigit(TNumMatrix& board, uint16_t selectedMask);

} // namespace ravelo
