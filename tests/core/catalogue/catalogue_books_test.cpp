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

} // namespace
} // namespace ravelo
