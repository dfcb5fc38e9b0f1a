#pragma once
#include <cstdint>
#include <string_view>

namespace ravelo {

enum class TIntegerText { Ok, NotANumber, OutOfRange };

// Reads a whole text as a signed 32-bit integer: an optional "+" or "-", then one or more
// decimal digits, nothing before or after. value is set only for Ok. OutOfRange is a number
// below INT32_MIN or above INT32_MAX, however long; a text with any other byte is NotANumber.
TIntegerText ParseInt32(std::string_view text, int32_t& value);

} // namespace ravelo
