#include "keymap.h"

#include <X11/Xlib.h>

namespace ravelo {

std::map<int, std::vector<unsigned long>> KeyboardMapping() {
    std::map<int, std::vector<unsigned long>> map;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return map;
    int first = 0, last = 0, perCode = 0;
    XDisplayKeycodes(d, &first, &last);
    if (KeySym* syms = XGetKeyboardMapping(d, KeyCode(first), last - first + 1, &perCode)) {
        for (int code = first; code <= last; ++code) {
            const KeySym* row = syms + (code - first) * perCode;
            map[code].assign(row, row + perCode);
        }
        XFree(syms);
    }
    XCloseDisplay(d);
    return map;
}

} // namespace ravelo
