// SPDX-License-Identifier: MIT
#include "x11_helpers.h"

#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <thread>

namespace testsupport {
namespace {

// Acts on an X display from the test's side, partly through Xlib and partly through the xdotool
// program. XConnection keeps one Xlib connection as a void pointer that AsDisplay casts back, and
// its methods return 0 or false when that connection could not be opened. Requests are flushed or
// synced before a method returns, since Xlib otherwise buffers them. Key presses do not use the
// connection: they fork xdotool with DISPLAY set in the child.
Display* AsDisplay(void* d) {
  return static_cast<Display*>(d);
}

// Searches depth first, testing a window before its children, and gives 0 when nothing matches.
// The strings and child lists Xlib allocates are freed on the way out of each level.
Window FindByName(Display* display, Window window, const std::string& title) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name) {
    const bool match = title == name;
    XFree(name);
    if (match) return window;
  }
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) found = FindByName(display, children[i], title);
  if (children) XFree(children);
  return found;
}

bool RunXdotool(const std::string& display, const std::string& verb,
                const std::vector<std::string>& keys) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    std::vector<char*> args{const_cast<char*>("xdotool"), const_cast<char*>(verb.c_str())};
    for (const std::string& key : keys) args.push_back(const_cast<char*>(key.c_str()));
    args.push_back(nullptr);
    execvp("xdotool", args.data());
    // Reached only when exec fails, for example because xdotool is not installed; the code 127
    // then makes the caller return false.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

XConnection::XConnection(const std::string& display)
    : display_(XOpenDisplay(display.c_str())), name_(display) {}

XConnection::~XConnection() {
  if (display_) XCloseDisplay(AsDisplay(display_));
}

unsigned long XConnection::FindWindow(const std::string& title, std::chrono::milliseconds limit) {
  if (!display_) return 0;
  Display* display = AsDisplay(display_);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The loop tests the clock last, so even a limit of zero gets one full search.
  do {
    XSync(display, False);
    XWindowAttributes attributes;
    const Window found = FindByName(display, DefaultRootWindow(display), title);
    // A window can carry its title before it is mapped. Only a viewable one counts, and otherwise
    // the search starts again from the root.
    if (found && XGetWindowAttributes(display, found, &attributes) &&
        attributes.map_state == IsViewable) {
      return found;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  return 0;
}

bool XConnection::SendDeleteWindow(unsigned long window) {
  if (!display_) return false;
  Display* display = AsDisplay(display_);
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever that client has selected.
  const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
  XFlush(display);
  return sent;
}

bool XConnection::KillClientOf(unsigned long window) {
  if (!display_) return false;
  XKillClient(AsDisplay(display_), window);
  XSync(AsDisplay(display_), False);
  return true;
}

bool XConnection::DestroyWindow(unsigned long window) {
  if (!display_) return false;
  XDestroyWindow(AsDisplay(display_), window);
  XSync(AsDisplay(display_), False);
  return true;
}

unsigned long XConnection::OpenFocusedWindow() {
  if (!display_) return 0;
  Display* display = AsDisplay(display_);
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, 200, 100,
                                            0, 0, WhitePixel(display, DefaultScreen(display)));
  XStoreName(display, window, "another program");
  XMapRaised(display, window);
  XSync(display, False);
  // Setting the focus to a window that is not viewable is an X error, so this waits up to about a
  // second (100 × 10 ms) for the mapping.
  for (int i = 0; i < 100; ++i) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    if (attributes.map_state == IsViewable) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XSync(display, False);
  return window;
}

bool XConnection::Geometry(unsigned long window, int& x, int& y, int& width, int& height) {
  if (!display_) return false;
  Display* display = AsDisplay(display_);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return false;
  Window child = 0;
  // The attributes give a position relative to the parent, which may be a window manager's frame.
  // Translating the window's corner (0, 0) to the root gives the place on the screen.
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  width = attributes.width;
  height = attributes.height;
  return true;
}

void XConnection::WatchWindowCreation() {
  if (!display_) return;
  Display* display = AsDisplay(display_);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
}

int XConnection::WindowsCreated() {
  if (!display_) return 0;
  Display* display = AsDisplay(display_);
  XSync(display, False);
  // The sync above has brought in the events the server had sent so far. They are drained into a
  // running total, so a second call adds only newer windows.
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == CreateNotify) ++windowsCreated_;
  }
  return windowsCreated_;
}

double XConnection::LitShare(unsigned long window) {
  if (!display_) return 0.0;
  Display* display = AsDisplay(display_);
  XWindowAttributes attributes;
  // XGetImage fails with an X error on a window that is not viewable, hence the early 0.0.
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
    return 0.0;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return 0.0;
  // The mask keeps the low 24 bits of a pixel, so bits above the colour do not count as lit. 50
  // lit pixels in a 20 × 10 window give 0.25.
  long lit = 0;
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x)
      if ((XGetPixel(image, x, y) & 0xFFFFFF) != 0) ++lit;
  const long total = static_cast<long>(image->width) * image->height;
  XDestroyImage(image);
  return total > 0 ? static_cast<double>(lit) / static_cast<double>(total) : 0.0;
}

bool PressKeys(const std::string& display, const std::vector<std::string>& keys) {
  return RunXdotool(display, "keydown", keys);
}

bool ReleaseKeys(const std::string& display, const std::vector<std::string>& keys) {
  return RunXdotool(display, "keyup", keys);
}

}  // namespace testsupport
