#include "cataloguefixture.h"

#include "files/sjis.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace ravelo {
namespace {

class TCataloguePasswordTest : public TCatalogueTest {
protected:
    TSecretKey Key(int32_t id) const {
        return {std::filesystem::weakly_canonical(CataloguePath()).string(), id};
    }
};

TEST_F(TCataloguePasswordTest, AnOldCataloguesPasswordMovesToTheStoreAtTheNextSave) {
    WriteFile(CataloguePath(),
              "N00000100,0,Puzzles,http://p.example,me,\"old secret\",me@p.example\r\n"
              "N00000101,0,Kept,,,,\r\n");
    Store.Secrets[Key(257)] = "kept";
    Catalogue.LoadCatalogue(CataloguePath());
    EXPECT_EQ(Catalogue.Sites().FindSite(256)->Password, "old secret");
    EXPECT_EQ(Catalogue.Sites().FindSite(257)->Password, "kept");
    EXPECT_THAT(Store.Ops("fetch"), ElementsAre("257")) << "a password in the file wins";
    EXPECT_TRUE(Catalogue.Dirty);
    EXPECT_EQ(Catalogue.Sites().SiteLine(0),
              "N00000100,0,Puzzles,http://p.example,me,\"old secret\",me@p.example");

    Catalogue.SaveCatalogue();
    EXPECT_EQ(ReadFile(CataloguePath()), "N00000100,0,Puzzles,http://p.example,me,,me@p.example\r\n"
                                         "N00000101,0,Kept,,,,\r\n");
    EXPECT_EQ(Store.Secrets[Key(256)], "old secret");
    EXPECT_THAT(Store.Ops("store"), ElementsAre("256")) << "257 already holds its password";

    TDataList again(&Store, &Sink);
    again.LoadCatalogue(CataloguePath());
    EXPECT_EQ(again.Sites().FindSite(256)->Password, "old secret");
    EXPECT_FALSE(again.Dirty);
    EXPECT_THAT(Sink.Messages, IsEmpty());
}

TEST_F(TCataloguePasswordTest, ChangedClearedAndDeletedSitesUpdateTheStoreOnlyAfterTheFile) {
    Store.Secrets[Key(256)] = "a";
    Store.Secrets[Key(257)] = "b";
    Store.Secrets[Key(258)] = "c";
    Load("N00000100,0,A,,,,\r\nN00000101,0,B,,,,\r\nN00000102,0,C,,,,\r\n");
    TNodeList& sites = Catalogue.Sites();
    sites.FindSite(256)->Password = "a2";
    sites.FindSite(257)->Password = "";
    Catalogue.SelectSite(sites.FindSite(258));
    Catalogue.DeleteCurrentSite();
    EXPECT_EQ(Store.Secrets.count(Key(258)), 1u) << "kept until the file no longer names it";
    Store.Calls.clear();

    Catalogue.SaveCatalogue();
    EXPECT_EQ(Store.Secrets[Key(256)], "a2");
    EXPECT_EQ(Store.Secrets.count(Key(257)), 0u);
    EXPECT_EQ(Store.Secrets.count(Key(258)), 0u);
    EXPECT_THAT(Store.Ops("store"), ElementsAre("256"));
    EXPECT_THAT(Store.Ops("remove"), ElementsAre("257", "258"));
}

TEST_F(TCataloguePasswordTest, ANewSiteClearsWhatAnEarlierSessionLeftUnderItsId) {
    Store.Secrets[Key(257)] = "left over";
    Load("N00000100,0,A,,,,\r\n");
    Catalogue.Sites().NewSite(0, "B");
    Catalogue.SaveCatalogue();
    EXPECT_EQ(Store.Secrets.count(Key(257)), 0u);
}

TEST_F(TCataloguePasswordTest, AnEntryTheStoreDidNotShowIsNotRemoved) {
    // A locked keyring answers a lookup with nothing; its entries must survive a save.
    Load("N00000100,0,A,,,,\r\n");
    Store.Secrets[Key(256)] = "hidden";
    Catalogue.Sites().NewSite(0, "B");
    Store.Calls.clear();
    Catalogue.SaveCatalogue();
    EXPECT_EQ(Store.Secrets[Key(256)], "hidden");
    EXPECT_THAT(Store.Ops("remove"), ElementsAre("257"));
}

TEST_F(TCataloguePasswordTest, TwoCataloguesUseTheirOwnKeysForTheSameSiteId) {
    Load("N00000100,0,A,,,x,\r\n");
    Catalogue.SaveCatalogue();
    const std::filesystem::path other = Folder / "copy.def";
    WriteFile(other, "N00000100,0,A,,,y,\r\n");
    TDataList second(&Store, &Sink);
    second.LoadCatalogue(other.string());
    second.SaveCatalogue();
    EXPECT_EQ(Store.Secrets[Key(256)], "x");
    EXPECT_EQ(Store.Secrets[(TSecretKey{other.string(), 256})], "y");
    EXPECT_EQ(Store.Calls[0].Key.Catalogue, Key(256).Catalogue) << "the absolute path";
}

TEST_F(TCataloguePasswordTest, WithoutAStorePasswordsLastTheSessionAndTheUserIsToldOnce) {
    Store.Unreachable = true;
    Load("N00000100,0,A,,,,\r\n"
         "N00000101,0,B,,,,\r\n"
         "N00000102,0,Old,,,\"from file\",\r\n");
    ASSERT_EQ(Sink.Messages.size(), 1u);
    EXPECT_EQ(Sink.Messages[0].first, TMessageKind::Warning);
    EXPECT_THAT(Sink.Messages[0].second, HasSubstr(Sjis("パスワード")));
    EXPECT_EQ(Catalogue.Sites().FindSite(258)->Password, "from file");

    Catalogue.Sites().FindSite(256)->Password = "typed";
    Catalogue.Dirty = true;
    Catalogue.SaveCatalogue();
    EXPECT_EQ(ReadFile(CataloguePath()), "N00000100,0,A,,,,\r\n"
                                         "N00000101,0,B,,,,\r\n"
                                         "N00000102,0,Old,,,,\r\n");
    EXPECT_EQ(Catalogue.Sites().FindSite(256)->Password, "typed") << "still there to be typed";
    EXPECT_EQ(Sink.Messages.size(), 1u);
}

TEST_F(TCataloguePasswordTest, WithoutAnyStoreGivenPasswordsStayInMemoryOnly) {
    TDataList memoryOnly;
    WriteFile(CataloguePath(), "N00000100,0,A,,,secret,\r\n");
    memoryOnly.LoadCatalogue(CataloguePath());
    memoryOnly.SaveCatalogue();
    EXPECT_EQ(ReadFile(CataloguePath()), "N00000100,0,A,,,,\r\n");
    memoryOnly.LoadCatalogue(CataloguePath());
    EXPECT_EQ(memoryOnly.Sites().Items(0)->Password, "secret") << "kept for the session";
}

} // namespace
} // namespace ravelo
