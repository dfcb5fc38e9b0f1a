#include "cataloguefixture.h"

#include "files/sjis.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace ravelo {
namespace {

class TCataloguePasswordTest : public TCatalogueTest {
protected:
    TSecretKey Key(int32_t id, const std::string& name, const std::string& url = "") const {
        return {std::filesystem::weakly_canonical(CataloguePath()).string(), id, name, url};
    }
};

TEST_F(TCataloguePasswordTest, AnOldCataloguesPasswordMovesToTheStoreAtTheNextSave) {
    WriteFile(CataloguePath(),
              "N00000100,0,Puzzles,http://p.example,me,\"old secret\",me@p.example\r\n"
              "N00000101,0,Kept,,,,\r\n");
    Store.Secrets[Key(257, "Kept")] = "kept";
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
    EXPECT_EQ(Store.Secrets[(Key(256, "Puzzles", "http://p.example"))], "old secret");
    EXPECT_THAT(Store.Ops("store"), ElementsAre("256")) << "257 already holds its password";

    TDataList again(&Store, &Sink);
    again.LoadCatalogue(CataloguePath());
    EXPECT_EQ(again.Sites().FindSite(256)->Password, "old secret");
    EXPECT_FALSE(again.Dirty);
    EXPECT_THAT(Sink.Messages, IsEmpty());
}

TEST_F(TCataloguePasswordTest, ChangedClearedAndDeletedSitesUpdateTheStoreOnlyAfterTheFile) {
    Store.Secrets[Key(256, "A")] = "a";
    Store.Secrets[Key(257, "B")] = "b";
    Store.Secrets[Key(258, "C")] = "c";
    Load("N00000100,0,A,,,,\r\nN00000101,0,B,,,,\r\nN00000102,0,C,,,,\r\n");
    TNodeList& sites = Catalogue.Sites();
    sites.FindSite(256)->Password = "a2";
    sites.FindSite(257)->Password = "";
    Catalogue.SelectSite(sites.FindSite(258));
    Catalogue.DeleteCurrentSite();
    EXPECT_EQ(Store.Secrets.count(Key(258, "C")), 1u) << "kept until the file no longer names it";
    Store.Calls.clear();

    Catalogue.SaveCatalogue();
    EXPECT_EQ(Store.Secrets[Key(256, "A")], "a2");
    EXPECT_EQ(Store.Secrets.count(Key(257, "B")), 0u);
    EXPECT_EQ(Store.Secrets.count(Key(258, "C")), 0u);
    EXPECT_THAT(Store.Ops("store"), ElementsAre("256"));
    EXPECT_THAT(Store.Ops("remove"), ElementsAre("257", "258"));
}

// A pasted line break would end the site's line inside its quotes: the rest of the field would
// come back as lines of their own, here a book of this site on another site's file.
TEST_F(TCataloguePasswordTest, AFieldWithALineBreakIsNeverWrittenAndTheFileStays) {
    const std::string before = "N00000100,0,SecShop,,,,\r\n"
                               "N00000101,0,Mine,,,,\r\n"
                               "D:256,0,Weekly,SecShop-Weekly.npm\r\n";
    Store.Secrets[Key(257, "Mine")] = "old";
    Load(before);
    TNodeInfo values = *Catalogue.Sites().FindSite(257);
    values.LoginName = "bob\r\nD:257,0,X,SecShop-Weekly.npm\r\n";
    values.Password = "pa\tss\x01word\r\n";
    Catalogue.UpdateSite(*Catalogue.Sites().FindSite(257), values);
    Store.Calls.clear();

    Catalogue.SaveCatalogue();
    EXPECT_EQ(ReadFile(CataloguePath()), before);
    EXPECT_TRUE(Catalogue.Dirty) << "nothing was written";
    EXPECT_THAT(Store.Calls, IsEmpty()) << "the store follows the file only";
    ASSERT_EQ(Sink.Messages.size(), 1u);
    EXPECT_THAT(Sink.Texts()[0], HasSubstr(Sjis("データが書込めません!")));
    for (const char* secret : {"bob", "pa\tss", "word"})
        EXPECT_THAT(Sink.Texts()[0], Not(HasSubstr(secret)));
}

// A file-sync tool or another program wrote the catalogue after it was read: its version is
// kept beside it, and its sites' passwords stay in the store, as this session cannot tell them.
TEST_F(TCataloguePasswordTest, ACatalogueChangedOnDiskIsKeptBesideItAndItsPasswordsStay) {
    Load("N00000100,0,A,,,,\r\n");
    const std::string theirs = "N00000100,0,A,,,,\r\nN00000101,0,Theirs,,,,\r\n";
    WriteFile(CataloguePath(), theirs);
    Store.Secrets[Key(257, "Theirs")] = "their secret";
    Catalogue.AddSite(TNodeInfo{0, 0, "Ours", "", "", "ours", ""});

    Catalogue.SaveCatalogue();
    std::string backup;
    for (const auto& e : std::filesystem::directory_iterator(Folder))
        if (e.path().filename().string().starts_with("ravelo.def.changed-")) backup = e.path();
    ASSERT_FALSE(backup.empty());
    EXPECT_EQ(ReadFile(backup), theirs);
    EXPECT_EQ(ReadFile(CataloguePath()), "N00000100,0,A,,,,\r\nN00000101,0,Ours,,,,\r\n");
    EXPECT_EQ(Store.Secrets[Key(257, "Theirs")], "their secret");
    EXPECT_EQ(Store.Secrets[Key(257, "Ours")], "ours");
    ASSERT_EQ(Sink.Messages.size(), 1u);
    EXPECT_EQ(Sink.Messages[0].first, TMessageKind::Warning);
    EXPECT_TRUE(Sink.Texts()[0].ends_with("\n" + backup)) << Sink.Texts()[0];

    // Unchanged since this save: the next one neither keeps a copy nor spares stray entries.
    Catalogue.Sites().FindSite(257)->MailAddress = "o@example.org";
    Catalogue.Dirty = true;
    Catalogue.SaveCatalogue();
    EXPECT_EQ(Sink.Messages.size(), 1u);
    EXPECT_EQ(Store.Secrets.count(Key(257, "Theirs")), 0u);
}

TEST_F(TCataloguePasswordTest, ANewSiteClearsWhatAnEarlierSessionLeftUnderItsId) {
    Store.Secrets[Key(257, "B")] = "left over";
    Load("N00000100,0,A,,,,\r\n");
    Catalogue.Sites().NewSite(0, "B");
    Catalogue.SaveCatalogue();
    EXPECT_EQ(Store.Secrets.count(Key(257, "B")), 0u);
}

TEST_F(TCataloguePasswordTest, AnEntryTheStoreDidNotShowIsNotRemoved) {
    // The store could not say at load time (a locked keyring); its entries survive a save
    // made after it came back.
    Store.Secrets[Key(256, "A")] = "hidden";
    Store.Unreachable = true;
    Load("N00000100,0,A,,,,\r\n");
    Store.Unreachable = false;
    Catalogue.Sites().NewSite(0, "B");
    Store.Calls.clear();
    Catalogue.SaveCatalogue();
    EXPECT_EQ(Store.Secrets[Key(256, "A")], "hidden");
    EXPECT_THAT(Store.Ops("remove"), IsEmpty());
}

TEST_F(TCataloguePasswordTest, TwoCataloguesUseTheirOwnKeysForTheSameSiteId) {
    Load("N00000100,0,A,,,x,\r\n");
    Catalogue.SaveCatalogue();
    const std::filesystem::path other = Folder / "copy.def";
    WriteFile(other, "N00000100,0,A,,,y,\r\n");
    TDataList second(&Store, &Sink);
    second.LoadCatalogue(other.string());
    second.SaveCatalogue();
    EXPECT_EQ(Store.Secrets[Key(256, "A")], "x");
    EXPECT_EQ(Store.Secrets[(TSecretKey{other.string(), 256, "A", ""})], "y");
    EXPECT_EQ(Store.Calls[0].Key.Catalogue, Key(256, "A").Catalogue) << "the absolute path";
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
                                         "N00000102,0,Old,,,\"from file\",\r\n")
        << "an old password stays in the file until the store takes it";
    EXPECT_EQ(Catalogue.Sites().FindSite(256)->Password, "typed") << "still there to be typed";
    EXPECT_EQ(Sink.Messages.size(), 2u) << "told once that the old password stays in the file";

    // A later save with the store back moves it.
    Store.Unreachable = false;
    TDataList again(&Store, &Sink);
    again.LoadCatalogue(CataloguePath());
    again.SaveCatalogue();
    EXPECT_EQ(Store.Secrets[Key(258, "Old")], "from file");
    EXPECT_EQ(ReadFile(CataloguePath()), "N00000100,0,A,,,,\r\n"
                                         "N00000101,0,B,,,,\r\n"
                                         "N00000102,0,Old,,,,\r\n");
}

TEST_F(TCataloguePasswordTest, WithoutAnyStoreGivenPasswordsStayInMemoryOnly) {
    TDataList memoryOnly;
    WriteFile(CataloguePath(), "N00000100,0,A,,,secret,\r\n");
    memoryOnly.LoadCatalogue(CataloguePath());
    memoryOnly.SaveCatalogue();
    EXPECT_EQ(ReadFile(CataloguePath()), "N00000100,0,A,,,secret,\r\n") << "not rewritten";
    memoryOnly.LoadCatalogue(CataloguePath());
    EXPECT_EQ(memoryOnly.Sites().Items(0)->Password, "secret") << "kept for the session";
}

// An entry under a site's id but another name or address is a deleted site's (the keyring
// was locked when it went, and a later site took its id) or the site's own from before a
// rename made while the keyring was locked; nothing tells which. It is offered to no site and
// kept until the site has a password of its own. An entry whose id no site has goes.
TEST_F(TCataloguePasswordTest, AnEntryUnderASitesIdButAnotherNameIsNeitherOfferedNorLost) {
    const TSecretKey unplaced = Key(257, "Old", "http://old.example");
    Store.Secrets[unplaced] = "old password";
    Store.Secrets[Key(256, "A")] = "a";
    Store.Secrets[Key(258, "Gone")] = "gone";
    Load("N00000100,0,A,,,,\r\nN00000101,0,New,http://new.example,,,\r\n");
    EXPECT_EQ(Catalogue.Sites().FindSite(257)->Password, "");
    EXPECT_EQ(Catalogue.Sites().FindSite(256)->Password, "a");
    Catalogue.Dirty = true;
    Catalogue.SaveCatalogue();
    EXPECT_EQ(Store.Secrets.count(unplaced), 1u);
    EXPECT_EQ(Store.Secrets.count(Key(258, "Gone")), 0u);
    EXPECT_EQ(Store.Secrets.at(Key(256, "A")), "a");

    Catalogue.Sites().FindSite(257)->Password = "new";
    Catalogue.Dirty = true;
    Catalogue.SaveCatalogue();
    EXPECT_EQ(Store.Secrets.count(unplaced), 0u);
    EXPECT_EQ(Store.Secrets.at(Key(257, "New", "http://new.example")), "new");
}

TEST_F(TCataloguePasswordTest, ChangingASitesAddressMovesItsPassword) {
    Store.Secrets[Key(256, "A", "http://a.example")] = "a";
    Load("N00000100,0,A,http://a.example,,,\r\n");
    Catalogue.Sites().FindSite(256)->SiteUrl = "http://b.example";
    Catalogue.Dirty = true;
    Catalogue.SaveCatalogue();
    EXPECT_EQ(Store.Secrets.size(), 1u);
    EXPECT_EQ(Store.Secrets[Key(256, "A", "http://b.example")], "a");
}

TEST_F(TCataloguePasswordTest, APartlyReadCatalogueIsNotRewrittenForThePasswordMoveAlone) {
    const std::string file = "N00000100,0,A,,,secret,\r\nNxyz,0,B,,,,\r\n";
    Load(file);
    EXPECT_FALSE(Catalogue.Dirty);
    Catalogue.SaveCatalogue();
    EXPECT_EQ(ReadFile(CataloguePath()), file);

    // A change of the user's does write it, after keeping the original beside it.
    Catalogue.Sites().NewSite(0, "C");
    Catalogue.SaveCatalogue();
    int backups = 0;
    for (const auto& e : std::filesystem::directory_iterator(Folder))
        if (e.path().filename().string().starts_with("ravelo.def.damaged-")) {
            ++backups;
            EXPECT_EQ(ReadFile(e.path()), file);
            EXPECT_THAT(Sink.Texts().back(), HasSubstr(e.path().string()));
        }
    EXPECT_EQ(backups, 1);
}

TEST_F(TCataloguePasswordTest, ANulByteIsDamage) {
    Load(std::string("N00000100,0,A,,,,\r\nN00000101,0,B\0x,,,,\r\nN00000102,0,C,,,,\r\n", 59));
    EXPECT_THAT(SiteIds(), ElementsAre("256"));
    ASSERT_EQ(Sink.Texts().size(), 1u);
    EXPECT_EQ(Sink.Texts()[0], Sjis("データが読込めません!\n") + CataloguePath() +
                                   Sjis("\n2 行目に NUL 文字があります"));
}

} // namespace
} // namespace ravelo
