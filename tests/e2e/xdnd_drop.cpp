// A small drag source for the end-to-end tests: drags a list of files (text/uri-list) onto an X
// window with the XDND protocol, as a file manager does, and drops them when the window takes them.
// Usage: xdnd_drop WINDOW X Y URI...   (WINDOW the target's id, X Y the root position)
// Exit status: 0 dropped and finished, 3 the window refused the drag, 1 anything else.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr long kVersion = 5;

struct TDrag {
    Display* display;
    Window source;
    Window target;
    Atom uriList;

    Atom Intern(const char* name) const { return XInternAtom(display, name, False); }

    void Send(const char* type, long l1, long l2, long l3, long l4) const
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.display = display;
        event.xclient.window = target;
        event.xclient.message_type = Intern(type);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(source);
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[3] = l3;
        event.xclient.data.l[4] = l4;
        XSendEvent(display, target, False, NoEventMask, &event);
        XFlush(display);
    }
};

// The next client message of that type, answering requests for the dragged data on the way;
// false when none comes within fifteen seconds.
bool Await(const TDrag& drag, const char* type, const std::string& data, XEvent& message)
{
    const Atom wanted = drag.Intern(type);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!XPending(drag.display)) {
            struct timespec pause {0, 10'000'000};
            nanosleep(&pause, nullptr);
            continue;
        }
        XEvent event;
        XNextEvent(drag.display, &event);
        if (event.type == SelectionRequest) {
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = request.requestor;
            reply.xselection.selection = request.selection;
            reply.xselection.target = request.target;
            reply.xselection.time = request.time;
            reply.xselection.property = None;
            if (request.target == drag.uriList) {
                XChangeProperty(drag.display, request.requestor, request.property, drag.uriList, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
                reply.xselection.property = request.property;
            }
            XSendEvent(drag.display, request.requestor, False, NoEventMask, &reply);
            XFlush(drag.display);
        } else if (event.type == ClientMessage && event.xclient.message_type == wanted) {
            message = event;
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: xdnd_drop WINDOW X Y URI...\n");
        return 1;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xdnd_drop: no X display\n");
        return 1;
    }
    // The connection is closed on every way out.
    const std::unique_ptr<Display, int (*)(Display*)> connection(display, XCloseDisplay);
    const Window root = DefaultRootWindow(display);
    TDrag drag{display, XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0),
               static_cast<Window>(std::strtoul(argv[1], nullptr, 0)), XInternAtom(display, "text/uri-list", False)};
    std::string data;
    for (int i = 4; i < argc; ++i)
        data += std::string(argv[i]) + "\r\n";
    const long x = std::strtol(argv[2], nullptr, 10);
    const long y = std::strtol(argv[3], nullptr, 10);

    XSetSelectionOwner(display, drag.Intern("XdndSelection"), drag.source, CurrentTime);
    drag.Send("XdndEnter", kVersion << 24, static_cast<long>(drag.uriList), None, None);
    drag.Send("XdndPosition", 0, (x << 16) | y, CurrentTime, static_cast<long>(drag.Intern("XdndActionCopy")));
    XEvent status;
    if (!Await(drag, "XdndStatus", data, status)) {
        std::fprintf(stderr, "xdnd_drop: the window gave no status\n");
        return 1;
    }
    if ((status.xclient.data.l[1] & 1) == 0) {
        drag.Send("XdndLeave", 0, 0, 0, 0);
        std::printf("refused\n");
        return 3;
    }
    drag.Send("XdndDrop", 0, CurrentTime, 0, 0);
    XEvent finished;
    if (!Await(drag, "XdndFinished", data, finished)) {
        std::fprintf(stderr, "xdnd_drop: the drop was not finished\n");
        return 1;
    }
    std::printf("dropped\n");
    return 0;
}
