#include "files/atomicfile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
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

std::string TemporaryName(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = target.rfind('/');
    const std::string dir =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    return dir + "." + base + ".tmp" + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1));
}

} // namespace

std::string SystemMessage(int err) {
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

    std::string tmp;
    TFd file;
    for (int attempt = 0; attempt < 100 && file.Fd < 0; ++attempt) {
        tmp = TemporaryName(target);
        // 0666 lets the umask decide for a new file, as for any file the user creates.
        file.Fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file.Fd < 0 && errno != EEXIST) break;
    }
    if (file.Fd < 0) {
        error = SystemMessage(errno);
        return false;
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
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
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
    file.Fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file.Fd < 0) {
        const int err = errno;
        error = SystemMessage(err);
        return err == ENOENT ? TReadResult::Missing : TReadResult::Failed;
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
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);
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

} // namespace ravelo
