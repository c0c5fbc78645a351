// Small X11 helper for the tests that play under Xvfb (the Qt game's end-to-end
// tests, the Windows build's under Wine), doing what xdotool cannot:
//   xhelper close WINDOW        ask the window to close, as its close button would
//   xhelper shot WINDOW FILE [X Y W H]
//                               save the window's contents, or a part of it, as a PNG
//   xhelper frame WINDOW        print the window's top-left on the root window as "x y"
//   xhelper icons WINDOW        print the sizes of the window's icon images, as "256 128 ..."
//   xhelper class WINDOW        print the window's WM_CLASS as "instance class"
//   xhelper leader WINDOW       print the window's client leader (WM_CLIENT_LEADER), or 0
//   xhelper state WINDOW        print the window's ICCCM state: Normal, Iconic or Withdrawn
//   xhelper netstate WINDOW     print the window's _NET_WM_STATE atoms, space separated
//   xhelper transient WINDOW    print the window that WM_TRANSIENT_FOR names, or 0
//   xhelper outer WINDOW        print "x y width height" of the window with its frame
//   xhelper diff A.png B.png    print how many pixels of two images of one size differ
// WINDOW may be "root" for the whole screen (for shot).

#include <QImage>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int closeWindow(Display *display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return 0;
}

int shoot(Display *display, Window window, const char *file, int left = 0, int top = 0, int width = 0,
          int height = 0)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return 1;
    if (width <= 0 || height <= 0) {
        width = attributes.width;
        height = attributes.height;
    }
    // Clipped to the window.
    left = std::max(0, left);
    top = std::max(0, top);
    width = std::min(width, attributes.width - left);
    height = std::min(height, attributes.height - top);
    if (width <= 0 || height <= 0)
        return 1;
    XImage *shot = XGetImage(display, window, left, top, width, height, AllPlanes, ZPixmap);
    if (!shot)
        return 1;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, static_cast<QRgb>(XGetPixel(shot, x, y)) | 0xFF000000u);
    XDestroyImage(shot);
    return image.save(QString::fromLocal8Bit(file), "PNG") ? 0 : 1;
}

int frame(Display *display, Window window)
{
    int x = 0;
    int y = 0;
    Window child;
    if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return 1;
    std::printf("%d %d\n", x, y);
    return 0;
}

// A property's items; 32-bit items come as longs. Empty when the window has none.
std::vector<unsigned long> property(Display *display, Window window, const char *name, Atom type, long most)
{
    Atom actualType;
    int format;
    unsigned long count = 0;
    unsigned long remaining;
    unsigned char *data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, most, False, type, &actualType,
                           &format, &count, &remaining, &data) == Success && data) {
        const auto *first = reinterpret_cast<const unsigned long *>(data);
        items.assign(first, first + count);
    }
    if (data)
        XFree(data);
    return items;
}

int icons(Display *display, Window window)
{
    // Width, height, then width * height pixels, for each image.
    const std::vector<unsigned long> items = property(display, window, "_NET_WM_ICON", XA_CARDINAL, 1L << 24);
    if (items.empty())
        return 1;
    const char *separator = "";
    for (std::size_t at = 0; at + 2 <= items.size();) {
        const unsigned long width = items[at];
        const unsigned long height = items[at + 1];
        std::printf("%s%lu", separator, width == height ? width : 0);
        separator = " ";
        at += 2 + width * height;
    }
    std::printf("\n");
    return 0;
}

int wmClass(Display *display, Window window)
{
    XClassHint hint;
    if (!XGetClassHint(display, window, &hint))
        return 1;
    std::printf("%s %s\n", hint.res_name, hint.res_class);
    XFree(hint.res_name);
    XFree(hint.res_class);
    return 0;
}

int leader(Display *display, Window window)
{
    const std::vector<unsigned long> items = property(display, window, "WM_CLIENT_LEADER", XA_WINDOW, 1);
    std::printf("%lu\n", items.empty() ? 0ul : items.front());
    return 0;
}

int state(Display *display, Window window)
{
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    const std::vector<unsigned long> items = property(display, window, "WM_STATE", wmState, 2);
    const char *name = "Withdrawn";
    if (!items.empty() && items.front() == NormalState)
        name = "Normal";
    else if (!items.empty() && items.front() == IconicState)
        name = "Iconic";
    std::printf("%s\n", name);
    return 0;
}

int netState(Display *display, Window window)
{
    const char *separator = "";
    for (unsigned long atom : property(display, window, "_NET_WM_STATE", XA_ATOM, 64)) {
        char *name = XGetAtomName(display, static_cast<Atom>(atom));
        std::printf("%s%s", separator, name ? name : "?");
        separator = " ";
        if (name)
            XFree(name);
    }
    std::printf("\n");
    return 0;
}

int transientFor(Display *display, Window window)
{
    Window owner = 0;
    if (!XGetTransientForHint(display, window, &owner))
        owner = 0;
    std::printf("%lu\n", owner);
    return 0;
}

// The window's ancestor just below the root: the window manager's frame, or
// the window itself where no window manager reparents it.
int outer(Display *display, Window window)
{
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    for (;;) {
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return 1;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            break;
        window = parent;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return 1;
    std::printf("%d %d %d %d\n", attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
                attributes.height + 2 * attributes.border_width);
    return 0;
}

int diff(const char *first, const char *second)
{
    const QImage a(QString::fromLocal8Bit(first));
    const QImage b(QString::fromLocal8Bit(second));
    if (a.isNull() || b.isNull() || a.size() != b.size()) {
        std::fprintf(stderr, "cannot compare %s and %s\n", first, second);
        return 1;
    }
    long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    std::printf("%ld\n", differing);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s close|shot|frame|icons|class|leader|state|netstate|transient|outer WINDOW [FILE]\n"
                             "       %s diff A.png B.png\n", argv[0], argv[0]);
        return 2;
    }
    if (std::strcmp(argv[1], "diff") == 0)
        return argc > 3 ? diff(argv[2], argv[3]) : 2;
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open display\n");
        return 1;
    }
    const auto window = std::strcmp(argv[2], "root") == 0 ? DefaultRootWindow(display)
                                                          : static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
    int status = 2;
    if (std::strcmp(argv[1], "close") == 0)
        status = closeWindow(display, window);
    else if (std::strcmp(argv[1], "shot") == 0 && argc > 7)
        status = shoot(display, window, argv[3], std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
                       std::atoi(argv[7]));
    else if (std::strcmp(argv[1], "shot") == 0 && argc > 3)
        status = shoot(display, window, argv[3]);
    else if (std::strcmp(argv[1], "frame") == 0)
        status = frame(display, window);
    else if (std::strcmp(argv[1], "icons") == 0)
        status = icons(display, window);
    else if (std::strcmp(argv[1], "class") == 0)
        status = wmClass(display, window);
    else if (std::strcmp(argv[1], "leader") == 0)
        status = leader(display, window);
    else if (std::strcmp(argv[1], "state") == 0)
        status = state(display, window);
    else if (std::strcmp(argv[1], "netstate") == 0)
        status = netState(display, window);
    else if (std::strcmp(argv[1], "transient") == 0)
        status = transientFor(display, window);
    else if (std::strcmp(argv[1], "outer") == 0)
        status = outer(display, window);
    XCloseDisplay(display);
    return status;
}
