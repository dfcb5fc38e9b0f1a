#include "files/initparam.h"

#include "files/messages.h"
#include "files/sjis.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ravelo {
namespace {

int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

const char* const DefaultNumFontValue = "\"Arial\",128,$80000008,1,16,0";

bool ComputeWindowGeometry(TWindowState state, const TWindowRect& stored, TFrameKind frame,
                           int32_t screenWidth, int32_t screenHeight, TWindowGeometry& geometry) {
    if (state == TWindowState::Maximized || stored.Left >= stored.Right) return false;
    // 64-bit throughout: a hand-edited rectangle may hold any 32-bit values.
    int64_t left = stored.Left, top = stored.Top;
    int64_t width = geometry.Width, height = geometry.Height;
    if (frame == TFrameKind::Sizeable || frame == TFrameKind::SizeToolWin) {
        width = int64_t{stored.Right} - stored.Left;
        height = int64_t{stored.Bottom} - stored.Top;
    }
    // A bottom above the top would make a window of negative height; treat it as none.
    if (width <= 0) width = screenWidth / 3;
    if (height <= 0) height = screenHeight / 3;
    if (left + width > screenWidth) left = screenWidth - width;
    if (left < 0) left = 0;
    if (top + height > screenHeight) top = screenHeight - height;
    if (top < 0) top = 0;
    geometry = TWindowGeometry{Clamp32(left), Clamp32(top), Clamp32(width), Clamp32(height)};
    return true;
}

TInitParam::~TInitParam() {
    Save();
}

void TInitParam::Load(const std::string& fileName) {
    FileName = fileName;
    const TInitFile file(FileName);
    ReadFrom(file);
    LoadProblem.clear();
    const std::string& headline = Sjis("データが読込めません!");
    if (file.ReadResult() == TReadResult::Failed) {
        LoadProblem = FileMessage(headline, FileName,
                                  file.ReadError() + "\n" +
                                      Sjis("設定は既定の値を使い、このファイルには書込みません。"));
    } else if (file.NulLine() > 0) {
        LoadProblem = FileMessage(
            headline, FileName,
            std::to_string(file.NulLine()) + Sjis(" 行目に NUL 文字があります") + "\n" +
                Sjis("読めた設定だけを使います。元のファイルは、次に保存するとき同じフォルダに"
                     "「.damaged-日付-時刻」を付けた名前で残します。"));
    }
}

void TInitParam::ReadFrom(const TInitFile& file) {
    LogDir = file.ReadString("LOGDIR", "");
    LastSiteIndex = file.ReadInteger("LASTQNUM", 0);
    file.ReadFont("NUMFONT", NumFont, DefaultNumFontValue);
    file.ReadFont("FIXEFONT", FixeFont, "");
    file.ReadWindowInfo("WINDOWINFO", WindowState, WindowRect);
    ShowSolveTimer = file.ReadInteger("SOLVETIMER", 1) != 0;
}

bool TInitParam::Save(std::string* error) {
    if (FileName.empty()) return true;
    TInitFile file(FileName);
    WriteTo(file);
    std::string message;
    const bool ok = file.Flush(message);
    if (!ok && error) *error = message;
    return ok;
}

void TInitParam::WriteTo(TInitFile& file) const {
    file.WriteWindowInfo("WINDOWINFO", WindowState, WindowRect);
    file.WriteFont("NUMFONT", NumFont);
    file.WriteFont("FIXEFONT", FixeFont);
    file.WriteString("LOGDIR", LogDir);
    file.WriteInteger("LASTQNUM", LastSiteIndex);
    file.WriteString("SOLVETIMER", ShowSolveTimer ? "" : "0");
    file.Sort();
}

bool TInitParam::PlaceWindow(TFrameKind frame, int32_t screenWidth, int32_t screenHeight,
                             TWindowGeometry& geometry) const {
    return ComputeWindowGeometry(WindowState, WindowRect, frame, screenWidth, screenHeight,
                                 geometry);
}

void TInitParam::CollectWindow(TWindowState state, const TWindowGeometry& bounds) {
    if (state != TWindowState::Maximized)
        WindowRect =
            TWindowRect{bounds.Left, bounds.Top, Clamp32(int64_t{bounds.Left} + bounds.Width),
                        Clamp32(int64_t{bounds.Top} + bounds.Height)};
    WindowState = state;
}

} // namespace ravelo
