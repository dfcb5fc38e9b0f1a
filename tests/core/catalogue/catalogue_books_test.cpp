// The catalogue's own bookkeeping of sites and books: what the window asks of it when the user
// adds, edits, renames and deletes.
#include "cataloguefixture.h"

#include "files/sjis.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace ravelo {
namespace {

// Two sites whose names let a book of one take the file of a book of the other.
class TCatalogueBooksTest : public TCatalogueTest {
protected:
    void SetUp() override {
        TCatalogueTest::SetUp();
        Load("N00000100,0,P,,,,\r\n"
             "N00000101,0,P-Q,,,,\r\n"
             "D:256,0,Weekly,P-Weekly.npm\r\n"
             "D:256,0," +
             Sjis("ａｂｃ") + ",P-abc.npm\r\n" + "D:257,0,Daily,P-Q-Daily.npm\r\n");
        Catalogue.SelectSite(Catalogue.Sites().FindSite(256));
    }
    TDataInfo& Book(const std::string& name) {
        for (TDataInfo* book : Catalogue.BooksOf(Catalogue.CurrentSite))
            if (book->Text == name) return *book;
        throw std::logic_error("no book " + name);
    }
    std::string Path(const std::string& file) const { return (Folder / file).string(); }
};

TEST_F(TCatalogueBooksTest, AddingAndUpdatingASiteTakesItsFiveValuesAndKeepsItsId) {
    Catalogue.Dirty = false;
    TNodeInfo* site =
        Catalogue.AddSite({0, 999, "New", "https://n.example/", "me", "pw", "me@n.example"});
    EXPECT_EQ(site->SiteId, 258) << "the catalogue's id, not the values'";
    EXPECT_TRUE(Catalogue.Dirty);
    Catalogue.Dirty = false;
    Catalogue.UpdateSite(*site, {0, 5, "Renamed", "https://r.example/", "you", "pw2", ""});
    EXPECT_EQ(site->SiteId, 258);
    EXPECT_TRUE(Catalogue.Dirty);
    Catalogue.SaveCatalogue();
    EXPECT_THAT(ReadFile(CataloguePath()),
                ::testing::HasSubstr("N00000102,0,Renamed,https://r.example/,you,,\r\n"));
    EXPECT_THAT(Store.Ops("store"), ElementsAre("258")) << "the password goes to the store";
}

TEST_F(TCatalogueBooksTest, AddingABookChecksItsNameInTheSiteAndItsFileInTheCatalogue) {
    const struct {
        std::string Name;
        TBookOutcome Outcome;
        std::string FileName;
    } refused[] = {
        {"", TBookOutcome::EmptyName, ""},
        {"WEEKLY", TBookOutcome::NameTaken, ""},
        {Sjis("ＡＢＣ"), TBookOutcome::NameTaken, ""}, // full-width letters have case too
        {"Q-Daily", TBookOutcome::FileTaken, "P-Q-Daily.npm"},
    };
    Catalogue.Dirty = false;
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Name);
        const TBookChange change = Catalogue.AddBook(c.Name);
        EXPECT_EQ(change.Outcome, c.Outcome);
        EXPECT_EQ(change.Book, nullptr);
        EXPECT_EQ(change.FileName, c.FileName);
    }
    EXPECT_EQ(Catalogue.Count(), 3u);
    EXPECT_FALSE(Catalogue.Dirty);

    const TBookChange added = Catalogue.AddBook("Daily"); // another site's name is free
    ASSERT_EQ(added.Outcome, TBookOutcome::Done);
    EXPECT_EQ(added.Book, Catalogue.Items(3));
    EXPECT_EQ(Books().back(), "256:Daily:P-Daily.npm");
    EXPECT_TRUE(Catalogue.Dirty);
    EXPECT_FALSE(std::filesystem::exists(Path("P-Daily.npm"))) << "written with its first quiz";

    Catalogue.SelectSite(nullptr);
    EXPECT_EQ(Catalogue.AddBook("Other").Outcome, TBookOutcome::NoSite);
}

TEST_F(TCatalogueBooksTest, RenamingMovesTheFileAndTellsBothPaths) {
    WriteFile(Path("P-Weekly.npm"), "quizzes");
    Catalogue.Dirty = false;
    const TBookChange change = Catalogue.RenameBook(Book("Weekly"), "weekly");
    ASSERT_EQ(change.Outcome, TBookOutcome::Done) << "its own name in another case";
    EXPECT_EQ(change.OldPath, Path("P-Weekly.npm"));
    EXPECT_EQ(change.NewPath, Path("P-weekly.npm"));
    EXPECT_EQ(ReadFile(Path("P-weekly.npm")), "quizzes");
    EXPECT_FALSE(std::filesystem::exists(Path("P-Weekly.npm")));
    EXPECT_EQ(change.Book->Data, "P-weekly.npm");
    EXPECT_TRUE(Catalogue.Dirty);

    // Never written: the record alone takes the name, unless a file has it already.
    EXPECT_EQ(Catalogue.RenameBook(Book(Sjis("ａｂｃ")), "xyz").Outcome, TBookOutcome::Done);
    EXPECT_FALSE(std::filesystem::exists(Path("P-xyz.npm")));
    WriteFile(Path("P-taken.npm"), "someone else's");
    const TBookChange onto = Catalogue.RenameBook(Book("xyz"), "taken");
    EXPECT_EQ(onto.Outcome, TBookOutcome::RenameFailed);
    EXPECT_EQ(Book("xyz").Data, "P-xyz.npm");

    const TBookChange written = Catalogue.RenameBook(Book("weekly"), "taken");
    EXPECT_EQ(written.Outcome, TBookOutcome::RenameFailed);
    EXPECT_FALSE(written.Error.empty());
    EXPECT_EQ(ReadFile(Path("P-taken.npm")), "someone else's");
    EXPECT_EQ(ReadFile(Path("P-weekly.npm")), "quizzes");
}

// Two books on one file would write over each other's quizzes.
TEST_F(TCatalogueBooksTest, RenamingOntoAnotherBooksNameOrFileIsRefused) {
    WriteFile(Path("P-Weekly.npm"), "weekly");
    Catalogue.Dirty = false;
    EXPECT_EQ(Catalogue.RenameBook(Book("Weekly"), Sjis("ＡＢＣ")).Outcome,
              TBookOutcome::NameTaken);
    const TBookChange change = Catalogue.RenameBook(Book("Weekly"), "Q-Daily");
    EXPECT_EQ(change.Outcome, TBookOutcome::FileTaken);
    EXPECT_EQ(change.FileName, "P-Q-Daily.npm");
    EXPECT_EQ(ReadFile(Path("P-Weekly.npm")), "weekly");
    EXPECT_EQ(Book("Weekly").Data, "P-Weekly.npm");
    EXPECT_FALSE(Catalogue.Dirty);
}

// A book whose file name the disk refuses could be filled but never written.
TEST_F(TCatalogueBooksTest, AFileNamePast255BytesIsRefusedWhereABookIsMadeOrRenamed) {
    std::string kanji100;
    for (int i = 0; i < 100; ++i) kanji100 += "漢";
    TNodeInfo* site = Catalogue.AddSite({0, 0, Utf8ToSjis(kanji100), "", "", "", ""});
    Catalogue.SelectSite(site);
    Catalogue.Dirty = false;
    const TBookChange weekly = Catalogue.AddBook("Weekly");
    EXPECT_EQ(weekly.Outcome, TBookOutcome::NameTooLong);
    EXPECT_EQ(weekly.Book, nullptr);
    EXPECT_EQ(Catalogue.Count(), 3u);
    EXPECT_FALSE(Catalogue.Dirty);

    // "P-" + name + ".npm": 255 bytes are the most a file name may have.
    Catalogue.SelectSite(Catalogue.Sites().FindSite(256));
    EXPECT_EQ(Catalogue.AddBook(std::string(249, 'a')).Outcome, TBookOutcome::Done);
    EXPECT_EQ(Catalogue.AddBook(std::string(250, 'b')).Outcome, TBookOutcome::NameTooLong);
    WriteFile(Path("P-Weekly.npm"), "weekly");
    EXPECT_EQ(Catalogue.RenameBook(Book("Weekly"), std::string(250, 'c')).Outcome,
              TBookOutcome::NameTooLong);
    EXPECT_EQ(ReadFile(Path("P-Weekly.npm")), "weekly");
    EXPECT_EQ(Book("Weekly").Data, "P-Weekly.npm");

    // A site leaves room for books when a one-letter book's file fits.
    EXPECT_FALSE(SiteNameLeavesRoomForBooks(Utf8ToSjis(kanji100)));
    EXPECT_TRUE(SiteNameLeavesRoomForBooks(std::string(249, 's')));
    EXPECT_FALSE(SiteNameLeavesRoomForBooks(std::string(250, 's')));
}

TEST_F(TCatalogueTest, ABookWithATooLongFileNameStillLoadsAndCanBeRenamedShorter) {
    const std::string name(300, 'w');
    Load("N00000100,0,P,,,,\r\nD:256,0," + name + ",P-" + name + ".npm\r\n");
    ASSERT_THAT(Books(), ElementsAre("256:" + name + ":P-" + name + ".npm"));
    EXPECT_THAT(Sink.Messages, IsEmpty());
    Catalogue.SelectSite(Catalogue.Sites().FindSite(256));
    const TBookChange renamed = Catalogue.RenameBook(*Catalogue.Items(0), "Weekly");
    EXPECT_EQ(renamed.Outcome, TBookOutcome::Done) << "no file can have had the old name";
    EXPECT_THAT(Books(), ElementsAre("256:Weekly:P-Weekly.npm"));
}

TEST_F(TCatalogueTest, AFileTwoBooksNameGoesWithTheLastOfThem) {
    WriteFile(Folder / "Shared.npm", "x");
    Load("N00000100,0,A,,,,\r\n"
         "N00000101,0,B,,,,\r\n"
         "D:256,0,one,Shared.npm\r\n"
         "D:257,0,two,Shared.npm\r\n");
    Catalogue.SelectSite(Catalogue.Sites().FindSite(256));
    Catalogue.DeleteCurrentSite();
    EXPECT_THAT(Books(), ElementsAre("257:two:Shared.npm"));
    EXPECT_TRUE(std::filesystem::exists(Folder / "Shared.npm")) << "book two still names it";
    EXPECT_TRUE(Catalogue.DeleteBook(Catalogue.Items(0)));
    EXPECT_FALSE(std::filesystem::exists(Folder / "Shared.npm"));
    EXPECT_THAT(Books(), IsEmpty());
}

// A hand-made file can give two sites one id: deleting one of them leaves the books to the
// other.
TEST_F(TCatalogueTest, DeletingOneOfTwoSitesWithOneIdKeepsTheBooksAndTheirFiles) {
    WriteFile(Folder / "A-Weekly.npm", "x");
    Load("N00000100,0,A,,,,\r\n"
         "N00000100,0,Twin,,,,\r\n"
         "D:256,0,Weekly,A-Weekly.npm\r\n");
    Catalogue.SelectSite(Catalogue.Sites().Items(1));
    Catalogue.DeleteCurrentSite();
    EXPECT_THAT(SiteIds(), ElementsAre("256"));
    EXPECT_THAT(Books(), ElementsAre("256:Weekly:A-Weekly.npm"));
    EXPECT_TRUE(std::filesystem::exists(Folder / "A-Weekly.npm"));
    EXPECT_TRUE(Catalogue.Dirty);
}

} // namespace
} // namespace ravelo
