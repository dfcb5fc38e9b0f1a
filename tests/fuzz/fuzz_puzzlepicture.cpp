// Feeds pictures made from arbitrary bytes to the picture reader: the bytes tiled as they are,
// or drawn as the cells of a ruled 9x9 grid (each cell's ink a 6x6 pattern of bytes blown
// up), so that the grid is found and the cells' odd ink reaches the cell reader. Nothing may
// crash, a refusal always says why, and a read is a board without clashes.
#include "picture/puzzlepicture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace ravelo;

namespace {

TGrayPicture Tiled(const uint8_t* data, size_t size) {
    TGrayPicture p;
    p.Width = 150 + data[0] % 64;
    p.Height = 150 + data[1] % 64;
    p.Pixels.resize(size_t(p.Width) * p.Height);
    for (size_t i = 0; i < p.Pixels.size(); ++i) p.Pixels[i] = data[2 + i % (size - 2)];
    return p;
}

TGrayPicture Ruled(const uint8_t* data, size_t size) {
    const int cell = 17 + data[0] % 8, thick = 1 + data[1] % 4, margin = 10;
    TGrayPicture p;
    p.Width = p.Height = 9 * cell + 2 * margin;
    p.Pixels.assign(size_t(p.Width) * p.Height, 255);
    size_t next = 2;
    for (int c = 0; c < 81 && next < size; ++c, next += 36)
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                const size_t at = next + size_t(y * 6 / cell * 6 + x * 6 / cell);
                if (at < size)
                    p.Pixels[size_t(margin + c / 9 * cell + y) * p.Width + margin + c % 9 * cell +
                             x] = data[at];
            }
    for (int i = 0; i <= 9; ++i)
        for (int t = 0; t < (i % 3 ? 1 : thick); ++t)
            for (int k = 0; k <= 9 * cell; ++k) {
                p.Pixels[size_t(margin + i * cell + t) * p.Width + margin + k] = 0;
                p.Pixels[size_t(margin + k) * p.Width + margin + i * cell + t] = 0;
            }
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const TGrayPicture picture =
        data[0] & 1 ? Ruled(data + 1, size - 1) : Tiled(data + 1, size - 1);
    const TPictureRead read = ReadPuzzlePicture(picture);
    if (!read.Found) {
        if (read.Error.empty()) std::abort();
        for (const uint8_t d : read.Digits)
            if (d) std::abort();
        return 0;
    }
    if (!read.Error.empty()) std::abort();
    if (read.Left < 0 || read.Top < 0 || read.Left + read.Width > picture.Width ||
        read.Top + read.Height > picture.Height)
        std::abort();
    for (int i = 0; i < 81; ++i) {
        const int d = read.Digits[i];
        if (d > 9) std::abort();
        for (int j = 0; j < i && d; ++j)
            if (read.Digits[j] == d &&
                (i / 9 == j / 9 || i % 9 == j % 9 || (i / 27 == j / 27 && i % 9 / 3 == j % 9 / 3)))
                std::abort();
    }
    return 0;
}
