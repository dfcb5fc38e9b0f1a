#include "files/commafile.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace ravelo;

TEST(CommaFile, LeadByteRanges) {
    for (int b : {0x81, 0x9F, 0xE0, 0xFC}) EXPECT_TRUE(IsLeadByte(b)) << b;
    for (int b : {0x00, 0x5C, 0x80, 0xA0, 0xDF, 0xFD, 0xFF}) EXPECT_FALSE(IsLeadByte(b)) << b;
}

TEST(CommaFile, EncodeFieldEscapesAndQuotes) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"a b", "\"a b\""},
        {"a,b", "\"a,b\""},
        {"say\"so", "\"say\"\"so\""},     // bare, two quotes would read as two
        {"one\ntwo", "one\\ntwo"},        // LF escaped
        {"a\tb\\c", "a\\tb\\\\c"},        //
        {"\x95\x5C", "\x95\x5C"},         // trail byte 0x5C is no backslash
        {"\x81\x22 x", "\"\x81\x22 x\""}, // trail byte 0x22 is no quote
    };
    for (const auto& c : cases) EXPECT_EQ(c.out, EncodeField(c.in)) << c.in;
}

// Every field a record line carries reads back as it was written; one that could not is
// refused instead of written.
TEST(CommaFile, RecordFieldsReadBackAsWrittenOrAreRefused) {
    const std::string fields[] = {"",         "\"lead",      "mid\"dle",   "\"\"",      " lead",
                                  "trail ",   "a,b",         "\ttab",      "back\\n",   "\x95\x5Cn",
                                  "\x01\x7F", "\x81\x22 \"", "line\nfeed", "\\\"\\,\\ "};
    for (const std::string& field : fields) {
        TCommaFile f;
        f.SetLine(FormatRecord({1, field, 2}));
        EXPECT_EQ(1, f.NextInteger()) << field;
        EXPECT_EQ(field, DecodeEscapes(f.NextString())) << field;
        EXPECT_EQ(2, f.NextInteger()) << field;
    }
    for (const std::string& field :
         {std::string("a\rb"), std::string("\r"), std::string("a\0b", 3), std::string("a\x81")})
        EXPECT_THROW(EncodeField(field), TUnwritableField) << field;
}

TEST(CommaFile, DecodeEscapes) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"a\\tb\\nc\\\\d", "a\tb\nc\\d"},
        {"end\\", "end\\"},
        {"\\x", "\\x"},
        {"\x95\x5Cn", "\x95\x5Cn"}, // the trail byte does not start an escape
        {"\\\\n", "\\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.out, DecodeEscapes(c.in)) << c.in;
}

TEST(CommaFile, FormatRecordKinds) {
    EXPECT_EQ(",", FormatRecord({""}));
    EXPECT_EQ("17,0,\"x y\",", FormatRecord({17, false, "x y"}));
    EXPECT_EQ("-5,1,9000000000,q,\"a b\",",
              FormatRecord({-5, true, int64_t{9000000000}, 'q', TPlainText{"\"a b\""}}));
    const std::string s = "a,b";
    EXPECT_EQ("\"a,b\",", FormatRecord({s}));
}

TEST(CommaFile, ReadsWhatFormatRecordWrote) {
    TCommaFile f;
    f.SetLine(FormatRecord({17, false, "x y"}));
    EXPECT_EQ(17, f.NextInteger());
    EXPECT_FALSE(f.NextBoolean());
    EXPECT_EQ("x y", f.NextString());
    EXPECT_FALSE(f.HasMore());
    EXPECT_EQ("", f.NextString());
    EXPECT_EQ(0, f.NextInteger());
}

TEST(CommaFile, RoundTripsTextsThroughEscapes) {
    for (const std::string t : {"a\\b\tc\nd", "\x95\x5C\\n", "", "x", "sp ace,comma\"q"}) {
        TCommaFile f;
        f.SetLine(FormatRecord({t, 1}));
        const std::string raw = f.NextString();
        EXPECT_EQ(t, DecodeEscapes(raw)) << t;
        EXPECT_EQ(1, f.NextInteger());
    }
    TCommaFile f;
    f.SetLine(FormatRecord({"a\\b"}));
    EXPECT_EQ("a\\\\b", f.NextString()); // NextString leaves escapes alone
}

TEST(CommaFile, NextStringFieldForms) {
    const struct {
        std::string line;
        std::vector<std::string> fields;
    } cases[] = {
        {"\"a,b,c\",x,", {"a,b,c", "x"}},
        {"\",lead\",", {",lead"}},
        {"\"a\"\"b\",", {"a\"b"}},
        {"\"ab\"cd ef,g,", {"abcd ef", "g"}}, // after the closing quote, runs to the comma
        {"  x\"y ,z,", {"x\"y ", "z"}},       // leading blanks skipped, inner ones kept
        {"\"open, to end", {"open, to end"}}, // no closing quote
        {"\x81,,x,", {"\x81,", "x"}},         // a trail byte is never a comma
        {",,", {"", ""}},
        {std::string("a\0b,c,", 6), {std::string("a\0b", 3), "c"}},
        {"x\x81", {"x\x81"}}, // lead byte at the end of the line
    };
    for (const auto& c : cases) {
        TCommaFile f;
        f.SetLine(c.line);
        std::vector<std::string> got;
        while (f.HasMore()) got.push_back(f.NextString());
        EXPECT_EQ(c.fields, got) << c.line;
    }
}

TEST(CommaFile, NoCursorBeforeTheFirstLine) {
    TCommaFile f;
    EXPECT_FALSE(f.HasMore());
    EXPECT_EQ(0, f.SkipBlanks());
    EXPECT_EQ("", f.NextString());
    EXPECT_EQ(0, f.NextInteger());
    f.SetLine("");
    EXPECT_FALSE(f.HasMore());
    f.SetLine(" \t x");
    EXPECT_EQ('x', f.SkipBlanks());
}

TEST(CommaFile, IntegersAndBooleans) {
    TCommaFile f;
    f.SetLine(",-5,+7,-2147483648,true,01,,1,");
    EXPECT_EQ(0, f.NextInteger());
    EXPECT_EQ(-5, f.NextInteger());
    EXPECT_EQ(7, f.NextInteger());
    EXPECT_EQ(INT32_MIN, f.NextInteger());
    EXPECT_FALSE(f.NextBoolean());
    EXPECT_FALSE(f.NextBoolean());
    EXPECT_FALSE(f.NextBoolean());
    EXPECT_TRUE(f.NextBoolean());
}

TEST(CommaFile, NotAnIntegerCarriesTheField) {
    for (const std::string bad : {"12a", "-", "1 2", "\xFF"}) {
        TCommaFile f;
        f.SetLine("\"" + bad + "\",");
        try {
            f.NextInteger();
            ADD_FAILURE() << bad;
        } catch (const TNotIntegerError& e) {
            EXPECT_EQ(bad, e.Field());
            EXPECT_EQ("'" + QuoteForMessage(bad) + "'" + Sjis(" は整数ではありません"), e.what());
        }
    }
}

TEST(CommaFile, ANumberPast32BitsIsOutOfRangeNotWrapped) {
    TCommaFile f;
    f.SetLine("4294967297,");
    try {
        f.NextInteger();
        ADD_FAILURE() << "read as its low 32 bits";
    } catch (const TNumberRangeError& e) {
        EXPECT_EQ("4294967297", e.Field());
        EXPECT_EQ("'4294967297'" + Sjis(" は範囲外の整数です"), e.what());
    }
}

TEST(CommaFile, ReadLineEndsAtAnyLineEnd) {
    std::istringstream in("a,b,\r\nc,\rd\n\ne");
    TCommaFile f;
    std::vector<std::string> lines;
    while (f.ReadLine(in)) lines.push_back(f.Line());
    EXPECT_EQ((std::vector<std::string>{"a,b,", "c,", "d", "", "e"}), lines);
    f.SetLine("x,");
    EXPECT_FALSE(f.ReadLine(in));
}
