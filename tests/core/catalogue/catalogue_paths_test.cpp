// A book's file name comes from a hand-editable file: nothing it says may reach a file outside
// the quiz folder.
#include "cataloguefixture.h"

#include "files/sjis.h"

using ::testing::IsEmpty;

namespace ravelo {
namespace {

TEST_F(TCatalogueTest, BookNamesThatAreNoPlainFileNamesNeverTouchTheDisk) {
    const std::filesystem::path sentinel = Root / "x.npm";
    const std::filesystem::path nested = Folder / "a";
    std::filesystem::create_directory(nested);
    std::filesystem::create_directory(Folder / "empty.npm");
    WriteFile(sentinel, "outside");
    WriteFile(nested / "b.npm", "below");
    const std::string absolute = sentinel.string();
    Load("N00000100,0,A,,,,\r\n"
         "N00000101,0,B,,,,\r\n"
         "D:256,0,up,../x.npm\r\n"
         "D:256,0,abs,\"" +
         absolute +
         "\"\r\n"
         "D:256,0,sub,a/b.npm\r\n"
         "D:256,0,dot,.\r\n"
         "D:256,0,dotdot,..\r\n"
         "D:256,0,empty,\r\n"
         "D:256,0,bytes,\x81\r\n" // no Shift-JIS text: no file-system name either
         "D:257,0,up,../x.npm\r\n"
         "D:257,0,folder,empty.npm\r\n"); // plain, but a folder: never removed
    ASSERT_EQ(Catalogue.Count(), 9u);
    for (std::size_t i = 0; i < Catalogue.Count(); ++i) {
        SCOPED_TRACE(Catalogue.Items(i)->Text);
        if (Catalogue.Items(i)->Text == "folder") continue;
        EXPECT_THROW(Catalogue.BookPath(i), TBookNameError);
        EXPECT_FALSE(IsPlainFileName(Catalogue.Items(i)->Data));
    }

    Catalogue.SelectSite(Catalogue.Sites().FindSite(256));
    Catalogue.DeleteCurrentSite();
    EXPECT_TRUE(Catalogue.DeleteBook(Catalogue.Items(0)));
    EXPECT_TRUE(Catalogue.DeleteBook(Catalogue.Items(0)));
    EXPECT_EQ(Catalogue.Count(), 0u) << "the records go";
    EXPECT_EQ(ReadFile(sentinel), "outside");
    EXPECT_EQ(ReadFile(nested / "b.npm"), "below");
    EXPECT_TRUE(std::filesystem::is_directory(Folder));
    EXPECT_TRUE(std::filesystem::is_directory(Folder / "empty.npm"));
}

TEST_F(TCatalogueTest, AShiftJisFileNameIsUtf8OnDisk) {
    const std::string name = Sjis("パズル-週刊.npm");
    const std::filesystem::path onDisk = Folder / "パズル-週刊.npm";
    WriteFile(onDisk, "x");
    Catalogue.StoreBook({256, 0, Sjis("週刊"), name});
    EXPECT_TRUE(IsPlainFileName(name));
    EXPECT_EQ(Catalogue.BookPath(0), onDisk.string());
    EXPECT_TRUE(Catalogue.DeleteBook(Catalogue.Items(0)));
    EXPECT_FALSE(std::filesystem::exists(onDisk));
}

TEST(TBookNameError, NamesTheFileInItsMessage) {
    const TBookNameError error("../x.npm");
    EXPECT_THAT(std::string(error.what()), ::testing::HasSubstr("../x.npm"));
    EXPECT_THAT(std::string(error.what()), ::testing::HasSubstr(Sjis("問題集")));
}

} // namespace
} // namespace ravelo
