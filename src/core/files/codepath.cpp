#include "files/codepath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace ravelo {

std::string ProgramFolder() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    std::string path(self, static_cast<size_t>(n));
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::vector<std::string> ProgramPartPaths(const std::string& fromProgramFolder,
                                          const std::string& buildFolder,
                                          const std::string& installFolder,
                                          const std::string& name) {
    std::vector<std::string> paths;
    const std::string self = ProgramFolder();
    if (!self.empty())
        paths.push_back(self + (fromProgramFolder.empty() ? "" : "/" + fromProgramFolder) + "/" +
                        name);
    for (const std::string& folder : {buildFolder, installFolder})
        if (!folder.empty()) paths.push_back(folder + "/" + name);
    return paths;
}

bool TrustedCodeFile(const std::string& path) {
    char real[PATH_MAX];
    if (!realpath(path.c_str(), real)) return false;
    const uid_t me = getuid();
    std::string p = real;
    for (bool file = true;; file = false) {
        struct stat st;
        if (stat(p.c_str(), &st) != 0) return false;
        if (file != S_ISREG(st.st_mode)) return false;
        if (st.st_uid != 0 && st.st_uid != me) return false;
        const bool othersWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
        if (othersWrite && (file || !(st.st_mode & S_ISVTX))) return false;
        if (p == "/") return true;
        const size_t slash = p.find_last_of('/');
        p = slash == 0 ? std::string("/") : p.substr(0, slash);
    }
}

} // namespace ravelo
