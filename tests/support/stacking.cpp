#include "stacking.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <vector>

namespace ravelo {
namespace {

// A window may go away while we look; that is no reason to end the test.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// The child of the root that holds the window (its manager's frame, or itself).
Window TopLevel(Display* d, Window w) {
    for (int depth = 0; w && depth < 64; ++depth) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
        if (children) XFree(children);
        if (parent == root) return w;
        w = parent;
    }
    return 0;
}

// The frames of the mapped clients of the window manager, ours left out.
std::vector<Window> OtherFrames(Display* d, Window own) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Window> frames;
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_CLIENT_LIST", False), 0,
                           4096, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
        const auto* clients = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            const Window frame = TopLevel(d, clients[i]);
            XWindowAttributes a;
            if (frame && frame != own && XGetWindowAttributes(d, frame, &a) &&
                a.map_state == IsViewable)
                frames.push_back(frame);
        }
    }
    if (data) XFree(data);
    return frames;
}

} // namespace

bool AboveOtherClients(unsigned long window) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    const auto oldHandler = XSetErrorHandler(IgnoreErrors);
    const Window own = TopLevel(d, window);
    const std::vector<Window> others = OtherFrames(d, own);
    bool above = own != 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (above && XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
        // Bottom to top: look down from the top until our own frame.
        for (unsigned int i = n; i-- > 0 && children[i] != own;)
            if (std::find(others.begin(), others.end(), children[i]) != others.end()) {
                above = false;
                break;
            }
    }
    if (children) XFree(children);
    XSync(d, False);
    XSetErrorHandler(oldHandler);
    XCloseDisplay(d);
    return above;
}

} // namespace ravelo
