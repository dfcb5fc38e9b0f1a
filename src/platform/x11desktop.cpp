#include "x11desktop.h"

#include "files/sjis.h"
#include "keysyms.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <map>
#include <thread>
#include <vector>

namespace ravelo {
namespace {

using Clock = std::chrono::steady_clock;

// Xlib's default error handler ends the process; a window that vanishes between two calls
// is an ordinary event here.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// Clients read a changed keymap only some time after the change; a spare keycode is neither
// restored nor given another character sooner than this after it was typed.
constexpr auto MappingSettle = std::chrono::milliseconds(250);
// Pause after giving a spare keycode a character, so the target has read the new mapping
// before the key arrives.
constexpr auto MappingPause = std::chrono::milliseconds(30);

class TX11Desktop : public TDesktop {
public:
    explicit TX11Desktop(Display* display) : D(display), Root(DefaultRootWindow(display)) {
        FOldHandler = XSetErrorHandler(IgnoreErrors);
        ReadKeymap();
    }
    ~TX11Desktop() override {
        EndTyping();
        if (FKeymap) XFree(FKeymap);
        if (FClock) XDestroyWindow(D, FClock);
        XSetErrorHandler(FOldHandler);
        XCloseDisplay(D);
    }

    TWindowId WindowAfter(TWindowId window) override {
        const Window top = TopLevel(window);
        if (!top) return NoWindow;
        const std::vector<Window> stack = RootChildren(); // bottom to top
        const auto at = std::find(stack.begin(), stack.end(), top);
        if (at == stack.end() || at == stack.begin()) return NoWindow;
        const Window below = *(at - 1);
        if (!HasManager()) return below;
        for (Window client : Cardinals(Root, "_NET_CLIENT_LIST"))
            if (TopLevel(client) == below) return client;
        return below; // a panel or other unmanaged window: no user window
    }

    bool IsUserWindow(TWindowId window) override {
        XWindowAttributes a;
        if (!XGetWindowAttributes(D, window, &a) || a.c_class != InputOutput) return false;
        const Window top = TopLevel(window);
        XWindowAttributes t;
        if (!XGetWindowAttributes(D, top, &t) || t.map_state != IsViewable || t.override_redirect)
            return false;
        for (::Atom type : Cardinals(window, "_NET_WM_WINDOW_TYPE"))
            if (type != AtomOf("_NET_WM_WINDOW_TYPE_NORMAL") &&
                type != AtomOf("_NET_WM_WINDOW_TYPE_DIALOG"))
                return false;
        if (!HasManager()) return a.map_state == IsViewable;

        const std::vector<unsigned long> clients = Cardinals(Root, "_NET_CLIENT_LIST");
        if (std::find(clients.begin(), clients.end(), window) == clients.end()) return false;
        const std::vector<unsigned long> state = Cardinals(window, "WM_STATE", "WM_STATE");
        if (state.empty() || state[0] != NormalState) return false;
        for (::Atom s : Cardinals(window, "_NET_WM_STATE"))
            if (s == AtomOf("_NET_WM_STATE_HIDDEN")) return false;
        const auto desk = Cardinals(window, "_NET_WM_DESKTOP");
        const auto current = Cardinals(Root, "_NET_CURRENT_DESKTOP");
        if (!desk.empty() && !current.empty() && desk[0] != 0xFFFFFFFFul && desk[0] != current[0])
            return false;
        return true;
    }

    std::optional<TScreenRect> WindowRect(TWindowId window) override {
        XWindowAttributes a;
        Window child = 0;
        int x = 0, y = 0;
        if (!XGetWindowAttributes(D, window, &a) ||
            !XTranslateCoordinates(D, window, Root, 0, 0, &x, &y, &child))
            return std::nullopt;
        return TScreenRect{x, y, a.width, a.height};
    }

    void RequestFront(TWindowId window) override {
        if (HasManager()) {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = window;
            e.xclient.message_type = AtomOf("_NET_ACTIVE_WINDOW");
            e.xclient.format = 32;
            e.xclient.data.l[0] = 2; // a pager: the user asked for it
            // A real time: a manager that hands the focus on with the request's time would
            // otherwise lose against a focus change the server saw more recently.
            e.xclient.data.l[1] = static_cast<long>(ServerTime());
            XSendEvent(D, Root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        } else {
            XRaiseWindow(D, window);
            XSetInputFocus(D, window, RevertToParent, CurrentTime);
        }
        XFlush(D);
    }

    TWindowId FrontWindow() override {
        const Window focus = Focus();
        if (!focus) return NoWindow;
        if (!HasManager()) return TopLevel(focus);
        // The manager's word alone is not enough: keys go where the input focus is.
        const auto active = Cardinals(Root, "_NET_ACTIVE_WINDOW");
        if (active.empty() || !active[0] || TopLevel(active[0]) != TopLevel(focus)) return NoWindow;
        return active[0];
    }

    TWindowId FocusWindow() override { return Focus(); }

    bool FocusInside(TWindowId target) override {
        // The server serves no other client from the check to the key event after a true
        // answer, so a window that takes the focus gets none of our keys.
        Hold();
        // Asked once, as the desktop serves one login: should a manager come or go meanwhile,
        // the focus must still be inside the target.
        if (!FManager) FManager = HasManager();
        const bool inside =
            target && Within(Focus(), target) && (!*FManager || ActiveWindow() == target);
        if (!inside) Release();
        return inside;
    }

    std::string ClassName(TWindowId window) override {
        // The focus may sit on a child of the window that carries the class.
        for (Window w = window; w && w != Root; w = Parent(w)) {
            XClassHint hint{};
            if (XGetClassHint(D, w, &hint)) {
                std::string name = hint.res_class ? hint.res_class : "";
                XFree(hint.res_name);
                XFree(hint.res_class);
                return name;
            }
        }
        return "";
    }

    void SendKey(std::uint8_t virtualKey, bool down, bool extended) override {
        KeySym sym = KeySymOfVirtualKey(virtualKey, extended);
        KeyCode code = sym ? XKeysymToKeycode(D, sym) : 0;
        if (!code && sym == XK_Control_R) code = XKeysymToKeycode(D, XK_Control_L);
        if (code) XTestFakeKeyEvent(D, code, down, CurrentTime); // else one it lacks
        Release();
        XFlush(D);
        if (virtualKey == 0x10) FShiftHeld = down;
    }

    std::optional<TKeyScan> KeyScan(char32_t character) override {
        int level = 0;
        if (!FindKey(KeySymOf(character), level)) return std::nullopt;
        return TKeyScan{level == 1, false};
    }

    void PrepareCharacter(char32_t character) override {
        const KeySym sym = KeySymOf(character);
        int level = 0;
        Release();
        if (!FindKey(sym, level)) MapSpare(sym);
    }

    void TypeCharacter(char32_t character) override {
        const KeySym sym = KeySymOf(character);
        int level = 0;
        KeyCode code = FindKey(sym, level);
        if (!code) {
            // Not while the server is held: the target could not read the new mapping.
            Release();
            code = MapSpare(sym);
            level = 0;
            if (!code) return; // no spare keycode on this keyboard
        }
        const KeyCode shift = XKeysymToKeycode(D, XK_Shift_L);
        const bool addShift = level == 1 && !FShiftHeld && shift;
        if (addShift) XTestFakeKeyEvent(D, shift, True, CurrentTime);
        XTestFakeKeyEvent(D, code, True, CurrentTime);
        XTestFakeKeyEvent(D, code, False, CurrentTime);
        if (addShift) XTestFakeKeyEvent(D, shift, False, CurrentTime);
        Release();
        XFlush(D);
        auto used = std::find_if(FSpares.begin(), FSpares.end(),
                                 [&](const TSpare& s) { return s.Code == code; });
        if (used != FSpares.end()) used->LastUse = Clock::now();
    }

    void Sleep(std::chrono::milliseconds pause) override {
        Release();
        XFlush(D);
        std::this_thread::sleep_for(pause);
    }

    void EndTyping() override {
        Release();
        if (FShiftHeld) SendKey(0x10, false, false);
        bool any = false;
        Clock::time_point last{};
        for (const TSpare& s : FSpares)
            if (s.Sym != NoSymbol) {
                any = true;
                last = std::max(last, s.LastUse);
            }
        if (!any) return;
        std::this_thread::sleep_until(last + MappingSettle);
        for (TSpare& s : FSpares)
            if (s.Sym != NoSymbol) {
                SetMapping(s.Code, NoSymbol);
                s.Sym = NoSymbol;
            }
        XSync(D, False);
        ReadKeymap();
    }

private:
    struct TSpare {
        KeyCode Code;
        KeySym Sym = NoSymbol;
        Clock::time_point LastUse{};
    };

    ::Atom AtomOf(const char* name) {
        auto it = FAtoms.find(name);
        if (it == FAtoms.end()) it = FAtoms.emplace(name, XInternAtom(D, name, False)).first;
        return it->second;
    }

    // A 32-bit property as numbers (windows, atoms, cardinals); empty when it is not there.
    std::vector<unsigned long> Cardinals(Window w, const char* property,
                                         const char* type = nullptr) {
        ::Atom actual = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> values;
        if (XGetWindowProperty(D, w, AtomOf(property), 0, 4096, False,
                               type ? AtomOf(type) : AnyPropertyType, &actual, &format, &count,
                               &after, &data) == Success &&
            data && format == 32) {
            const auto* v = reinterpret_cast<const unsigned long*>(data);
            values.assign(v, v + count);
        }
        if (data) XFree(data);
        return values;
    }

    // A manager is running when the root names a check window that names itself; a dead
    // manager leaves the root's property behind.
    bool HasManager() {
        const auto check = Cardinals(Root, "_NET_SUPPORTING_WM_CHECK");
        if (check.empty() || !check[0]) return false;
        const auto self = Cardinals(check[0], "_NET_SUPPORTING_WM_CHECK");
        return !self.empty() && self[0] == check[0];
    }

    // The server's current time, read off a property change on a window of our own.
    Time ServerTime() {
        if (!FClock) {
            XSetWindowAttributes a{};
            a.event_mask = PropertyChangeMask;
            FClock = XCreateWindow(D, Root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                                   CWEventMask, &a);
        }
        const ::Atom stamp = AtomOf("_RAVELO_TIME");
        XChangeProperty(D, FClock, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
        XEvent e;
        const auto until = Clock::now() + std::chrono::milliseconds(500);
        while (Clock::now() < until) {
            if (XCheckTypedWindowEvent(D, FClock, PropertyNotify, &e) && e.xproperty.atom == stamp)
                return e.xproperty.time;
            if (!XPending(D)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return CurrentTime;
    }

    Window Parent(Window w) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(D, w, &root, &parent, &children, &n)) return 0;
        if (children) XFree(children);
        return parent;
    }

    // The child of the root that holds the window (its manager's frame, or itself).
    Window TopLevel(Window w) {
        for (int depth = 0; w && depth < 64; ++depth) {
            const Window parent = Parent(w);
            if (parent == Root) return w;
            w = parent;
        }
        return 0;
    }

    std::vector<Window> RootChildren() {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        std::vector<Window> list;
        if (XQueryTree(D, Root, &root, &parent, &children, &n) && children)
            list.assign(children, children + n);
        if (children) XFree(children);
        return list;
    }

    // True when `w` is `ancestor` or lies inside it.
    bool Within(Window w, Window ancestor) {
        for (int depth = 0; w && w != Root && depth < 64; ++depth, w = Parent(w))
            if (w == ancestor) return true;
        return false;
    }

    Window ActiveWindow() {
        const auto active = Cardinals(Root, "_NET_ACTIVE_WINDOW");
        return active.empty() ? 0 : active[0];
    }

    void Hold() {
        if (FHeld) return;
        XGrabServer(D);
        FHeld = true;
    }
    void Release() {
        if (!FHeld) return;
        XUngrabServer(D);
        XFlush(D);
        FHeld = false;
    }

    Window Focus() {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(D, &focus, &revert);
        return focus == PointerRoot ? 0 : focus;
    }

    void ReadKeymap() {
        XDisplayKeycodes(D, &FMinCode, &FMaxCode);
        if (FKeymap) XFree(FKeymap);
        FKeymap = XGetKeyboardMapping(D, KeyCode(FMinCode), FMaxCode - FMinCode + 1, &FPerCode);
        if (FSpares.empty())
            for (int code = FMinCode; code <= FMaxCode; ++code) {
                const KeySym* syms = FKeymap + (code - FMinCode) * FPerCode;
                if (std::all_of(syms, syms + FPerCode, [](KeySym s) { return s == NoSymbol; }))
                    FSpares.push_back({KeyCode(code)});
            }
    }

    // The keycode that gives the symbol on the first or the second (shifted) level.
    KeyCode FindKey(KeySym sym, int& level) {
        if (!FKeymap) return 0;
        for (int code = FMinCode; code <= FMaxCode; ++code) {
            const KeySym* syms = FKeymap + (code - FMinCode) * FPerCode;
            for (int l = 0; l < std::min(FPerCode, 2); ++l)
                if (syms[l] == sym) {
                    level = l;
                    return KeyCode(code);
                }
        }
        return 0;
    }

    void SetMapping(KeyCode code, KeySym sym) {
        KeySym both[2] = {sym, sym};
        XChangeKeyboardMapping(D, code, 2, both, 1);
    }

    // Gives the symbol a spare keycode: a free one first, else the one typed longest ago.
    KeyCode MapSpare(KeySym sym) {
        if (FSpares.empty()) return 0;
        auto spare = std::find_if(FSpares.begin(), FSpares.end(),
                                  [](const TSpare& s) { return s.Sym == NoSymbol; });
        if (spare == FSpares.end()) {
            spare = std::min_element(
                FSpares.begin(), FSpares.end(),
                [](const TSpare& a, const TSpare& b) { return a.LastUse < b.LastUse; });
            std::this_thread::sleep_until(spare->LastUse + MappingSettle);
        }
        SetMapping(spare->Code, sym);
        spare->Sym = sym;
        XSync(D, False);
        ReadKeymap();
        std::this_thread::sleep_for(MappingPause);
        return spare->Code;
    }

    Display* D;
    Window Root;
    Window FClock = 0;
    int (*FOldHandler)(Display*, XErrorEvent*) = nullptr;
    std::map<std::string, ::Atom> FAtoms;
    int FMinCode = 8, FMaxCode = 255, FPerCode = 0;
    KeySym* FKeymap = nullptr;
    std::vector<TSpare> FSpares;
    bool FShiftHeld = false;
    bool FHeld = false;           // the server is grabbed between a focus check and its key event
    std::optional<bool> FManager; // whether a window manager ran at the first focus check
};

} // namespace

std::unique_ptr<TDesktop> OpenX11Desktop(std::string& whyNot) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        whyNot = Sjis("入力先の X ディスプレイがありません");
        return nullptr;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        whyNot = Sjis("X ディスプレイに XTest 拡張がありません");
        return nullptr;
    }
    whyNot.clear();
    return std::make_unique<TX11Desktop>(display);
}

} // namespace ravelo
