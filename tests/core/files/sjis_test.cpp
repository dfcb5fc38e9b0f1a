#include "files/sjis.h"

#include <gtest/gtest.h>

using namespace ravelo;

TEST(Sjis, RoundTripsJapaneseAndAscii) {
    const std::string utf8 = "データが読込めません! abc\\~";
    const std::string sjis = Utf8ToSjis(utf8);
    EXPECT_EQ(std::string("\x83\x66\x81\x5b", 4), sjis.substr(0, 4));
    EXPECT_EQ(utf8, SjisToUtf8(sjis));
    EXPECT_EQ(sjis, Sjis("データが読込めません! abc\\~"));
}

TEST(Sjis, RefusesWhatItCannotHold) {
    EXPECT_FALSE(FitsSjis("\xF0\x9F\x98\x80")); // an emoji
    EXPECT_THROW(Utf8ToSjis("a\xF0\x9F\x98\x80"), TConversionError);
    EXPECT_THROW(SjisToUtf8(std::string("\x83", 1)), TConversionError); // lone lead byte
    EXPECT_TRUE(FitsSjis("９×９"));
}
