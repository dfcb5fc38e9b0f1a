#include "files/datalist.h"

#include "files/atomicfile.h"
#include "files/commafile.h"
#include "files/memorysecretstore.h"
#include "files/messages.h"
#include "files/sjis.h"
#include "files/stringcsv.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace ravelo {
namespace {

bool IsAsciiUpper(unsigned char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsAsciiLower(unsigned char c) {
    return c >= 'a' && c <= 'z';
}
unsigned char FoldCase(unsigned char c) {
    return IsAsciiUpper(c) ? c + ('a' - 'A') : c;
}

// Compares by whole Shift-JIS characters: a trail byte is never taken for a letter. With
// ignoreCase, ASCII letters compare as lower case; without, a lower-case letter comes before
// its upper case (the order a user sees in a sorted list) and everything else by byte value.
int CompareText(const std::string& a, const std::string& b, bool ignoreCase) {
    for (std::size_t i = 0; i < a.size() && i < b.size();) {
        const unsigned char x = a[i], y = b[i];
        if (IsLeadByte(x) || IsLeadByte(y)) {
            // Two-byte characters compare by their bytes.
            const std::size_t na = NextCharPos(a, i), nb = NextCharPos(b, i);
            if (const int c = a.compare(i, na - i, b, i, nb - i); c != 0) return c < 0 ? -1 : 1;
            i = na;
            continue;
        }
        if (FoldCase(x) != FoldCase(y)) return FoldCase(x) < FoldCase(y) ? -1 : 1;
        if (!ignoreCase && x != y) return IsAsciiLower(x) ? -1 : 1;
        ++i;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// The text order of book names: letters without case first, so "apple" < "Banana" < "cherry";
// the case decides only between names that are otherwise the same.
bool BookNameLess(const std::string& a, const std::string& b) {
    const int folded = CompareText(a, b, true);
    if (folded != 0) return folded < 0;
    return CompareText(a, b, false) < 0;
}

// Letter case as the window's lists fold it, for the cased letters CP932 holds: Latin,
// full-width Latin, Greek, Cyrillic and the Roman numerals.
char32_t FoldedLetter(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= 0x391 && c <= 0x3A9) || (c >= 0x410 && c <= 0x42F) ||
        (c >= 0xFF21 && c <= 0xFF3A))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    if (c >= 0x2160 && c <= 0x216F) return c + 0x10;
    return c;
}

// The characters of a CP932 text with their case folded, or nothing when it is no CP932 text.
// Compared as characters, so that the two codes CP932 has for some of them are one.
std::optional<std::u32string> FoldedText(const std::string& sjis) {
    std::string utf8;
    try {
        utf8 = SjisToUtf8(sjis);
    } catch (const TConversionError&) {
        return std::nullopt;
    }
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(FoldedLetter(c));
        i += static_cast<std::size_t>(length);
    }
    return out;
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    const auto foldedA = FoldedText(a), foldedB = FoldedText(b);
    if (foldedA && foldedB) return *foldedA == *foldedB;
    return CompareText(a, b, true) == 0;
}

// Bytes 0–32 at both ends; such a byte is never a trail byte, so cutting them is safe.
std::string TrimBlanks(const std::string& line) {
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t begin = 0, end = line.size();
    while (begin < end && blank(line[begin])) ++begin;
    while (end > begin && blank(line[end - 1])) --end;
    return line.substr(begin, end - begin);
}

// The on-disk name of a book, or nothing when it would leave the quiz folder.
std::optional<std::string> PlainFileName(const std::string& sjisName) {
    std::string name;
    try {
        name = SjisToUtf8(sjisName);
    } catch (const TConversionError&) {
        return std::nullopt;
    }
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string("/\0", 2)) != std::string::npos)
        return std::nullopt;
    return name;
}

// True when nothing at all is at the path, also when no file could have its name.
bool Missing(const std::string& path) {
    return ::access(path.c_str(), F_OK) != 0 && (errno == ENOENT || errno == ENAMETOOLONG);
}

// A book line: "D:" and four items. A line that does not split into exactly four is skipped.
std::optional<TDataInfo> ParseBookLine(const std::string& line) {
    const TStringCSV items(line);
    if (items.Count() != 4) return std::nullopt;
    TDataInfo book;
    book.Key = items.FieldIntegerAfterColon(0);
    book.Flag = items.FieldInteger(1);
    book.Text = items.FieldText(2);
    book.Data = items.FieldText(3);
    return book;
}

std::string BookLine(const TDataInfo& book) {
    TStringCSV items;
    items.AddInteger(book.Key);
    items.AddInteger(book.Flag);
    items.Add(book.Text);
    items.Add(book.Data);
    return "D:" + items.CommaText();
}

} // namespace

TBookNameError::TBookNameError(const std::string& fileName)
    : std::runtime_error(Sjis("問題集のファイル名「") + QuoteForMessage(fileName) +
                         Sjis("」は使えません（クイズフォルダの中のファイル名ではありません）")) {}

bool IsPlainFileName(const std::string& sjisName) {
    return PlainFileName(sjisName).has_value();
}

std::string BookFileName(const std::string& siteName, const std::string& bookName) {
    return siteName + "-" + bookName + ".npm";
}

bool SiteNameLeavesRoomForBooks(const std::string& siteName) {
    const auto name = PlainFileName(BookFileName(siteName, "x"));
    return !name || name->size() <= MaxFileNameBytes;
}

TDataList::TDataList(TSecretStore* store, TMessageSink* sink) : FStore(store), FSink(sink) {
    if (!FStore) {
        FOwnStore = std::make_unique<TMemorySecretStore>();
        FStore = FOwnStore.get();
    }
    FSites.OnChanged = [this](int32_t id) {
        Dirty = true;
        // A site made in this session starts with no password: whatever the store holds under
        // its key is not its own.
        if (id != 0 && !FLoading && FSites.Count() > 0) {
            const TNodeInfo* site = FSites.Items(FSites.Count() - 1);
            FStored[site] = TKnown{true, std::nullopt, {}};
            FMadeHere.insert(site);
        }
    };
    FSites.OnSiteDeleted = [this](int32_t siteId) {
        ForgetSite(siteId);
        // A hand-made file can give two sites one id: the books are the other one's as well.
        std::size_t sharing = 0;
        for (std::size_t i = 0; i < FSites.Count(); ++i)
            if (FSites.Items(i)->SiteId == siteId) ++sharing;
        if (sharing > 1) {
            Dirty = true;
            return;
        }
        DeleteSiteBooks(siteId);
    };
    FSites.OnFetchPassword = [this](const TNodeInfo& site) { return FetchPassword(site); };
}

int TDataList::IndexOf(const TDataInfo* book) const {
    for (std::size_t i = 0; i < FBooks.size(); ++i)
        if (FBooks[i].get() == book) return static_cast<int>(i);
    return -1;
}

void TDataList::Report(const std::string& headline, const std::string& path,
                       const std::string& reason) const {
    if (FSink) FSink->ShowMessage(TMessageKind::Plain, FileMessage(headline, path, reason));
}

// ---- secret store ----

// The catalogue's absolute path names the catalogue, so that two copies of the program (two
// catalogues) never share or overwrite each other's passwords.
std::string TDataList::CatalogueKey() const {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::weakly_canonical(CataloguePath, error);
    return error ? CataloguePath : absolute.string();
}

TSecretKey TDataList::Key(const TNodeInfo& site) const {
    return TSecretKey{CatalogueKey(), site.SiteId, site.SiteName, site.SiteUrl};
}

void TDataList::TellNoStore() {
    if (FToldNoStore) return;
    FToldNoStore = true;
    if (FSink)
        FSink->ShowMessage(
            TMessageKind::Warning,
            Sjis("パスワードの保管場所（キーリング）を使えません（接続できないか、ロックされていま"
                 "す）。\n"
                 "保管したパスワードは読めず、入力したパスワードはこのプログラムを終了すると"
                 "失われます。\nパスワードはカタログファイルにも保存されません。"));
}

void TDataList::TellKeptInFile() {
    if (FToldKeptInFile) return;
    FToldKeptInFile = true;
    if (FSink)
        FSink->ShowMessage(
            TMessageKind::Warning,
            Sjis("古いカタログファイルにあったパスワードを保管場所（キーリング）に移せません。\n"
                 "パスワードはカタログファイルにそのまま残し、次に保存するときにもう一度移します"
                 "。"));
}

std::string TDataList::FetchPassword(const TNodeInfo& site) {
    TKnown& known = FStored[&site];
    std::string password;
    switch (FStore->Fetch(Key(site), password)) {
    case TSecretResult::Ok:
        known = TKnown{true, Key(site), password};
        return password;
    case TSecretResult::NotFound:
        known = TKnown{true, std::nullopt, {}};
        return {};
    case TSecretResult::Unavailable:
        known = TKnown{};
        TellNoStore();
        return {};
    }
    return {};
}

void TDataList::ForgetSite(int32_t siteId) {
    std::erase_if(FStored, [&](const auto& k) { return k.first->SiteId == siteId; });
    std::erase_if(FFromFile, [&](const auto& k) { return k.first->SiteId == siteId; });
    std::erase_if(FMadeHere, [&](const TNodeInfo* site) { return site->SiteId == siteId; });
}

// An old catalogue's passwords go into the store before the file is written without them; a
// password the store does not take stays in the file.
void TDataList::MovePasswords() {
    for (auto it = FFromFile.begin(); it != FFromFile.end();) {
        const TNodeInfo& site = *it->first;
        if (site.Password != it->second) { // changed since: stored as any other password
            it = FFromFile.erase(it);
            continue;
        }
        if (FStore->Persistent() &&
            FStore->Store(Key(site), site.SiteName, site.Password) == TSecretResult::Ok) {
            FStored[&site] = TKnown{true, Key(site), site.Password};
            it = FFromFile.erase(it);
            continue;
        }
        TellKeptInFile();
        ++it;
    }
}

// Brings the store in line with the sites, after the file was written. Passwords the store
// does not hold yet are stored; then every entry of this catalogue that no site wants goes:
// entries of deleted sites (also those a locked keyring kept in an earlier session), of
// cleared passwords, of new sites, and those left under a site's old name or address. An
// entry that may be a site's own while the session does not know (its lookup failed) stays.
// So does one under the id of a site without a password that came from the file, with another
// name or address, which the session cannot place: the site's own from before a rename made
// while the keyring was locked, or a deleted site's whose id the site took then. Offered to
// no site, it goes once the site has a password of its own or is deleted. Without
// removeUnwanted, passwords are only stored.
void TDataList::KeepPasswords(bool removeUnwanted) {
    std::set<TSecretKey> wanted;
    std::set<int32_t> unplaced;
    for (std::size_t i = 0; i < FSites.Count(); ++i) {
        TNodeInfo& site = *FSites.Items(i);
        const TSecretKey key = Key(site);
        TKnown& known = FStored[&site];
        if (site.Password.empty() && !FMadeHere.count(&site)) unplaced.insert(site.SiteId);
        if (FFromFile.count(&site)) {
            wanted.insert(key);
        } else if (!site.Password.empty()) {
            wanted.insert(key);
            if (known.Known && known.Entry == key && known.Password == site.Password) continue;
            const TSecretResult r = FStore->Store(key, site.SiteName, site.Password);
            if (r == TSecretResult::Ok) known = TKnown{true, key, site.Password};
            if (r == TSecretResult::Unavailable) TellNoStore();
        } else if (!known.Known) {
            wanted.insert(key);
        }
    }
    std::vector<TSecretKey> entries;
    if (!removeUnwanted || FStore->List(CatalogueKey(), entries) != TSecretResult::Ok) return;
    for (const TSecretKey& entry : entries) {
        if (wanted.count(entry)) continue;
        const bool placed = std::any_of(FStored.begin(), FStored.end(),
                                        [&](const auto& k) { return k.second.Entry == entry; });
        if (!placed && unplaced.count(entry.SiteId)) continue;
        if (FStore->Remove(entry) != TSecretResult::Ok) continue;
        for (auto& [site, known] : FStored)
            if (known.Entry == entry) known = TKnown{true, std::nullopt, {}};
    }
}

// ---- file ----

void TDataList::LoadCatalogue(const std::string& path) {
    Clear();
    Dirty = false;
    CataloguePath = path;
    FStored.clear();
    FFromFile.clear();
    FMadeHere.clear();
    FReadInPart = false;

    std::string content, message;
    const TReadResult read = ReadWholeFile(path, content, message);
    FVersion = read == TReadResult::Ok        ? TFileVersion::Of(content)
               : read == TReadResult::Missing ? TFileVersion::None()
                                              : TFileVersion{};
    if (read == TReadResult::Missing) return;
    bool complete = read == TReadResult::Ok;
    FLoading = true;
    if (complete) {
        try {
            int lineNumber = 0;
            for (const std::string& raw : SplitTextLines(content)) {
                ++lineNumber;
                if (raw.find('\0') != std::string::npos)
                    throw TConversionError(std::to_string(lineNumber) +
                                           Sjis(" 行目に NUL 文字があります"));
                // The comma keeps an empty last item (a book without a file name).
                const std::string line = TrimBlanks(raw) + ",";
                if (line[0] == 'D') {
                    if (auto book = ParseBookLine(line)) StoreBook(*book);
                } else if (line[0] == 'N') {
                    FSites.AddSiteLine(line);
                }
            }
        } catch (const TConversionError& e) {
            complete = false;
            message = e.what();
        }
    }
    FLoading = false;
    if (!complete) Report(Sjis("データが読込めません!"), path, message);
    FReadInPart = read == TReadResult::Ok && !complete;
    // A password read from the file (an old catalogue) is moved to the store by the next save;
    // a partly read file is not rewritten for that alone.
    for (std::size_t i = 0; i < FSites.Count(); ++i) {
        TNodeInfo* site = FSites.Items(i);
        if (!site->Password.empty() && !FStored.count(site)) FFromFile[site] = site->Password;
    }
    Dirty = !FFromFile.empty() && FStore->Persistent() && !FReadInPart;
    if (complete) SortBooks();
}

std::string TDataList::CatalogueText() const {
    std::string content;
    for (std::size_t i = 0; i < FSites.Count(); ++i) {
        const bool keep = FFromFile.count(FSites.Items(i)) != 0;
        content += (keep ? FSites.SiteLine(i) : FSites.FileLine(i)) + "\r\n";
    }
    for (const auto& book : FBooks) content += BookLine(*book) + "\r\n";
    return content;
}

void TDataList::SaveCatalogue() {
    if (!Dirty) return;
    try {
        // Asked before anything moves, so that a refused file leaves everything as it was.
        CatalogueText();
    } catch (const TUnwritableField& e) {
        Report(Sjis("データが書込めません!"), CataloguePath, e.what());
        return;
    }
    SortBooks();
    FSites.SortSites();
    MovePasswords();
    const std::string content = CatalogueText();
    std::string error;
    std::string theirs, backup;
    const bool changed = ChangedOnDisk(CataloguePath, FVersion, theirs);
    if (changed) {
        if (!KeepBeside(CataloguePath, theirs, "changed", backup, error)) {
            // Without the copy, replacing the file would lose the other program's sites.
            Report(Sjis("データが書込めません!"), CataloguePath, error);
            return;
        }
        if (FSink)
            FSink->ShowMessage(
                TMessageKind::Warning,
                Sjis("カタログファイルは読込んだ後でほかのプログラムに変更されていました。\n"
                     "変更されたファイルを次の名前で残し、このカタログを書込みます。\n") +
                    PathForMessage(backup));
        // What was read in part is no longer on disk to be kept.
        FReadInPart = false;
    }
    if (FReadInPart) {
        if (KeepDamagedOriginal(CataloguePath, backup, error)) {
            Report(Sjis("読込めなかった部分を含む元のファイルを次の名前で残しました。"), backup,
                   "");
        } else if (::access(CataloguePath.c_str(), F_OK) == 0) {
            // Without the copy, replacing the file would lose what could not be read.
            Report(Sjis("データが書込めません!"), CataloguePath, error);
            return;
        }
        FReadInPart = false;
    }
    if (!WriteFileAtomically(CataloguePath, content, error)) {
        // The old file stands, and so does every entry of the store it refers to.
        Report(Sjis("データが書込めません!"), CataloguePath, error);
        return;
    }
    Dirty = false;
    FVersion = TFileVersion::Of(content);
    // The kept file's sites may own entries this session does not know: none is removed.
    KeepPasswords(!changed);
}

bool TDataList::WriteRecoveryCopy(const std::string& folder, std::string& copyPath,
                                  std::string& error) {
    std::string content;
    try {
        content = CatalogueText();
    } catch (const TUnwritableField& e) {
        error = e.what();
        return false;
    }
    return WriteStampedCopyOf(folder, CataloguePath, ".def", "catalogue", content, copyPath, error);
}

// ---- sites ----

TNodeInfo* TDataList::AddSite(const TNodeInfo& values) {
    TNodeInfo* site = FSites.NewSite(values.ParentId, values.SiteName);
    UpdateSite(*site, values);
    return site;
}

void TDataList::UpdateSite(TNodeInfo& site, const TNodeInfo& values) {
    site.SiteName = values.SiteName;
    site.SiteUrl = values.SiteUrl;
    site.LoginName = values.LoginName;
    site.Password = values.Password;
    site.MailAddress = values.MailAddress;
    Dirty = true;
}

// ---- books ----

std::vector<TDataInfo*> TDataList::BooksOf(const TNodeInfo* site) const {
    std::vector<TDataInfo*> books;
    if (!site) return books;
    for (const auto& book : FBooks)
        if (book->Key == site->SiteId) books.push_back(book.get());
    return books;
}

// The site whose name the book's file carries: the one shown, unless the book is of another.
const TNodeInfo* TDataList::SiteOf(const TDataInfo& book) const {
    if (CurrentSite && CurrentSite->SiteId == book.Key) return CurrentSite;
    return FSites.FindSite(book.Key);
}

TBookChange TDataList::CheckBookName(const TNodeInfo* site, const std::string& name,
                                     const TDataInfo* self) const {
    TBookChange change;
    if (!site) {
        change.Outcome = TBookOutcome::NoSite;
        return change;
    }
    if (name.empty()) {
        change.Outcome = TBookOutcome::EmptyName;
        return change;
    }
    for (const auto& book : FBooks) {
        if (book.get() != self && book->Key == site->SiteId &&
            SameNameIgnoringCase(book->Text, name)) {
            change.Outcome = TBookOutcome::NameTaken;
            return change;
        }
    }
    change.FileName = BookFileName(site->SiteName, name);
    const auto onDisk = PlainFileName(change.FileName);
    // The book could be filled but never written.
    if (onDisk && onDisk->size() > MaxFileNameBytes) {
        change.Outcome = TBookOutcome::NameTooLong;
        return change;
    }
    // Two books on one file would write over each other and go together when one is deleted.
    for (const auto& book : FBooks) {
        if (book.get() == self) continue;
        const bool same =
            onDisk ? PlainFileName(book->Data) == onDisk : book->Data == change.FileName;
        if (same) {
            change.Outcome = TBookOutcome::FileTaken;
            return change;
        }
    }
    return change;
}

TBookChange TDataList::AddBook(const std::string& name) {
    TBookChange change = CheckBookName(CurrentSite, name, nullptr);
    if (change.Outcome != TBookOutcome::Done) return change;
    if (!IsPlainFileName(change.FileName)) throw TBookNameError(change.FileName);
    FBooks.push_back(
        std::make_unique<TDataInfo>(TDataInfo{CurrentSite->SiteId, 0, name, change.FileName}));
    change.Book = FBooks.back().get();
    Dirty = true;
    return change;
}

TBookChange TDataList::RenameBook(TDataInfo& book, const std::string& name) {
    TBookChange change = CheckBookName(SiteOf(book), name, &book);
    if (change.Outcome != TBookOutcome::Done) return change;
    const auto oldName = PlainFileName(book.Data);
    if (!oldName) throw TBookNameError(book.Data);
    const auto newName = PlainFileName(change.FileName);
    if (!newName) throw TBookNameError(change.FileName);
    change.OldPath = BookFolder + *oldName;
    change.NewPath = BookFolder + *newName;
    if (*newName != *oldName) {
        bool moved = RenameNoReplace(change.OldPath, change.NewPath, change.Error);
        // A book that has never been written has no file to move: its record alone is
        // renamed, unless the new name is another file's.
        if (!moved && Missing(change.OldPath) && Missing(change.NewPath)) moved = true;
        // The move of a file that is not there fails for that reason, but the user has to
        // know that the new name is taken.
        if (!moved && !Missing(change.NewPath)) change.Error = SystemMessage(EEXIST);
        if (!moved) {
            change.Outcome = TBookOutcome::RenameFailed;
            return change;
        }
        change.Error.clear();
    }
    book.Text = name;
    book.Data = change.FileName;
    change.Book = &book;
    Dirty = true;
    return change;
}

std::size_t TDataList::StoreBook(const TDataInfo& book) {
    Dirty = true;
    for (std::size_t i = 0; i < FBooks.size(); ++i) {
        TDataInfo& old = *FBooks[i];
        if (old.Key == book.Key && CompareText(old.Data, book.Data, true) == 0) {
            old = book;
            return i;
        }
    }
    FBooks.push_back(std::make_unique<TDataInfo>(book));
    return FBooks.size() - 1;
}

std::string TDataList::BookPath(std::size_t index) const {
    const TDataInfo& book = *Items(index);
    const auto name = PlainFileName(book.Data);
    if (!name) throw TBookNameError(book.Data);
    return BookFolder + *name;
}

void TDataList::DeleteBookFile(const TDataInfo& book) const {
    // A name that is not plain is never deleted: the record goes, the disk is not touched. Nor
    // is a folder that happens to carry the book's name.
    const auto name = PlainFileName(book.Data);
    if (!name) return;
    // A file that another book names is that book's as well.
    for (const auto& other : FBooks)
        if (PlainFileName(other->Data) == name) return;
    const std::filesystem::path path = BookFolder + *name;
    std::error_code error;
    const auto type = std::filesystem::symlink_status(path, error).type();
    if (type == std::filesystem::file_type::regular || type == std::filesystem::file_type::symlink)
        std::filesystem::remove(path, error);
}

bool TDataList::DeleteBook(TDataInfo* book) {
    const int index = IndexOf(book);
    if (index < 0) return false;
    const TDataInfo gone = *book;
    FBooks.erase(FBooks.begin() + index);
    DeleteBookFile(gone);
    Dirty = true;
    return true;
}

void TDataList::DeleteSiteBooks(int32_t siteId) {
    if (siteId >= 0) {
        std::vector<TDataInfo> gone;
        std::erase_if(FBooks, [&](const std::unique_ptr<TDataInfo>& book) {
            if (book->Key != siteId) return false;
            gone.push_back(*book);
            return true;
        });
        for (const TDataInfo& book : gone) DeleteBookFile(book);
    }
    Dirty = true;
}

void TDataList::DeleteCurrentSite() {
    if (!CurrentSite) return;
    FSites.DeleteSiteTree(CurrentSite);
    CurrentSite = nullptr;
}

void TDataList::SortBooks() {
    std::stable_sort(FBooks.begin(), FBooks.end(), [](const auto& a, const auto& b) {
        if (a->Key != b->Key) return a->Key < b->Key;
        return BookNameLess(a->Text, b->Text);
    });
}

void TDataList::Clear() {
    CurrentSite = nullptr;
    FSites.Clear();
    FBooks.clear();
}

} // namespace ravelo
