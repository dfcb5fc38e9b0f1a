#include "files/stringcsv.h"

#include <gtest/gtest.h>
#include <stdexcept>

#include "files/commafile.h"

using namespace ravelo;
using Items = std::vector<std::string>;

TEST(CommaText, Join) {
    const struct {
        Items items;
        std::string line;
    } cases[] = {
        {{"a", "b c", ""}, "a,\"b c\","},
        {{""}, "\"\""},
        {{}, ""},
        {{"", ""}, ","},
        {{"q\"uote"}, "\"q\"\"uote\""},
        {{"tab\there"}, "\"tab\there\""},
        {{"\x81\x2C"}, "\x81\x2C"},   // trail byte 0x2C is no comma: bare
        {{"\x81\x22x"}, "\x81\x22x"}, // nor is a trail 0x22 a quote
        {{"\x81\x40 "}, "\"\x81\x40 \""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.line, JoinCommaText(c.items)) << c.line;
}

TEST(CommaText, Split) {
    const struct {
        std::string line;
        Items items;
    } cases[] = {
        {"a,,b", {"a", "", "b"}},
        {"a,b,", {"a", "b"}},
        {"", {}},
        {"  a b , c", {"a", "b", "c"}},
        {"\"\"", {""}},
        {"\"x \"\"y\"\"\",z", {"x \"y\"", "z"}},
        {"\"open", {"open"}},
        {"\"a\"b,c", {"a", "b", "c"}},
        {",", {""}},
        {"\x81\x2C,x", {"\x81\x2C", "x"}},
        {"\"\x81\x22\",y", {"\x81\x22", "y"}},
        {"\x81\x20x", {"\x81\x20x"}},            // a trail byte is never a blank
        {std::string("a,b\0,c", 6), {"a", "b"}}, // NUL ends the line
        {"x\x81", {"x\x81"}},
        {"\"x\x81", {"x\x81"}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.items, SplitCommaText(c.line)) << c.line;
}

TEST(CommaText, JoinThenSplitKeepsTheListUnlessTheLastItemIsEmpty) {
    const Items lists[] = {
        {"a", "b c", "d\"e", "", "f,g"}, {""}, {"\x95\x5C", "\x82\xA0 \x82\xA2"}, {" lead", "\t"}};
    for (const Items& l : lists) EXPECT_EQ(l, SplitCommaText(JoinCommaText(l)));
    EXPECT_EQ((Items{"a"}), SplitCommaText(JoinCommaText({"a", ""})));
}

// A line break inside quotes still ends the catalogue's line: the rest would be read as a line
// of its own (a book of another site, say).
TEST(CommaText, JoinRefusesAnItemThatWouldNotReadBack) {
    for (const std::string& item :
         {std::string("bob\r\nD:257,0,X,Shop-Weekly.npm"), std::string("a\nb"), std::string("a\rb"),
          std::string("a\0b", 3), std::string("half\x81")})
        EXPECT_THROW(JoinCommaText({"N00000101", item, "mail"}), TUnwritableField) << item;
    EXPECT_EQ("\"pa\tss\x01word\"", JoinCommaText({"pa\tss\x01word"})) << "quoted, it reads back";
}

TEST(CommaText, ParseSigned) {
    const struct {
        std::string text;
        int32_t value;
    } cases[] = {{"-12x", -12}, {"x12", 0}, {"", 0}, {"-", 0}, {"42", 42}, {"+4", 0}};
    for (const auto& c : cases) EXPECT_EQ(c.value, ParseSigned(c.text)) << c.text;
    EXPECT_THROW(ParseSigned("4294967298x"), TNumberRangeError) << "not wrapped onto 2";
}

TEST(CommaText, TextToInteger) {
    const struct {
        std::string text;
        bool ok;
        int32_t value;
    } cases[] = {
        {"12", true, 12},
        {"  -7", true, -7},
        {"+7", true, 7},
        {"$80000008", true, static_cast<int32_t>(0x80000008u)},
        {"0x1f", true, 31},
        {"X1F", true, 31},
        {"x10", true, 16},
        {"-$10", true, -16},
        {"$FFFFFFFF", true, -1},
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"$100000000", false, 0},
        {"99999999999999999999999", false, 0},
        {"12 ", false, 0},
        {"", false, 0},
        {"$", false, 0},
        {"-", false, 0},
        {"1a", false, 0},
    };
    for (const auto& c : cases) {
        int32_t v = 0;
        EXPECT_EQ(c.ok, TryTextToInteger(c.text, v)) << c.text;
        if (c.ok) {
            EXPECT_EQ(c.value, v) << c.text;
        }
    }
    EXPECT_THROW(TextToInteger("nope"), TNotIntegerError);
}

TEST(StringCSV, BuildsFields) {
    TStringCSV csv;
    csv.AddHexId(256, 'N');
    csv.AddHexId(-1, 'N');
    csv.AddInteger(-3);
    csv.Add("b c");
    EXPECT_EQ("N00000100,NFFFFFFFF,-3,\"b c\"", csv.CommaText());
}

TEST(StringCSV, ReadsFields) {
    TStringCSV csv("D:5,5,N0000010A,42,,x12,Nzz,7 ,0x10");
    EXPECT_EQ(5, csv.FieldIntegerAfterColon(0));
    EXPECT_EQ(0, csv.FieldIntegerAfterColon(1));
    EXPECT_EQ(266, csv.FieldId(2));
    EXPECT_EQ(42, csv.FieldId(3));
    EXPECT_EQ(0, csv.FieldId(4));
    EXPECT_EQ(5, csv.FieldInteger(1));
    EXPECT_EQ(0, csv.FieldInteger(5));
    EXPECT_EQ("", csv.FieldText(100));
    EXPECT_EQ(0, csv.FieldInteger(100));
    EXPECT_EQ(7, csv.FieldId(7));
    EXPECT_EQ(16, csv.FieldId(8));
    EXPECT_THROW(csv.FieldId(6), TNotIntegerError);
    EXPECT_THROW(csv.FieldId(100), std::out_of_range);
    EXPECT_THROW(csv.FieldIntegerAfterColon(100), std::out_of_range);
    TStringCSV bad("1x");
    try {
        bad.FieldId(0);
        ADD_FAILURE();
    } catch (const TNotIntegerError& e) {
        EXPECT_EQ("'1x'" + Sjis(" は整数ではありません"), e.what());
    }
}
