#include "files/integertext.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace ravelo;

TEST(IntegerText, ReadsWholeSigned32BitNumbersAndTellsWhyOthersFail) {
    using enum TIntegerText;
    const struct {
        std::string text;
        TIntegerText result;
        int32_t value; // for Ok
    } cases[] = {
        {"0", Ok, 0},
        {"-0", Ok, 0},
        {"+7", Ok, 7},
        {"-7", Ok, -7},
        {"007", Ok, 7},
        {"2147483647", Ok, INT32_MAX},
        {"-2147483648", Ok, INT32_MIN},
        {"0000000000002147483647", Ok, INT32_MAX},
        {"2147483648", OutOfRange, 0},
        {"-2147483649", OutOfRange, 0},
        {"4294967312", OutOfRange, 0}, // would wrap onto 16
        {"99999999999999999999999999", OutOfRange, 0},
        {"", NotANumber, 0},
        {"-", NotANumber, 0},
        {"+", NotANumber, 0},
        {"--1", NotANumber, 0},
        {" 1", NotANumber, 0},
        {"1 ", NotANumber, 0},
        {"12x", NotANumber, 0},
        {"99999999999999x", NotANumber, 0}, // junk outweighs the size
        {"0x10", NotANumber, 0},
        {"\x82\x50", NotANumber, 0}, // a full-width 1
        {std::string("1\0", 2), NotANumber, 0},
    };
    for (const auto& c : cases) {
        int32_t value = 12345;
        EXPECT_EQ(c.result, ParseInt32(c.text, value)) << c.text;
        EXPECT_EQ(c.result == Ok ? c.value : 12345, value) << c.text << ": set only when read";
    }
}
