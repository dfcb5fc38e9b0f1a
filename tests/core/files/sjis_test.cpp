#include "files/sjis.h"

#include <gtest/gtest.h>

#include <vector>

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

TEST(Sjis, StepsByWholeCharacters) {
    const std::string text = "a\x95\x5C"
                             "b\x81";
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); i = NextCharPos(text, i)) starts.push_back(i);
    EXPECT_EQ((std::vector<std::size_t>{0, 1, 3, 4}), starts) << "a lone last lead byte is one";
}

TEST(Sjis, QuotesDamagedFieldsReadablyAndShort) {
    const struct {
        std::string field, shown;
    } cases[] = {
        {"12a", "12a"},
        {Sjis("日本"), Sjis("日本")},
        {"a\x01\x7F"
         "b",
         "a\\x01\\x7Fb"},
        {"\x81\x20\xFF\x81", "\\x81\\x20\\xFF\\x81"},
        {std::string(41, 'x'), std::string(40, 'x') + "..."},
        {std::string(40, 'x'), std::string(40, 'x')},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shown, QuoteForMessage(c.field)) << c.field;
}
