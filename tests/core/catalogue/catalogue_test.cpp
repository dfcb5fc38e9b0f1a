#include "cataloguefixture.h"

#include "files/sjis.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace ravelo {
namespace {

TEST_F(TCatalogueTest, NewSitesTakeTheSmallestFreeIdFrom256) {
    TNodeList& sites = Catalogue.Sites();
    EXPECT_EQ(sites.NewSite(0, "a")->SiteId, 256);
    TNodeInfo* second = sites.NewSite(0, "b");
    EXPECT_EQ(second->SiteId, 257);
    EXPECT_EQ(sites.NewSite(0, "c")->SiteId, 258);
    sites.DeleteSiteTree(second);
    EXPECT_EQ(sites.NewSite(0, "d")->SiteId, 257);
    EXPECT_THAT(SiteIds(), ElementsAre("256", "258", "257"));
    EXPECT_EQ(sites.FindSite(257)->SiteName, "d");
    EXPECT_EQ(sites.FindSite(-1), nullptr);
    EXPECT_EQ(sites.FindSite(999), nullptr);
}

TEST_F(TCatalogueTest, WritesSitesThenBooksInTheirOrderAndReadsThemBack) {
    Catalogue.LoadCatalogue(CataloguePath()); // no file yet: empty, no message
    EXPECT_FALSE(Catalogue.Dirty);
    TNodeList& sites = Catalogue.Sites();
    TNodeInfo* child = sites.NewSite(256, "Child"); // 256 itself is made next
    TNodeInfo* puzzles = sites.NewSite(0, "Puzzles");
    TNodeInfo* mine = sites.NewSite(0, "My Site");
    mine->SiteUrl = "https://example.org/a,b";
    mine->LoginName = "me";
    mine->MailAddress = "me@example.org";
    ASSERT_EQ(puzzles->SiteId, 257);
    ASSERT_EQ(child->SiteId, 256);
    Catalogue.StoreBook({257, 0, "Weekly", "Puzzles-Weekly.npm"});
    Catalogue.StoreBook({256, 7, "My Book", ""});
    Catalogue.StoreBook({257, 0, "Daily", "Puzzles-Daily.npm"});
    Catalogue.SaveCatalogue();
    EXPECT_FALSE(Catalogue.Dirty);

    EXPECT_EQ(ReadFile(CataloguePath()), "N00000101,0,Puzzles,,,,\r\n"
                                         "N00000102,0,\"My Site\",\"https://example.org/a,b\",me,,"
                                         "me@example.org\r\n"
                                         "N00000100,256,Child,,,,\r\n"
                                         "D:256,7,\"My Book\",\r\n"
                                         "D:257,0,Daily,Puzzles-Daily.npm\r\n"
                                         "D:257,0,Weekly,Puzzles-Weekly.npm\r\n");

    TDataList again(&Store, &Sink);
    again.LoadCatalogue(CataloguePath());
    ASSERT_EQ(again.Sites().Count(), 3u);
    const TNodeInfo* read = again.Sites().FindSite(258);
    EXPECT_EQ(read->SiteName, "My Site");
    EXPECT_EQ(read->SiteUrl, "https://example.org/a,b");
    EXPECT_EQ(read->MailAddress, "me@example.org");
    EXPECT_EQ(again.Sites().FindSite(256)->ParentId, 256);
    ASSERT_EQ(again.Count(), 3u);
    EXPECT_EQ(again.Items(0)->Text, "My Book");
    EXPECT_EQ(again.Items(0)->Flag, 7);
    EXPECT_EQ(again.Items(0)->Data, "");
    EXPECT_FALSE(again.Dirty);
    EXPECT_THAT(Sink.Messages, IsEmpty());
}

TEST_F(TCatalogueTest, ReadsOnlyUpperCaseLinesAllowsBlanksAndKeepsEmptyFileNames) {
    Load("N00000100,0,Puzzles,,,,\r\n"
         "  \tN00000101,0,Lead\r\n" // leading blanks, missing items read as empty
         "n00000102,0,lower,,,,\r\n"
         "d:256,0,lower,lower.npm\r\n"
         "\r\n"
         "# D:256,0,comment,c.npm\r\n"
         "D:256,0,Weekly,\r\n" // no file name
         "   D:257,0,Sunday,Lead-Sunday.npm   \r\n"
         "D:256,0,Old,Puzzles-Case.npm\r\n"
         "D:256,0,New,PUZZLES-case.NPM\r\n" // same file regardless of case: replaces
         "D:256,0,too,many,items\r\n"
         "D:256,0,few\r\n");
    EXPECT_THAT(SiteIds(), ElementsAre("256", "257"));
    EXPECT_EQ(Catalogue.Sites().FindSite(257)->SiteName, "Lead");
    EXPECT_EQ(Catalogue.Sites().FindSite(257)->MailAddress, "");
    EXPECT_THAT(Books(), ElementsAre("256:New:PUZZLES-case.NPM",
                                     "256:Weekly:", "257:Sunday:Lead-Sunday.npm"));
    EXPECT_FALSE(Catalogue.Dirty);
}

TEST_F(TCatalogueTest, StoreBookReplacesOnlyTheSameFileOfTheSameSite) {
    const std::string kanji = Sjis("週"); // 0x8F 0x54: its trail byte is the letter T
    const std::string other = Sjis("称"); // 0x8F 0x74: trail byte t
    EXPECT_EQ(Catalogue.StoreBook({256, 0, "a", "X" + kanji + ".npm"}), 0u);
    EXPECT_EQ(Catalogue.StoreBook({256, 0, "b", "x" + kanji + ".NPM"}), 0u);
    EXPECT_EQ(Catalogue.StoreBook({256, 0, "c", "x" + other + ".npm"}), 1u)
        << "a trail byte is no letter: these are two files";
    EXPECT_EQ(Catalogue.StoreBook({257, 0, "d", "x" + kanji + ".npm"}), 2u);
    EXPECT_EQ(Catalogue.Items(0)->Text, "b");
    EXPECT_TRUE(Catalogue.Dirty);
}

TEST_F(TCatalogueTest, ASitesBooksComeSortedAsReadThenAddedInOrder) {
    Load("N00000100,0,A,,,,\r\n"
         "N00000101,0,B,,,,\r\n"
         "D:256,0,cherry,c.npm\r\n"
         "D:257,0,other,o.npm\r\n"
         "D:256,0,Banana,b.npm\r\n"
         "D:256,0,apple,a2.npm\r\n"
         "D:256,0,Apple,a1.npm\r\n");
    Catalogue.StoreBook({256, 0, "Zebra", "z.npm"});
    Catalogue.StoreBook({256, 0, "aardvark", "aa.npm"});
    std::vector<std::string> listed;
    for (const TDataInfo* book : Catalogue.BooksOf(Catalogue.Sites().FindSite(256)))
        listed.push_back(book->Text);
    EXPECT_THAT(listed, ElementsAre("apple", "Apple", "Banana", "cherry", "Zebra", "aardvark"));
    EXPECT_THAT(Catalogue.BooksOf(nullptr), IsEmpty());
}

TEST_F(TCatalogueTest, DeletingASiteTakesItsChildSitesAndAllTheirBookFiles) {
    for (const char* name : {"A-Weekly.npm", "C-Daily.npm", "B-Weekly.npm"})
        WriteFile(Folder / name, "1,0,x,y,\r\n");
    Load("N00000100,0,A,,,,\r\n"
         "N00000101,0,B,,,,\r\n"
         "N0000012C,256,C,,,,\r\n"    // 300, below 256
         "N0000012D,300,D,,,,\r\n"    // 301, below 300
         "N0000012E,302,Loop,,,,\r\n" // 302, its own parent: deleting it must end
         "D:256,0,Weekly,A-Weekly.npm\r\n"
         "D:300,0,Daily,C-Daily.npm\r\n"
         "D:301,0,NoFile,D-NoFile.npm\r\n"
         "D:257,0,Weekly,B-Weekly.npm\r\n");
    std::vector<int32_t> deleted;
    Catalogue.Sites().OnSiteDeleted = [&](int32_t id) {
        deleted.push_back(id);
        Catalogue.DeleteSiteBooks(id);
    };
    Catalogue.SelectSite(Catalogue.Sites().FindSite(256));
    Catalogue.DeleteCurrentSite();

    EXPECT_THAT(deleted, ElementsAre(301, 300, 256));
    EXPECT_EQ(Catalogue.CurrentSite, nullptr);
    EXPECT_THAT(SiteIds(), ElementsAre("257", "302"));
    EXPECT_THAT(Books(), ElementsAre("257:Weekly:B-Weekly.npm"));
    EXPECT_FALSE(std::filesystem::exists(Folder / "A-Weekly.npm"));
    EXPECT_FALSE(std::filesystem::exists(Folder / "C-Daily.npm"));
    EXPECT_TRUE(std::filesystem::exists(Folder / "B-Weekly.npm"));
    EXPECT_TRUE(Catalogue.Dirty);

    Catalogue.Sites().DeleteSiteTree(Catalogue.Sites().FindSite(302));
    EXPECT_THAT(SiteIds(), ElementsAre("257"));
}

TEST_F(TCatalogueTest, DeleteBookRemovesItsFileAndRefusesARecordNotInTheCatalogue) {
    WriteFile(Folder / "P-W.npm", "x");
    Catalogue.StoreBook({256, 0, "W", "P-W.npm"});
    Catalogue.StoreBook({256, 0, "V", "P-V.npm"}); // no file: the record goes all the same
    Catalogue.Dirty = false;
    TDataInfo stranger{256, 0, "W", "P-W.npm"};
    EXPECT_FALSE(Catalogue.DeleteBook(&stranger));
    EXPECT_FALSE(Catalogue.Dirty);
    EXPECT_TRUE(Catalogue.DeleteBook(Catalogue.Items(0)));
    EXPECT_TRUE(Catalogue.DeleteBook(Catalogue.Items(0)));
    EXPECT_FALSE(std::filesystem::exists(Folder / "P-W.npm"));
    EXPECT_EQ(Catalogue.Count(), 0u);
    EXPECT_TRUE(Catalogue.Dirty);
}

TEST_F(TCatalogueTest, AnUnchangedEmptyCatalogueWritesNothingAChangedOneAnEmptyFile) {
    Catalogue.LoadCatalogue(CataloguePath());
    Catalogue.SaveCatalogue();
    EXPECT_FALSE(std::filesystem::exists(CataloguePath()));

    Load("N00000100,0,Last,,,,\r\n");
    Catalogue.SelectSite(Catalogue.Sites().Items(0));
    Catalogue.DeleteCurrentSite();
    Catalogue.SaveCatalogue();
    ASSERT_TRUE(std::filesystem::exists(CataloguePath()));
    EXPECT_EQ(ReadFile(CataloguePath()), "");
    EXPECT_THAT(Sink.Messages, IsEmpty());
}

TEST_F(TCatalogueTest, AFailedReadReportsAndKeepsWhatWasReadUnchangedAndUnsorted) {
    Load("N00000100,0,Good,,,,\r\n"
         "D:256,0,b,b.npm\r\n"
         "D:256,0,a,a.npm\r\n"
         "Nxyz,0,Bad,,,,\r\n"
         "N00000101,0,Never,,,,\r\n");
    EXPECT_THAT(SiteIds(), ElementsAre("256"));
    EXPECT_THAT(Books(), ElementsAre("256:b:b.npm", "256:a:a.npm"));
    EXPECT_FALSE(Catalogue.Dirty);
    ASSERT_EQ(Sink.Messages.size(), 1u);
    EXPECT_TRUE(Sink.Messages[0].second.starts_with(Sjis("データが読込めません!") + "\n" +
                                                    CataloguePath() + "\n"));
    EXPECT_THAT(Sink.Messages[0].second, ::testing::HasSubstr(Sjis("は整数ではありません")));

    // A folder where the file should be cannot be read either.
    std::filesystem::remove(CataloguePath());
    std::filesystem::create_directory(CataloguePath());
    Catalogue.LoadCatalogue(CataloguePath());
    EXPECT_EQ(Catalogue.Sites().Count(), 0u);
    ASSERT_EQ(Sink.Messages.size(), 2u);
    EXPECT_EQ(Sink.Messages[1].second, Sjis("データが読込めません!") + "\n" + CataloguePath() +
                                           "\n" + Sjis("ファイルではなくフォルダです"));
    EXPECT_FALSE(Catalogue.Dirty);
}

TEST_F(TCatalogueTest, ABookLineWithASiteIdPast32BitsIsDamageNotAnotherSitesBook) {
    Load("N00000100,0,A,,,,\r\n"
         "D:4294967552,0,x,x.npm\r\n" // 2^32 + 256
         "D:256,0,y,y.npm\r\n");
    EXPECT_THAT(Books(), IsEmpty());
    ASSERT_EQ(Sink.Messages.size(), 1u);
    EXPECT_THAT(Sink.Messages[0].second,
                ::testing::HasSubstr(Sjis("'4294967552' は範囲外の整数です")));
}

TEST_F(TCatalogueTest, AFailedWriteKeepsTheOldFileTheStoreAndTheChangesToWrite) {
    Load("N00000100,0,Old,,,,\r\n");
    const std::string before = ReadFile(CataloguePath());
    Catalogue.Sites().Items(0)->Password = "secret";
    Catalogue.Sites().NewSite(0, "New");
    Catalogue.CataloguePath = (Root / "missing" / "ravelo.def").string();
    Store.Calls.clear();
    Catalogue.SaveCatalogue();
    ASSERT_EQ(Sink.Messages.size(), 1u);
    EXPECT_EQ(Sink.Messages[0].second, Sjis("データが書込めません!") + "\n" +
                                           Catalogue.CataloguePath + "\n" +
                                           Sjis("ファイルまたはフォルダがありません"));
    EXPECT_TRUE(Catalogue.Dirty) << "the new site is still to be written";
    EXPECT_THAT(Store.Calls, IsEmpty());
    EXPECT_EQ(ReadFile(CataloguePath()), before);

    // Where the file cannot go, a recovery copy keeps the sites and books.
    std::string copy, error;
    ASSERT_TRUE(Catalogue.WriteRecoveryCopy((Root / "recovered").string(), copy, error)) << error;
    EXPECT_EQ(std::filesystem::path(copy).parent_path(), Root / "recovered");
    EXPECT_NE(ReadFile(copy).find("New"), std::string::npos);

    Catalogue.CataloguePath = CataloguePath();
    Catalogue.SaveCatalogue(); // tried again
    EXPECT_EQ(Sink.Messages.size(), 1u);
    EXPECT_FALSE(Catalogue.Dirty);
    EXPECT_NE(ReadFile(CataloguePath()).find("New"), std::string::npos);
}

} // namespace
} // namespace ravelo
