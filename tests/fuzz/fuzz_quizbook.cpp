// Reads arbitrary bytes as a quiz book file into a board, loads every quiz it holds, then
// writes the book and reads it back: nothing may crash, and the keys must survive the round trip.
#include "board/nummatrix.h"
#include "files/commafile.h"
#include "files/quizlist.h"

#include <bit>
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

// The quick reader of common lines must give exactly what the record reader gives.
void CompareLineReaders(const std::string& line) {
    TDataInfo fast, slow;
    bool fastFailed = false, slowFailed = false;
    try {
        fast = ReadQuizLine(line);
    } catch (const TConversionError&) {
        fastFailed = true;
    }
    try {
        TCommaFile reader;
        reader.SetLine(line);
        slow.Key = reader.NextInteger();
        slow.Flag = reader.NextBoolean() ? 1 : 0;
        slow.Text = DecodeEscapes(reader.NextString());
        slow.Data = DecodeEscapes(reader.NextString());
    } catch (const TConversionError&) {
        slowFailed = true;
    }
    if (fastFailed != slowFailed) std::abort();
    if (!fastFailed && (fast.Key != slow.Key || fast.Flag != slow.Flag || fast.Text != slow.Text ||
                        fast.Data != slow.Data))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CompareLineReaders(std::string(reinterpret_cast<const char*>(data), size));
    const std::string& in = TempPath("a");
    const std::string& out = TempPath("b");
    if (FILE* f = std::fopen(in.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        std::abort();
    }
    TNoMessages quiet;
    TNumMatrix book; // the board is the quiz list, as in the program
    book.MessageSink = &quiet;
    book.OpenBook(in);

    for (int i = 0; i < book.Count(); ++i) {
        if (book.GetRecord(i).Key < 0 || book.GetRecord(i).Key > MaxQuizKey) std::abort();
        try {
            book.LoadQuiz(i);
        } catch (const TConversionError&) {
        }
        if (book.QuizKey() != book.GetRecord(i).Key) std::abort();
        for (int k = 0; k < 81; ++k) {
            const uint16_t w = book.Cell(k);
            const unsigned digits = w & 0x1FF;
            if ((w & 0x3E00) != 0 || ((w & 0xC000) != 0 && std::popcount(digits) != 1))
                std::abort(); // no word the board's scans could trip over
        }
        for (int k = 0; k < book.Names.Count(); ++k)
            if (book.Names.Items(k).Row > 8 || book.Names.Items(k).Col > 8) std::abort();
    }
    // The board's scans over whatever was loaded last.
    book.Recalculate();
    book.BoardConsistent();

    ::unlink(out.c_str());
    book.Path = out;
    book.WriteBook();
    // A field that would not read back (half a character at a line's end) writes no file.
    std::string expected;
    try {
        for (int i = 0; i < book.Count(); ++i) {
            const TDataInfo r = book.GetRecord(i);
            expected += FormatRecord({r.Key, r.Flag != 0, r.Text, r.Data}) + "\r\n";
        }
    } catch (const TUnwritableField&) {
        if (::access(out.c_str(), F_OK) == 0) std::abort();
        return 0;
    }
    std::string written;
    if (FILE* f = std::fopen(out.c_str(), "rb")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) written.append(buf, n);
        std::fclose(f);
    }
    if (written != expected) std::abort();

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
