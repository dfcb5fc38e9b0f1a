// Reads every picture of a corpus folder with the picture reader and compares it with the
// folder's truth.txt (a line per picture: file, a tab, 81 characters with '.' for open):
//     ravelo-picture-corpus FOLDER
// Prints each picture read wrong or refused, then the shares and the slowest read.
#include "picture/puzzlepicture.h"
#include "picturefile.h"

#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

using namespace ravelo;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ravelo-picture-corpus FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::ifstream truth(folder + "/truth.txt");
    if (!truth) {
        std::fprintf(stderr, "no %s/truth.txt\n", folder.c_str());
        return 1;
    }
    int total = 0, exact = 0, wrong = 0, refused = 0;
    double slowest = 0;
    for (std::string line; std::getline(truth, line);) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const std::string file = line.substr(0, tab), want = line.substr(tab + 1, 81);
        const QImage image(QString::fromStdString(folder + "/" + file));
        if (image.isNull()) {
            std::printf("unreadable %s\n", file.c_str());
            continue;
        }
        const TGrayPicture picture = GrayPicture(image);
        const auto start = std::chrono::steady_clock::now();
        const TPictureRead read = ReadPuzzlePicture(picture);
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
        ++total;
        std::string got;
        for (const uint8_t d : read.Digits) got += d ? char('0' + d) : '.';
        if (!read.Found) {
            ++refused;
            std::printf("refused %s: %s\n", file.c_str(), read.Error.c_str());
        } else if (got != want) {
            ++wrong;
            std::printf("WRONG %s\n  want %s\n  got  %s\n", file.c_str(), want.c_str(),
                        got.c_str());
        } else {
            ++exact;
        }
    }
    const double n = std::max(1, total) / 100.0;
    std::printf("%d pictures: %d exact (%.2f %%), %d wrong without a message (%.2f %%), %d refused "
                "(%.2f %%); slowest %.0f ms\n",
                total, exact, exact / n, wrong, wrong / n, refused, refused / n, slowest);
    return 0;
}
