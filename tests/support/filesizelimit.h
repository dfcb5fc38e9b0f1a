#pragma once
#include <sys/resource.h>

namespace ravelo {

// Makes every write past `bytes` fail while it lives, the way a full disk would: a file-size
// limit (RLIMIT_FSIZE), which binds root too. The code under test must survive the SIGXFSZ
// such a write raises. Active() is false when the limit could not be set.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) {
        if (::getrlimit(RLIMIT_FSIZE, &FSaved) != 0) return;
        rlimit small = FSaved;
        small.rlim_cur = bytes;
        FActive = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~TFileSizeLimit() {
        if (FActive) ::setrlimit(RLIMIT_FSIZE, &FSaved);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;
    bool Active() const { return FActive; }

private:
    rlimit FSaved{};
    bool FActive = false;
};

} // namespace ravelo
