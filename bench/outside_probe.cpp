// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Measures a program's start-up as the player sees it: from the fork to the moment the X server
// shows its first frame. It watches the root window for the first window that is mapped, then
// reads one pixel of the screen, inside that window, until it is no longer what the screen
// showed before the launch; that is when the frame has reached the display. The program is
// then ended, and the probe prints the time and the program's peak resident memory:
//
//   wordrop-outside-probe PROGRAM [ARGUMENTS...]
//   frame_ms=84.210 mapped_ms=61.032 peak_kb=33512
//
// Meant for full-screen windows: the pixel read is near the bottom-right corner of the screen,
// where the program's windows show their background, on a screen that shows no other window.
// Exits 1 when no frame shows within 10 s, 2 when it cannot measure.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double GiveUpAfter = 10.0; // seconds
// Between two readings of the pixel: the figure's resolution, and the probe's share of the
// processor while the program paints.
constexpr useconds_t PixelEvery = 500; // microseconds

double now()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

unsigned long pixelAt(Display* display, Window root, int x, int y)
{
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return ~0ul;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel;
}

// Whether any window is shown on the screen. The X server takes down the windows of a program
// that has just ended a little after its end, and the pixel must be read once they are gone.
bool anyWindowShown(Display* display, Window root)
{
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return false;
    bool shown = false;
    for (unsigned i = 0; i < count && !shown; ++i) {
        XWindowAttributes attributes {};
        shown = XGetWindowAttributes(display, children[i], &attributes)
            && attributes.map_state == IsViewable;
    }
    if (children)
        XFree(children);
    return shown;
}

// Ends the program and reaps it; its peak memory, in kilobytes, or -1.
long endProgram(pid_t child)
{
    kill(child, SIGKILL);
    int status = 0;
    rusage usage {};
    if (wait4(child, &status, 0, &usage) != child)
        return -1;
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: wordrop-outside-probe PROGRAM [ARGUMENTS...]\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("wordrop-outside-probe: no X display\n", stderr);
        return 2;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int x = DisplayWidth(display, screen) - 9;
    const int y = DisplayHeight(display, screen) - 9;
    for (double since = now(); anyWindowShown(display, root);) {
        if (now() - since > GiveUpAfter) {
            std::fputs("wordrop-outside-probe: a window is already shown on the screen\n", stderr);
            return 2;
        }
        usleep(1000);
    }
    XSelectInput(display, root, SubstructureNotifyMask);
    const unsigned long before = pixelAt(display, root, x, y);
    XSync(display, False);

    const double forkedAt = now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("wordrop-outside-probe: fork");
        return 2;
    }
    if (child == 0) {
        // The program must not share the probe's connection to the X server.
        close(ConnectionNumber(display));
        execvp(argv[1], argv + 1);
        std::perror("wordrop-outside-probe: exec");
        _exit(127);
    }

    // Waits on the connection rather than spinning, so as to take no processor from the program
    // while it starts.
    double mappedAt = 0;
    while (mappedAt == 0) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && mappedAt == 0)
                mappedAt = now();
        }
        if (mappedAt != 0)
            break;
        if (now() - forkedAt > GiveUpAfter || waitpid(child, nullptr, WNOHANG) == child) {
            std::fputs("wordrop-outside-probe: no window was mapped\n", stderr);
            endProgram(child);
            return 1;
        }
        pollfd connection { ConnectionNumber(display), POLLIN, 0 };
        poll(&connection, 1, 50);
    }

    double frameAt = 0;
    while (frameAt == 0) {
        if (pixelAt(display, root, x, y) != before) {
            frameAt = now();
            break;
        }
        if (now() - forkedAt > GiveUpAfter) {
            std::fputs("wordrop-outside-probe: the window showed no frame\n", stderr);
            endProgram(child);
            return 1;
        }
        usleep(PixelEvery);
    }

    const long peak = endProgram(child);
    std::printf("frame_ms=%.3f mapped_ms=%.3f peak_kb=%ld\n", (frameAt - forkedAt) * 1000.0,
        (mappedAt - forkedAt) * 1000.0, peak);
    XCloseDisplay(display);
    return 0;
}
