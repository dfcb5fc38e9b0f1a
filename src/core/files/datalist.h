#pragma once
#include "files/atomicfile.h"
#include "files/datainfo.h"
#include "files/nodelist.h"
#include "files/secretstore.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace ravelo {

class TMessageSink;

// Thrown for a book whose file name is not a plain file name of the quiz folder (a path, "."
// or "..", or text that has no file-system form). what() is CP932 text for the error report.
class TBookNameError : public std::runtime_error {
public:
    explicit TBookNameError(const std::string& fileName);
};

// True for a file name that stays inside its folder: not empty, not "." or "..", no "/" and
// no NUL. The name is CP932; false as well when it has no UTF-8 form.
bool IsPlainFileName(const std::string& sjisName);

// The quiz book file of a book of the site: site + "-" + book + ".npm" (CP932).
std::string BookFileName(const std::string& siteName, const std::string& bookName);

// True when a book of one character still gets a file name the file system takes: a longer
// site name could have no book at all.
bool SiteNameLeavesRoomForBooks(const std::string& siteName);

// What became of adding or renaming a book.
enum class TBookOutcome {
    Done,
    NoSite,       // the book has no site to belong to
    EmptyName,    // no name was given
    NameTaken,    // another book of the site has the name, letter case aside
    FileTaken,    // another book of the catalogue names the file
    NameTooLong,  // the file name would pass MaxFileNameBytes on disk (UTF-8)
    RenameFailed, // the file could not be moved
};

struct TBookChange {
    TBookOutcome Outcome = TBookOutcome::Done;
    TDataInfo* Book = nullptr;    // the book added or renamed; null when refused
    std::string FileName;         // the file name the name gives (CP932), the taken one too
    std::string OldPath, NewPath; // a renamed book's file before and after (UTF-8)
    std::string Error;            // RenameFailed: the reason (CP932)
};

// The catalogue: the books (records of TDataInfo: Key = site id, Flag = reserved number,
// Text = book name, Data = file name in the quiz folder) and the sites. Owns both, and keeps
// the sites' passwords in the secret store, never in its file. File names are CP932 here and
// UTF-8 on disk; CataloguePath, BookFolder and BookPath are file-system paths (UTF-8).
class TDataList {
public:
    // Without a store, passwords last for the session only; without a sink, messages go
    // nowhere. Neither is owned.
    explicit TDataList(TSecretStore* store = nullptr, TMessageSink* sink = nullptr);
    TDataList(const TDataList&) = delete;
    TDataList& operator=(const TDataList&) = delete;

    std::string CataloguePath;
    std::string BookFolder; // ends in a path separator
    TNodeInfo* CurrentSite = nullptr;
    bool Dirty = false;

    TNodeList& Sites() { return FSites; }
    const TNodeList& Sites() const { return FSites; }
    std::size_t Count() const { return FBooks.size(); }
    TDataInfo* Items(std::size_t index) const { return FBooks.at(index).get(); }
    int IndexOf(const TDataInfo* book) const;

    // Replaces the catalogue by the file's content; a missing file gives an empty catalogue.
    void LoadCatalogue(const std::string& path);
    // Writes the file (through a temporary) if Dirty, and brings the secret store up to date.
    // A file that someone else changed since it was read or written here is first kept beside
    // it (".changed-<date>-<time>"), the user is told where, and no entry of the store is
    // removed in that save. A catalogue that no file could read back as it is (see
    // TUnwritableField) is reported and not written, and stays Dirty; so does one whose file
    // could not be written.
    void SaveCatalogue();
    // The catalogue as SaveCatalogue would write it, in a new file of folder named after the
    // catalogue's file and the time, for sites and books that cannot go to their own file.
    bool WriteRecoveryCopy(const std::string& folder, std::string& copyPath, std::string& error);

    // A site with a new id, the values' parent and their five texts; Dirty.
    TNodeInfo* AddSite(const TNodeInfo& values);
    // Gives the site the values' five texts (name, address, login name, password, mail
    // address); its ids stay. Dirty.
    void UpdateSite(TNodeInfo& site, const TNodeInfo& values);

    // Replaces the book of the same site whose file name is the same regardless of letter
    // case, or appends; Dirty.
    std::size_t StoreBook(const TDataInfo& book);
    // Appends a book of CurrentSite with the name and the file BookFileName gives, unless the
    // name is empty, another book of the site has it (letter case aside), another book of
    // the catalogue names that file or the file name is too long for the disk. Dirty when
    // added.
    TBookChange AddBook(const std::string& name);
    // Gives the book the name and moves its file to the new file name without ever replacing
    // a file, after the same checks as AddBook (the book itself aside). A book whose file was
    // never written just takes the new name, unless a file of that name exists. Dirty when
    // renamed. A book whose old name is too long for a file has none, and is renamed alone.
    // Throws TBookNameError when the old or new file name is not a plain file name.
    TBookChange RenameBook(TDataInfo& book, const std::string& name);
    // The site's books in catalogue order; none for no site.
    std::vector<TDataInfo*> BooksOf(const TNodeInfo* site) const;
    // BookFolder followed by the book's file name. Throws TBookNameError for a name that is
    // not a plain file name: such a book is never opened.
    std::string BookPath(std::size_t index) const;
    // False if the record is not in the catalogue; otherwise deletes the record, and its quiz
    // book file (only a plain file name) when no book left names that file.
    bool DeleteBook(TDataInfo* book);
    // Deletes every book of the site, and their files that no book left names; a negative id
    // matches nothing.
    void DeleteSiteBooks(int32_t siteId);
    void DeleteCurrentSite();
    void SelectSite(TNodeInfo* site) { CurrentSite = site; }
    // By Key, then by Text (letters compared without case first, lower case before upper).
    void SortBooks();
    void Clear();

private:
    std::string CatalogueKey() const;
    TSecretKey Key(const TNodeInfo& site) const;
    std::string FetchPassword(const TNodeInfo& site);
    void ForgetSite(int32_t siteId);
    void MovePasswords();
    void KeepPasswords(bool removeUnwanted);
    std::string CatalogueText() const;
    void TellNoStore();
    void TellKeptInFile();
    void DeleteBookFile(const TDataInfo& book) const;
    const TNodeInfo* SiteOf(const TDataInfo& book) const;
    TBookChange CheckBookName(const TNodeInfo* site, const std::string& name,
                              const TDataInfo* self) const;
    void Report(const std::string& headline, const std::string& path,
                const std::string& reason) const;

    TNodeList FSites;
    std::vector<std::unique_ptr<TDataInfo>> FBooks;
    std::unique_ptr<TSecretStore> FOwnStore;
    TSecretStore* FStore;
    TMessageSink* FSink;
    // What the store holds for a site, as far as this session knows.
    struct TKnown {
        bool Known = false;              // false: never asked, or the store could not say
        std::optional<TSecretKey> Entry; // the site's entry, if it has one
        std::string Password;            // the password under it
    };
    std::map<const TNodeInfo*, TKnown> FStored;
    // Passwords read from an old catalogue's file that the store has not taken yet: they stay
    // in the file until it does.
    std::map<const TNodeInfo*, std::string> FFromFile;
    // Sites made in this session: whatever the store holds under their id is not theirs.
    std::set<const TNodeInfo*> FMadeHere;
    bool FLoading = false;
    bool FToldNoStore = false;
    bool FToldKeptInFile = false;
    bool FReadInPart = false; // damage stopped the reading of the file at CataloguePath
    TFileVersion FVersion;    // the file at CataloguePath as last read or written here
};

} // namespace ravelo
