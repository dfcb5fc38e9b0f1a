// The settings reader over arbitrary file bytes: loading never fails, the window place stays
// in range, and what was loaded is saved and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "files/initparam.h"

using namespace ravelo;

namespace {

struct TScratch {
    TScratch() {
        // Memory-backed where there is such a folder: a disk turns the many rewrites into waits.
        char shm[] = "/dev/shm/ravelo-fuzz-settings-XXXXXX";
        char tmp[] = "/tmp/ravelo-fuzz-settings-XXXXXX";
        char* tmpl = ::mkdtemp(shm);
        if (!tmpl) tmpl = ::mkdtemp(tmp);
        if (!tmpl) std::abort();
        Dir = tmpl;
    }
    ~TScratch() { std::filesystem::remove_all(Dir); }
    std::string Dir;
};

bool Same(const TInitParam& a, const TInitParam& b) {
    auto font = [](TFontSpec f) {
        f.Charset &= 0xFF; // the file keeps the low 8 bits
        return f;
    };
    return a.WindowState == b.WindowState && a.WindowRect == b.WindowRect && a.LogDir == b.LogDir &&
           a.LastSiteIndex == b.LastSiteIndex && font(a.NumFont) == font(b.NumFont) &&
           font(a.FixeFont) == font(b.FixeFont);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // From a real file, as at start-up (reading only: a save per run would fsync).
    static TScratch scratch;
    const std::string in = scratch.Dir + "/in.ini";
    std::ofstream(in, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(size));
    TInitParam loaded;
    loaded.Load(in);
    loaded.FileName.clear();

    TInitFile file("");
    file.SetText(bytes);
    for (const char* key : {"LASTQNUM", "WINDOWINFO", "NUMFONT", "x"}) {
        file.ReadInteger(key, 0);
        file.ReadString(key, "");
    }
    TInitParam fromText;
    fromText.ReadFrom(file);
    if (!Same(loaded, fromText)) std::abort();

    // What was loaded is saved (beside the unknown lines) and reads back unchanged.
    loaded.WriteTo(file);
    TInitFile saved("");
    saved.SetText(file.Text());
    TInitParam back;
    back.ReadFrom(saved);
    if (!Same(loaded, back)) std::abort();

    for (TFrameKind frame : {TFrameKind::Single, TFrameKind::Sizeable}) {
        TWindowGeometry g{10, 10, 400, 300};
        if (loaded.PlaceWindow(frame, 1024, 768, g) &&
            (g.Left < 0 || g.Top < 0 || g.Width <= 0 || g.Height <= 0))
            std::abort();
    }
    return 0;
}
