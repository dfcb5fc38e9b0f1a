// Reads arbitrary bytes as a quiz book file, loads every quiz it holds, then writes the book
// and reads it back: nothing may crash, and the keys must survive the round trip.
#include "files/commafile.h"
#include "files/quizlist.h"
#include "names/namelist.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace ravelo;

namespace {

class TNoMessages : public TMessageSink {
public:
    void ShowMessage(TMessageKind, const std::string&) override {}
};

// A memory file system where there is one: saving syncs the file to disk.
std::string Folder() {
    return ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
}

const std::string& TempPath(const char* what) {
    static std::string paths[2];
    std::string& p = paths[what[0] == 'b' ? 1 : 0];
    if (p.empty())
        p = Folder() + "/fuzz_quizbook." + std::to_string(::getpid()) + "." + what + ".npm";
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& in = TempPath("a");
    const std::string& out = TempPath("b");
    if (FILE* f = std::fopen(in.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        std::abort();
    }
    TNoMessages quiet;
    TQuizList book;
    book.MessageSink = &quiet;
    book.OpenBook(in);

    for (int i = 0; i < book.Count(); ++i) {
        const TDataInfo r = book.GetRecord(i);
        if (r.Key < 0 || r.Key > MaxQuizKey) std::abort();
        std::array<uint16_t, 81> cells{};
        TNameList names;
        try {
            TextToCells(r.Text, cells);
            TCommaFile reader;
            reader.SetLine(r.Data);
            while (reader.HasMore()) names.AddEntry(reader.NextString());
        } catch (const TConversionError&) {
        }
        for (int k = 0; k < names.Count(); ++k)
            if (names.Items(k).Row > 8 || names.Items(k).Col > 8) std::abort();
    }

    book.Path = out;
    book.WriteBook();
    TQuizList back;
    back.MessageSink = &quiet;
    back.OpenBook(out);
    if (back.Count() != book.Count()) std::abort();
    for (int i = 0; i < book.Count(); ++i)
        if (back.GetRecord(i).Key != book.GetRecord(i).Key ||
            back.GetRecord(i).Flag != book.GetRecord(i).Flag)
            std::abort();
    std::remove(in.c_str());
    std::remove(out.c_str());
    return 0;
}
