// Feeds arbitrary bytes to the name list as a names text, as one entry and as saved names:
// nothing may crash, and no record may ever name a cell or block off the board.
#include "files/commafile.h"
#include "files/stringcsv.h"
#include "names/namelist.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace ravelo;

namespace {

void CheckList(const TNameList& list) {
    for (int i = 0; i < list.Count(); ++i) {
        const TNameRec& r = list.Items(i);
        if (r.Name.empty() || r.Row < 0 || r.Row > 8 || r.Col < 0 || r.Col > 8) std::abort();
        const auto attr = static_cast<int>(r.Attr);
        if (attr < 0 || attr > 4) std::abort();
        for (int k = i + 1; k < list.Count(); ++k) {
            const auto other = static_cast<int>(list.Items(k).Attr);
            const TNameRec& o = list.Items(k);
            if ((attr == 0) == (other == 0) && r.Col == o.Col && (attr == 0 || r.Row == o.Row))
                std::abort(); // two records for one cell or one block
        }
        if (attr != 0 && static_cast<int>(list.AttrAt(r.Row, r.Col)) < 1) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TNameList list;
    list.SetBlockName(4, "K");
    try {
        list.AddEntry(text);
    } catch (const TNotIntegerError&) {
    }
    CheckList(list);

    // The way a quiz's names text is loaded.
    TCommaFile reader;
    reader.SetLine(text);
    try {
        while (reader.HasMore()) list.AddEntry(reader.NextString());
    } catch (const TNotIntegerError&) {
    }
    CheckList(list);

    // Whatever was accepted must come back through both text forms.
    const std::string names = list.NamesText();
    TNameList copy;
    for (const std::string& entry : SplitCommaText(names)) {
        try {
            copy.AddEntry(entry);
        } catch (const TNotIntegerError&) {
            std::abort(); // our own text always holds numbers
        }
    }
    CheckList(copy);
    // The saved form exchanges the separators, so a name holding one may not read back.
    list.SaveNames(AttrSet::CopyCapable);
    try {
        list.RestoreNames();
    } catch (const TNotIntegerError&) {
    }
    CheckList(list);
    return 0;
}
