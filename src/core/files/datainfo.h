#pragma once
#include <cstdint>
#include <string>

namespace ravelo {

// One record of a quiz book (a quiz) or of the catalogue (a book). Strings are CP932 bytes.
struct TDataInfo {
    int32_t Key = 0;
    int32_t Flag = 0;
    std::string Text;
    std::string Data;
};

} // namespace ravelo
