// The relay values of a board: the copy text that carries solved digits to the next quiz, the
// answer line, and the paste that writes carried digits into the cells of the same names.
#include "board/nummatrix.h"

#include "files/commafile.h"
#include "files/integertext.h"
#include "files/stringcsv.h"

namespace ravelo {
namespace {

// The name ends at the first "=" that is a character of its own, never a trail byte.
size_t FindEquals(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=') return i;
        if (IsLeadByte(static_cast<unsigned char>(text[i]))) ++i;
    }
    return std::string::npos;
}

// A decimal number with an optional sign. Beyond 32 bits it is no digit's bit either, and 0
// stands for it.
int32_t DecimalValue(const std::string& text) {
    int32_t value = 0;
    switch (ParseInt32(text, value)) {
    case TIntegerText::Ok:
        return value;
    case TIntegerText::OutOfRange:
        return 0;
    case TIntegerText::NotANumber:
        break;
    }
    throw TNotIntegerError(text);
}

bool IsDigitBit(int32_t value) {
    return value > 0 && value <= kAllDigits && (value & (value - 1)) == 0;
}

} // namespace

std::string TNumMatrix::GetCopyText() const {
    std::string text;
    for (int i = 0; i < Names.Count(); ++i) {
        const TNameRec& r = Names.Items(i);
        if (!InAttrSet(r.Attr, AttrSet::CopyCapable)) continue;
        text += r.Name;
        text += '=';
        text += std::to_string(Candidates(r.Row, r.Col));
        text += ',';
    }
    return text;
}

std::string TNumMatrix::GetAnswerText() const {
    std::string text;
    for (int i = 0; i < Names.Count(); ++i) {
        const TNameRec& r = Names.Items(i);
        if (r.Attr != TNameAttr::Answer) continue;
        text += ' ';
        text += CandidateText(r.Row, r.Col);
    }
    return text;
}

void TNumMatrix::PasteValues(const std::string& copyText) {
    for (const std::string& entry : SplitCommaText(copyText)) {
        // Without an "=" the name is empty, and no record has an empty name.
        const size_t eq = FindEquals(entry);
        if (eq == std::string::npos) continue;
        const int found = Names.IndexOfName(entry.substr(0, eq), AttrSet::PasteCapable);
        if (found < 0) continue;
        const int32_t value = DecimalValue(entry.substr(eq + 1));
        // Several candidates, none or a stray number would make a fixed word that is no digit.
        if (!IsDigitBit(value)) continue;
        const TNameRec& r = Names.Items(found);
        Put(Index(r.Row, r.Col), static_cast<uint16_t>(value | kEnteredOrigin));
    }
}

} // namespace ravelo
