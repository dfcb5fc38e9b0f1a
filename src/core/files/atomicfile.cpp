#include "files/atomicfile.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <locale.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/sjis.h"

namespace ravelo {
namespace {

bool IsAscii(const char* s) {
    for (; *s; ++s)
        if (static_cast<unsigned char>(*s) >= 0x80) return false;
    return true;
}

// The C locale's wording, used when the user's locale gives a text CP932 cannot hold.
const char* PlainMessage(int err) {
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return cLocale ? strerror_l(err, cLocale) : "system error";
}

// The reasons a user meets most, in the program's own language.
const char* JapaneseReason(int err) {
    switch (err) {
    case ENOENT:
        return "ファイルまたはフォルダがありません";
    case EACCES:
        return "アクセスが許可されていません";
    case EPERM:
        return "この操作は許可されていません";
    case EISDIR:
        return "ファイルではなくフォルダです";
    case ENOSPC:
        return "ディスクに空きがありません";
    case EDQUOT:
        return "ディスクの使用量の上限に達しました";
    case EFBIG:
        return "ファイルが大きすぎます";
    case ENAMETOOLONG:
        return "ファイル名が長すぎます";
    case EROFS:
        return "読み取り専用のファイルシステムです";
    case EEXIST:
        return "同じ名前のファイルが既にあります";
    case ENOTDIR:
        return "パスの途中にフォルダではないものがあります";
    case EMFILE:
    case ENFILE:
        return "開いているファイルが多すぎます";
    case EIO:
        return "読み書きの途中で装置のエラーが起きました";
    default:
        return nullptr;
    }
}

struct TFd {
    int Fd = -1;
    ~TFd() {
        if (Fd >= 0) ::close(Fd);
    }
};

bool WriteAll(int fd, const std::string& content) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// A write past the file-size limit raises SIGXFSZ, whose default ends the program; ignored,
// the write fails with EFBIG and is reported like a full disk. A handler someone else set
// stays.
void IgnoreFileSizeSignal() {
    static const bool done = [] {
        struct sigaction current {};
        if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)done;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string BaseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// Marked with a hash of the name, so that a later save finds what a crash left behind.
std::string TemporaryPrefix(const std::string& target) {
    uint32_t hash = 2166136261u; // FNV-1a
    for (const char c : BaseOf(target)) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, ".ravelo-%08x-", static_cast<unsigned>(hash));
    return buf;
}

namespace {

// Removes the temporaries of target that no writer holds: a writer keeps its temporary
// locked until it is renamed, so an unlocked one was left by a program that died. The names
// earlier versions used (".<name>.tmp<pid>-<n>") are recognised too.
void RemoveStaleTemporaries(const std::string& target) {
    const std::string folder = FolderOf(target);
    const std::string prefix = TemporaryPrefix(target);
    const std::string oldPrefix = "." + BaseOf(target) + ".tmp";
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const bool ours = name.size() == prefix.size() + 6 && name.starts_with(prefix);
        const bool old =
            name.starts_with(oldPrefix) && name.size() > oldPrefix.size() &&
            name.find_first_not_of("0123456789-", oldPrefix.size()) == std::string::npos;
        if (!ours && !old) continue;
        const std::string path = folder + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace

std::string SystemMessage(int err) {
    if (const char* reason = JapaneseReason(err)) return Sjis(reason);
    char buf[256];
    const char* text = strerror_r(err, buf, sizeof buf);
    if (IsAscii(text)) return text;
    // The user's locale speaks another language; its texts are UTF-8 on any current system.
    try {
        return Utf8ToSjis(text);
    } catch (const TConversionError&) {
        return PlainMessage(err);
    }
}

bool WriteFileAtomically(const std::string& path, const std::string& content, std::string& error) {
    // Through a symbolic link the file it points to is replaced, not the link.
    std::string target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    const bool exists = ::stat(target.c_str(), &st) == 0;
    // The rename would replace even a write-protected file; such a file stays protected.
    if (exists && S_ISREG(st.st_mode) && ::access(target.c_str(), W_OK) != 0) {
        error = SystemMessage(errno);
        return false;
    }

    IgnoreFileSizeSignal();
    RemoveStaleTemporaries(target);
    std::string tmp = FolderOf(target) + TemporaryPrefix(target) + "XXXXXX";
    TFd file;
    file.Fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (file.Fd < 0) {
        error = SystemMessage(errno);
        return false;
    }
    // Held until the rename: tells a running save from one a crash left behind.
    ::flock(file.Fd, LOCK_EX | LOCK_NB);
    // mkostemp makes 0600; 0666 less the umask is what any new file of the user gets.
    if (!(exists && S_ISREG(st.st_mode))) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(file.Fd, 0666 & ~mask);
    }
    auto fail = [&](int err) {
        if (file.Fd >= 0) ::close(file.Fd);
        file.Fd = -1;
        ::unlink(tmp.c_str());
        error = SystemMessage(err);
        return false;
    };
    if (exists && S_ISREG(st.st_mode)) ::fchmod(file.Fd, st.st_mode & 07777);
    if (!WriteAll(file.Fd, content)) return fail(errno);
    if (::fsync(file.Fd) != 0) return fail(errno);
    const int fd = file.Fd;
    file.Fd = -1;
    if (::close(fd) != 0) return fail(errno);
    if (::rename(tmp.c_str(), target.c_str()) != 0) return fail(errno);

    // Make the rename itself durable; a failure here no longer endangers either file.
    const std::string folder = FolderOf(target);
    const std::string dir = folder.empty() ? "." : folder;
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

TReadResult ReadWholeFile(const std::string& path, std::string& content, std::string& error) {
    content.clear();
    TFd file;
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    file.Fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file.Fd < 0) {
        const int err = errno;
        error = SystemMessage(err);
        return err == ENOENT ? TReadResult::Missing : TReadResult::Failed;
    }
    struct stat st {};
    if (::fstat(file.Fd, &st) != 0) {
        error = SystemMessage(errno);
        return TReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? SystemMessage(EISDIR) : NotARegularFileMessage();
        return TReadResult::Failed;
    }
    char buf[32768];
    for (;;) {
        const ssize_t n = ::read(file.Fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = SystemMessage(errno);
            content.clear();
            return TReadResult::Failed;
        }
        content.append(buf, static_cast<std::size_t>(n));
    }
    return TReadResult::Ok;
}

std::vector<std::string> SplitTextLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t p = 0;
    while (p < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", p);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(p));
            break;
        }
        lines.emplace_back(text.substr(p, end - p));
        p = end + 1;
        if (text[end] == '\r' && p < text.size() && text[p] == '\n') ++p;
    }
    return lines;
}

std::string NotARegularFileMessage() {
    return Sjis("通常のファイルではありません");
}

namespace {

// "-YYYYmmdd-HHMMSS" of the local time now, for the names of kept copies.
std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "-%Y%m%d-%H%M%S", &local);
    return stamp;
}

// The base of a file name cut so that `rest` bytes and a "-99" still fit behind it; the cut
// keeps whole UTF-8 characters.
void CutToFit(std::string& base, std::size_t rest) {
    const std::size_t room = MaxFileNameBytes - rest - 3;
    if (base.size() <= room) return;
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
    base.resize(cut);
}

} // namespace

bool WriteStampedCopyOf(const std::string& folder, const std::string& source,
                        const std::string& ext, const char* fallback, const std::string& content,
                        std::string& path, std::string& error) {
    std::string base = std::filesystem::path(source).filename().string();
    if (base.ends_with(ext)) base.resize(base.size() - ext.size());
    if (base.empty()) base = fallback;
    return WriteStampedFile(folder, base, ext, content, path, error);
}

bool WriteStampedFile(const std::string& folder, std::string base, const std::string& ext,
                      const std::string& content, std::string& path, std::string& error) {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
        error = SystemMessage(made.value());
        return false;
    }
    const std::string stamp = TimeStamp();
    // A name too long for its own file still fits here.
    CutToFit(base, stamp.size() + ext.size());
    std::string dir = folder;
    if (!dir.empty() && !dir.ends_with('/')) dir += '/';
    for (int n = 1; n < 100; ++n) {
        path = dir + base + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ext;
        // Another copy of the same second is never replaced.
        if (::access(path.c_str(), F_OK) == 0) continue;
        return WriteFileAtomically(path, content, error);
    }
    error = SystemMessage(EEXIST);
    return false;
}

bool KeepBeside(const std::string& path, const std::string& content, const char* tag,
                std::string& backup, std::string& error) {
    const std::string suffix = std::string(".") + tag + TimeStamp();
    std::string base = BaseOf(path);
    CutToFit(base, suffix.size());
    IgnoreFileSizeSignal();
    for (int n = 1; n < 100; ++n) {
        backup = FolderOf(path) + base + suffix + (n > 1 ? "-" + std::to_string(n) : "");
        TFd file;
        file.Fd = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (file.Fd < 0) {
            if (errno == EEXIST) continue;
            error = SystemMessage(errno);
            return false;
        }
        if (!WriteAll(file.Fd, content) || ::fsync(file.Fd) != 0) {
            error = SystemMessage(errno);
            ::unlink(backup.c_str());
            return false;
        }
        return true;
    }
    error = SystemMessage(EEXIST);
    return false;
}

bool KeepDamagedOriginal(const std::string& path, std::string& backup, std::string& error) {
    std::string content;
    if (ReadWholeFile(path, content, error) != TReadResult::Ok) return false;
    return KeepBeside(path, content, "damaged", backup, error);
}

TFileVersion TFileVersion::Of(std::string_view content) {
    // FNV-1a: the same text always gives the same number, in every run.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : content) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return TFileVersion{true, true, content.size(), hash};
}

TFileVersion TFileVersion::None() {
    return TFileVersion{true, false, 0, 0};
}

bool ChangedOnDisk(const std::string& path, const TFileVersion& version, std::string& content) {
    content.clear();
    if (!version.Known) return false;
    std::string error;
    // A file gone or unreadable holds nothing to lose; writing it reports what is wrong.
    if (ReadWholeFile(path, content, error) != TReadResult::Ok) return false;
    const TFileVersion now = TFileVersion::Of(content);
    return !version.Exists || now.Size != version.Size || now.Hash != version.Hash;
}

bool RenameNoReplace(const std::string& from, const std::string& to, std::string& error) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    int err = errno;
    // File systems without the flag: a hard link cannot replace a file either.
    if (err == EINVAL || err == ENOSYS || err == ENOTSUP) {
        if (::link(from.c_str(), to.c_str()) == 0) {
            if (::unlink(from.c_str()) == 0) return true;
            err = errno;
            ::unlink(to.c_str());
        } else {
            err = errno;
        }
    }
    error = SystemMessage(err);
    return false;
}

} // namespace ravelo
