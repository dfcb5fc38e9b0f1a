// The program's own connection to the compositor, beside Qt's: the virtual keyboard and the
// current keyboard layout. Nothing here logs what it types.
#include "files/sjis.h"
#include "waylandkeys.h"
#include "waylandlayout.h"

#include "virtual-keyboard-v1-client-protocol.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstring>
#include <map>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

namespace ravelo {
namespace {

// Display, registry and the first seat, with the virtual keyboard manager where the
// compositor offers it.
class TWaylandConnection {
public:
    TWaylandConnection() {
        FDisplay = wl_display_connect(nullptr);
        if (!FDisplay) return;
        FRegistry = wl_display_get_registry(FDisplay);
        wl_registry_add_listener(FRegistry, &RegistryListener, this);
        wl_display_roundtrip(FDisplay);
    }
    ~TWaylandConnection() {
        if (FKeyboard) wl_keyboard_destroy(FKeyboard);
        if (FManager) wl_proxy_destroy(reinterpret_cast<wl_proxy*>(FManager));
        if (FSeat) wl_seat_destroy(FSeat);
        if (FRegistry) wl_registry_destroy(FRegistry);
        if (FDisplay) wl_display_disconnect(FDisplay);
    }
    TWaylandConnection(const TWaylandConnection&) = delete;
    TWaylandConnection& operator=(const TWaylandConnection&) = delete;

    bool Connected() const { return FDisplay && FSeat; }
    bool Failed() const { return !FDisplay || wl_display_get_error(FDisplay) != 0; }
    wl_display* Display() const { return FDisplay; }
    wl_seat* Seat() const { return FSeat; }
    zwp_virtual_keyboard_manager_v1* Manager() const { return FManager; }

    // The seat's keymap as the compositor sends it to a client's keyboard; empty when the
    // seat has no keyboard.
    std::string Keymap() {
        wl_display_roundtrip(FDisplay); // the seat's capabilities
        if (!(FCapabilities & WL_SEAT_CAPABILITY_KEYBOARD)) return {};
        FKeyboard = wl_seat_get_keyboard(FSeat);
        wl_keyboard_add_listener(FKeyboard, &KeyboardListener, this);
        wl_display_roundtrip(FDisplay);
        return FKeymap;
    }

private:
    static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t) {
        auto* self = static_cast<TWaylandConnection*>(data);
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->FSeat) {
            self->FSeat =
                static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
            wl_seat_add_listener(self->FSeat, &SeatListener, self);
        } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
            self->FManager = static_cast<zwp_virtual_keyboard_manager_v1*>(
                wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
        }
    }
    static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
    static constexpr wl_registry_listener RegistryListener{Global, GlobalRemove};

    static void Capabilities(void* data, wl_seat*, std::uint32_t caps) {
        static_cast<TWaylandConnection*>(data)->FCapabilities = caps;
    }
    static void SeatName(void*, wl_seat*, const char*) {}
    static constexpr wl_seat_listener SeatListener{Capabilities, SeatName};

    static void KeymapEvent(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                            std::uint32_t size) {
        auto* self = static_cast<TWaylandConnection*>(data);
        if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
            void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (text != MAP_FAILED) {
                self->FKeymap.assign(static_cast<const char*>(text),
                                     strnlen(static_cast<const char*>(text), size));
                munmap(text, size);
            }
        }
        close(fd);
    }
    static void Enter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
    static void Leave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
    static void KeyEvent(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t,
                         std::uint32_t) {}
    static void Modifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t,
                          std::uint32_t, std::uint32_t) {}
    static void RepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
    static constexpr wl_keyboard_listener KeyboardListener{KeymapEvent, Enter,     Leave,
                                                           KeyEvent,    Modifiers, RepeatInfo};

    wl_display* FDisplay = nullptr;
    wl_registry* FRegistry = nullptr;
    wl_seat* FSeat = nullptr;
    wl_keyboard* FKeyboard = nullptr;
    zwp_virtual_keyboard_manager_v1* FManager = nullptr;
    std::uint32_t FCapabilities = 0;
    std::string FKeymap;
};

std::uint32_t NowMilliseconds() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Each keysym gets a key of its own in a keymap the program uploads, so any character can be
// typed and none needs a modifier; Shift and Ctrl are there as modifiers for the special keys.
class TVirtualKeyboard : public TWaylandKeys {
public:
    explicit TVirtualKeyboard(std::unique_ptr<TWaylandConnection> connection)
        : FConnection(std::move(connection)) {
        FKeyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(FConnection->Manager(),
                                                                            FConnection->Seat());
        for (TKeySym sym : {XkbShift, XkbControlL, XkbControlR}) Code(sym);
        for (std::uint8_t vk = 1; vk < 0xFF; ++vk)
            for (bool extended : {false, true})
                if (const TKeySym sym = KeySymOfVirtualKey(vk, extended)) Code(sym);
        for (char32_t c = 0x20; c < 0x7F; ++c) Code(KeySymOf(c));
        Upload();
    }
    ~TVirtualKeyboard() override {
        zwp_virtual_keyboard_v1_destroy(FKeyboard);
        wl_display_flush(FConnection->Display());
    }

    bool Usable() {
        wl_display_roundtrip(FConnection->Display());
        return !FConnection->Failed();
    }

    bool CanType(TKeySym) override { return FCodes.size() < MaxKeys; }
    void Prepare(TKeySym sym) override {
        if (FCodes.count(sym)) return;
        Code(sym);
        Upload();
    }
    void Key(TKeySym sym, bool down) override {
        Prepare(sym);
        const std::uint32_t code = FCodes.at(sym);
        zwp_virtual_keyboard_v1_key(FKeyboard, NowMilliseconds(), code - 8, down ? 1 : 0);
        const std::uint32_t mask = sym == XkbShift                            ? 1u
                                   : sym == XkbControlL || sym == XkbControlR ? 4u
                                                                              : 0u;
        if (mask) {
            FModifiers = down ? FModifiers | mask : FModifiers & ~mask;
            zwp_virtual_keyboard_v1_modifiers(FKeyboard, FModifiers, 0, 0, 0);
        }
        wl_display_flush(FConnection->Display());
    }

private:
    static constexpr TKeySym XkbShift = 0xFFE1, XkbControlL = 0xFFE3, XkbControlR = 0xFFE4;
    // Keycodes 8 to 255, as clients that still read X11 keycodes can take them.
    static constexpr std::size_t MaxKeys = 248;

    std::uint32_t Code(TKeySym sym) {
        const auto at = FCodes.find(sym);
        if (at != FCodes.end()) return at->second;
        const auto code = static_cast<std::uint32_t>(8 + FCodes.size());
        FCodes.emplace(sym, code);
        return code;
    }

    void Upload() {
        std::string keycodes, symbols;
        for (const auto& [sym, code] : FCodes) {
            char name[64];
            if (xkb_keysym_get_name(sym, name, sizeof name) < 0) continue;
            keycodes += "<K" + std::to_string(code) + "> = " + std::to_string(code) + ";\n";
            symbols += "key <K" + std::to_string(code) + "> { [ " + name + " ] };\n";
        }
        symbols += "modifier_map Shift { <K" + std::to_string(FCodes.at(XkbShift)) + "> };\n";
        symbols += "modifier_map Control { <K" + std::to_string(FCodes.at(XkbControlL)) + ">, <K" +
                   std::to_string(FCodes.at(XkbControlR)) + "> };\n";
        const std::string keymap =
            "xkb_keymap {\nxkb_keycodes \"ravelo\" { minimum = 8; maximum = 255;\n" + keycodes +
            "};\nxkb_types \"ravelo\" { include \"complete\" };\n"
            "xkb_compat \"ravelo\" { include \"complete\" };\n"
            "xkb_symbols \"ravelo\" {\n" +
            symbols + "};\n};\n";
        const int fd = memfd_create("ravelo-keymap", MFD_CLOEXEC);
        if (fd < 0) return;
        const std::size_t size = keymap.size() + 1;
        if (write(fd, keymap.c_str(), size) == static_cast<ssize_t>(size))
            zwp_virtual_keyboard_v1_keymap(FKeyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                           static_cast<std::uint32_t>(size));
        close(fd);
        // The compositor hands the new keymap to the focused window before the next key.
        wl_display_roundtrip(FConnection->Display());
    }

    std::unique_ptr<TWaylandConnection> FConnection;
    zwp_virtual_keyboard_v1* FKeyboard = nullptr;
    std::map<TKeySym, std::uint32_t> FCodes;
    std::uint32_t FModifiers = 0;
};

} // namespace

std::unique_ptr<TWaylandKeys> OpenVirtualKeyboard(std::string& whyNot) {
    auto connection = std::make_unique<TWaylandConnection>();
    if (!connection->Connected()) {
        whyNot = Sjis("Wayland のコンポジタに接続できません");
        return nullptr;
    }
    if (!connection->Manager()) {
        whyNot = Sjis("コンポジタに仮想キーボードがありません");
        return nullptr;
    }
    auto keys = std::make_unique<TVirtualKeyboard>(std::move(connection));
    if (!keys->Usable()) {
        whyNot = Sjis("コンポジタが仮想キーボードを拒みました");
        return nullptr;
    }
    // The first key of a new keyboard can be lost.
    keys->Key(0xFFE1, true);
    keys->Key(0xFFE1, false);
    return keys;
}

std::optional<std::set<TKeySym>> LayoutKeySyms() {
    TWaylandConnection connection;
    if (!connection.Connected()) return std::nullopt;
    const std::string text = connection.Keymap();
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context) return std::nullopt;
    // A seat without a keyboard of its own (a headless session typed into only remotely) tells
    // no keymap; the compositor then types with the default layout, as xkbcommon makes it.
    xkb_keymap* keymap =
        text.empty() ? xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS)
                     : xkb_keymap_new_from_string(context, text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                  XKB_KEYMAP_COMPILE_NO_FLAGS);
    std::optional<std::set<TKeySym>> syms;
    if (keymap) {
        syms.emplace();
        // The first layout: the one a session that never switched layouts types with.
        for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap);
             code <= xkb_keymap_max_keycode(keymap); ++code)
            for (xkb_level_index_t level = 0;
                 level < xkb_keymap_num_levels_for_key(keymap, code, 0); ++level) {
                const xkb_keysym_t* list = nullptr;
                const int n = xkb_keymap_key_get_syms_by_level(keymap, code, 0, level, &list);
                for (int i = 0; i < n; ++i) syms->insert(list[i]);
            }
        xkb_keymap_unref(keymap);
    }
    xkb_context_unref(context);
    return syms;
}

} // namespace ravelo
