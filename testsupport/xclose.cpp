// vyx_xclose TITLE [SECONDS]
// Waits up to SECONDS (default 20) for a top-level window whose title contains TITLE, then
// sends it WM_DELETE_WINDOW. Exit status 0 when sent, 1 when no such window appeared.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace
{
// Gives the bytes of the window's WM_NAME as they are stored, without converting their encoding. A
// window without the property gives an empty title.
std::string Title(Display* display, Window window)
{
    XTextProperty property;
    std::string title;
    if (XGetWMName(display, window, &property) && property.value)
    {
        title.assign(reinterpret_cast<const char*>(property.value), property.nitems);
        XFree(property.value);
    }
    return title;
}

// Searches depth first and answers the first viewable window whose title contains the text, or 0.
// The root's children are looked at with depth 0 and the recursion stops at 2, so three levels are
// covered. Going below the first level matters because many window managers put a program's window
// inside a frame of their own.
Window Find(Display* display, Window parent, const char* wanted, int depth)
{
    Window root, parentReturn, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &parentReturn, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i)
    {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            Title(display, children[i]).find(wanted) != std::string::npos)
            found = children[i];
        else if (depth < 2)
            found = Find(display, children[i], wanted, depth + 1);
    }
    // Xlib allocates this list, and it stays null for a window without children.
    if (children)
        XFree(children);
    return found;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: vyx_xclose TITLE [SECONDS]\n");
        return 2;
    }
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 20;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "vyx_xclose: no display\n");
        return 2;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    Window window = 0;
    // The search comes before the look at the clock, so even with SECONDS 0, or a text that atoi
    // reads as 0, one search is made.
    while (!(window = Find(display, DefaultRootWindow(display), argv[1], 0)))
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            std::fprintf(stderr, "vyx_xclose: no window titled '%s'\n", argv[1]);
            XCloseDisplay(display);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    XEvent event;
    std::memset(&event, 0, sizeof event);
    // This is the ICCCM's request to close: the message type is WM_PROTOCOLS and the first of the
    // 32-bit values names the protocol, WM_DELETE_WINDOW. The program decides what to do with it,
    // so sending it does not prove that the window closed.
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the X server delivers the event to the client that created the
    // window.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    return 0;
}
