#pragma once
#include <cstdint>
#include <string>

#include "files/initfile.h"

namespace ravelo {

// The frame of a window, as far as restoring its place cares: only Sizeable and SizeToolWin
// let the user resize it.
enum class TFrameKind { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };

// A window's place and size in screen pixels.
struct TWindowGeometry {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const TWindowGeometry&) const = default;
};

// Where a window goes at start-up, from the stored state and rectangle. geometry holds the
// window's designed place and size on entry. Returns false when the window keeps it (it is
// maximized, or no position is stored: left not less than right). Otherwise a resizable frame
// takes the whole rectangle and any other frame only its left and top; a width or height of 0
// becomes a third of the screen's; and the window is moved back onto the screen (a window
// larger than the screen ends at left or top 0).
bool ComputeWindowGeometry(TWindowState state, const TWindowRect& stored, TFrameKind frame,
                           int32_t screenWidth, int32_t screenHeight, TWindowGeometry& geometry);

// The value of the settings-file key "NUMFONT" when the key is missing.
extern const char* const DefaultNumFontValue;

// The settings the program keeps from one run to the next, read in one step at start-up and
// written in one step at exit (destroying it saves it). Owns its two fonts.
//
// What the window side does with it:
// - At creation of the main window: Load(path), then ApplyToWindow: set the window state from
//   WindowState; then call PlaceWindow with the frame kind of the window (the main window has
//   a fixed single border: TFrameKind::Single), the primary screen's size and the window's
//   designed geometry; when it returns true, give the window the resulting place and size (for
//   a fixed frame only the place changes, unless the designed size was 0). The rectangle is
//   the window's outer bounds, frame included (in Qt: the position QWidget::move() takes and
//   the size of frameGeometry()).
// - At close: CollectWindow with the window's state and its bounds (ignored while maximized),
//   and LastSiteIndex := the index of the selected site in the catalogue's order, as saved (-1 for
//   none).
// - Fonts are TFontSpec records (face, charset, colour code, style bits, points, pitch); turn
//   them into a QFont there. To start from the toolkit's own default font, assign it to
//   NumFont and FixeFont before Load: a missing "FIXEFONT" keeps what is there, and that is
//   what the next save writes.
class TInitParam {
public:
    TInitParam() = default;
    // Saves (see Save); a failure is dropped, as the program is ending.
    ~TInitParam();
    TInitParam(const TInitParam&) = delete;
    TInitParam& operator=(const TInitParam&) = delete;

    // Reads every setting from the file. A missing, unreadable or hand-damaged file never
    // fails: whatever cannot be read keeps its default, and LoadProblem says why.
    void Load(const std::string& fileName);
    // Writes every setting into the file, keeping the lines it does not know, sorted. Without a
    // file name (Load never called) nothing is written. A failed write leaves the old file
    // exactly as it was and gives false with the system's message in error (when given).
    bool Save(std::string* error = nullptr);
    // The two halves of Load and Save without the disk: every setting from, or into, the lines.
    void ReadFrom(const TInitFile& file);
    void WriteTo(TInitFile& file) const;

    // Where the main window goes for this WindowState and WindowRect on a screen of the given
    // size: ComputeWindowGeometry with the state and rectangle kept here.
    bool PlaceWindow(TFrameKind frame, int32_t screenWidth, int32_t screenHeight,
                     TWindowGeometry& geometry) const;
    // Takes the window's state and, unless it is maximized, its bounds. A maximized window thus
    // keeps the rectangle it had before.
    void CollectWindow(TWindowState state, const TWindowGeometry& bounds);

    std::string FileName;
    // The message (CP932) for a file that Load could not read, or read only up to a NUL, for
    // the window to show; empty when it was read whole or is missing.
    std::string LoadProblem;
    TWindowRect WindowRect;
    TWindowState WindowState = TWindowState::Normal;
    std::string LogDir;
    int32_t LastSiteIndex = 0; // kept under the key LASTQNUM
    TFontSpec NumFont;
    TFontSpec FixeFont;
    // The solving timer's display. Only a hidden timer is written ("SOLVETIMER=0"), so a file
    // of a user who never hid it stays as it was.
    bool ShowSolveTimer = true;
};

} // namespace ravelo
