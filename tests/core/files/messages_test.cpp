#include "files/atomicfile.h"
#include "files/messages.h"
#include "files/sjis.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

using namespace ravelo;

TEST(PathForMessage, KeepsAShortPathAndShowsNoLineOrByteThatIsNoCharacter) {
    const struct {
        const char* what;
        std::string path;
        std::string shown; // UTF-8
    } cases[] = {
        {"plain", "/home/me/QA/パズル-Weekly.npm", "/home/me/QA/パズル-Weekly.npm"},
        {"a line end cannot fake a line of the message", "/tmp/a\nb.npm", "/tmp/a\\x0Ab.npm"},
        {"a byte that is no UTF-8", "/tmp/\xFF.npm", "/tmp/\\xFF.npm"},
        {"a character CP932 cannot hold", "/tmp/\xF0\x9F\x98\x80.npm",
         "/tmp/\\xF0\\x9F\\x98\\x80.npm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.shown, SjisToUtf8(PathForMessage(c.path)));
    }
}

TEST(PathForMessage, ShortensALongPathInTheMiddleKeepingTheFileName) {
    const std::string path = "/" + std::string(200, 'a') + "/" + std::string(100, 'b') + ".npm";
    const std::string shown = SjisToUtf8(PathForMessage(path));
    EXPECT_EQ("/" + std::string(25, 'a') + "…" + std::string(49, 'b') + ".npm", shown);
}

TEST(SystemMessage, SaysTheCommonReasonsInJapaneseAndTheRestAsTheSystemDoes) {
    for (const int err :
         {ENOENT, EACCES, EISDIR, ENOSPC, ENAMETOOLONG, EROFS, EEXIST, ENOTDIR, EMFILE, EIO}) {
        const std::string reason = SjisToUtf8(SystemMessage(err));
        EXPECT_NE(std::strerror(err), reason);
        EXPECT_GE(static_cast<unsigned char>(reason[0]), 0xE3u) << err << ": " << reason;
    }
    EXPECT_EQ("ファイル名が長すぎます", SjisToUtf8(SystemMessage(ENAMETOOLONG)));
    EXPECT_EQ(std::string(std::strerror(ENOTSOCK)), SystemMessage(ENOTSOCK));
}
