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

// The keyboard of a US layout, each key where a real one has it (clients treat some key codes
// as special and drop characters sent on them), with twelve keys that no layout uses (F13 to
// F24) lent in turn to characters it lacks; the keymap is uploaded again when a key is lent.
class TVirtualKeyboard : public TWaylandKeys {
public:
    explicit TVirtualKeyboard(std::unique_ptr<TWaylandConnection> connection)
        : FConnection(std::move(connection)) {
        FKeyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(FConnection->Manager(),
                                                                            FConnection->Seat());
        for (const TTypingKey& k : TypingKeys) {
            FKeys[k.Evdev] = {KeySymOf(char32_t(k.Plain)), KeySymOf(char32_t(k.Shifted))};
            FPlaces[KeySymOf(char32_t(k.Plain))] = {k.Evdev, false};
            FPlaces[KeySymOf(char32_t(k.Shifted))] = {k.Evdev, true};
        }
        for (const TSpecialKey& k : SpecialKeys) {
            FKeys[k.Evdev] = {k.Sym, NoKeySym};
            FPlaces[k.Sym] = {k.Evdev, false};
        }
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

    bool CanType(TKeySym) override { return true; }
    bool NeedsShift(TKeySym sym) override {
        const auto at = FPlaces.find(sym);
        return at != FPlaces.end() && at->second.Shifted;
    }
    void Prepare(TKeySym sym) override {
        if (FPlaces.count(sym)) return;
        const std::uint32_t evdev = FirstSpare + FNextSpare;
        FNextSpare = (FNextSpare + 1) % Spares;
        FPlaces.erase(FKeys[evdev].Plain);
        FKeys[evdev] = {sym, NoKeySym};
        FPlaces[sym] = {evdev, false};
        Upload();
    }
    void Key(TKeySym sym, bool down) override {
        Prepare(sym);
        zwp_virtual_keyboard_v1_key(FKeyboard, NowMilliseconds(), FPlaces.at(sym).Evdev,
                                    down ? 1 : 0);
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
    static constexpr std::uint32_t FirstSpare = 183, Spares = 12; // F13 to F24

    struct TTypingKey {
        std::uint32_t Evdev;
        char Plain, Shifted;
    };
    static constexpr TTypingKey TypingKeys[] = {
        {2, '1', '!'},  {3, '2', '@'},   {4, '3', '#'},  {5, '4', '$'},  {6, '5', '%'},
        {7, '6', '^'},  {8, '7', '&'},   {9, '8', '*'},  {10, '9', '('}, {11, '0', ')'},
        {12, '-', '_'}, {13, '=', '+'},  {16, 'q', 'Q'}, {17, 'w', 'W'}, {18, 'e', 'E'},
        {19, 'r', 'R'}, {20, 't', 'T'},  {21, 'y', 'Y'}, {22, 'u', 'U'}, {23, 'i', 'I'},
        {24, 'o', 'O'}, {25, 'p', 'P'},  {26, '[', '{'}, {27, ']', '}'}, {30, 'a', 'A'},
        {31, 's', 'S'}, {32, 'd', 'D'},  {33, 'f', 'F'}, {34, 'g', 'G'}, {35, 'h', 'H'},
        {36, 'j', 'J'}, {37, 'k', 'K'},  {38, 'l', 'L'}, {39, ';', ':'}, {40, '\'', '"'},
        {41, '`', '~'}, {43, '\\', '|'}, {44, 'z', 'Z'}, {45, 'x', 'X'}, {46, 'c', 'C'},
        {47, 'v', 'V'}, {48, 'b', 'B'},  {49, 'n', 'N'}, {50, 'm', 'M'}, {51, ',', '<'},
        {52, '.', '>'}, {53, '/', '?'},
    };
    struct TSpecialKey {
        std::uint32_t Evdev;
        TKeySym Sym;
    };
    static constexpr TSpecialKey SpecialKeys[] = {
        {1, 0xFF1B},       {14, 0xFF08},  {15, 0xFF09},  {28, 0xFF0D},  {29, XkbControlL},
        {42, XkbShift},    {56, 0xFFE9},  {57, 0x20},    {59, 0xFFBE},  {60, 0xFFBF},
        {61, 0xFFC0},      {62, 0xFFC1},  {63, 0xFFC2},  {64, 0xFFC3},  {65, 0xFFC4},
        {66, 0xFFC5},      {67, 0xFFC6},  {68, 0xFFC7},  {87, 0xFFC8},  {88, 0xFFC9},
        {71, 0xFFB7},      {72, 0xFFB8},  {73, 0xFFB9},  {75, 0xFFB4},  {76, 0xFFB5},
        {77, 0xFFB6},      {79, 0xFFB1},  {80, 0xFFB2},  {81, 0xFFB3},  {82, 0xFFB0},
        {97, XkbControlR}, {102, 0xFF50}, {103, 0xFF52}, {104, 0xFF55}, {105, 0xFF51},
        {106, 0xFF53},     {107, 0xFF57}, {108, 0xFF54}, {109, 0xFF56}, {110, 0xFF63},
        {111, 0xFFFF},
    };

    struct TPlace {
        std::uint32_t Evdev;
        bool Shifted;
    };
    struct TKeySyms {
        TKeySym Plain = NoKeySym, Shifted = NoKeySym;
    };

    static std::string Name(TKeySym sym) {
        char name[64];
        return xkb_keysym_get_name(sym, name, sizeof name) < 0 ? std::string("NoSymbol") : name;
    }

    void Upload() {
        std::string keycodes, symbols;
        for (std::uint32_t evdev = 1; evdev < FirstSpare + Spares; ++evdev) {
            const std::string key = "<K" + std::to_string(evdev + 8) + ">";
            keycodes += key + " = " + std::to_string(evdev + 8) + ";\n";
            const auto at = FKeys.find(evdev);
            if (at == FKeys.end() || at->second.Plain == NoKeySym) continue;
            symbols += "key " + key;
            if (at->second.Shifted != NoKeySym)
                symbols += " { type = \"TWO_LEVEL\", [ " + Name(at->second.Plain) + ", " +
                           Name(at->second.Shifted) + " ] };\n";
            else
                symbols += " { [ " + Name(at->second.Plain) + " ] };\n";
        }
        symbols += "modifier_map Shift { <K50> };\nmodifier_map Control { <K37>, <K105> };\n";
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
    std::map<std::uint32_t, TKeySyms> FKeys; // by evdev code
    std::map<TKeySym, TPlace> FPlaces;
    std::uint32_t FNextSpare = 0;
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
