#include "keysyms.h"

#include <xkbcommon/xkbcommon-keysyms.h>

namespace ravelo {

TKeySym KeySymOf(char32_t c) {
    if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) return c;
    return 0x01000000 | c;
}

TKeySym KeySymOfVirtualKey(std::uint8_t vk, bool extended) {
    if (vk >= 'A' && vk <= 'Z') return XKB_KEY_a + (vk - 'A');
    if (vk >= '0' && vk <= '9') return XKB_KEY_0 + (vk - '0');
    if (vk >= 0x70 && vk <= 0x7B) return XKB_KEY_F1 + (vk - 0x70);
    if (vk >= 0x60 && vk <= 0x69) return XKB_KEY_KP_0 + (vk - 0x60);
    switch (vk) {
    case 0x08:
        return XKB_KEY_BackSpace;
    case 0x09:
        return XKB_KEY_Tab;
    case 0x0D:
        return XKB_KEY_Return;
    case 0x10:
        return XKB_KEY_Shift_L;
    case 0x11:
        return extended ? XKB_KEY_Control_R : XKB_KEY_Control_L;
    case 0x12:
        return XKB_KEY_Alt_L;
    case 0x1B:
        return XKB_KEY_Escape;
    case 0x20:
        return XKB_KEY_space;
    case 0x21:
        return XKB_KEY_Prior;
    case 0x22:
        return XKB_KEY_Next;
    case 0x23:
        return XKB_KEY_End;
    case 0x24:
        return XKB_KEY_Home;
    case 0x25:
        return XKB_KEY_Left;
    case 0x26:
        return XKB_KEY_Up;
    case 0x27:
        return XKB_KEY_Right;
    case 0x28:
        return XKB_KEY_Down;
    case 0x2D:
        return XKB_KEY_Insert;
    case 0x2E:
        return XKB_KEY_Delete;
    default:
        return NoKeySym;
    }
}

} // namespace ravelo
