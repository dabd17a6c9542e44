// SPDX-License-Identifier: MIT
#include "host/host.h"
#include "assets/assets.h"
#include "support/host_test_support.h"
#include "virtual_display.h"

// GoogleTest before Xlib, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>

#include <string>
#include <vector>

namespace {

// Checks the host's window from outside and its event polling from inside. WindowTest gives each
// test its own X server, opens the launcher window through the host and then reads title, size,
// hints, icon and map state back over a second X connection, as a window manager would. QuitSignal
// needs no window: it raises signals and expects PollWindowEvent to report them as close requests.
constexpr int kWidth = 1000;
constexpr int kHeight = 504;
constexpr const char* kTitle = "Zantolo V0.9A";
constexpr int kLauncherFlags =
    host::kWindowTitleBar | host::kWindowSystemMenu | host::kWindowCentred;
// Motif bits that would offer minimise and maximise.
constexpr long kMotifFunctionMinimize = 1L << 3;
constexpr long kMotifFunctionMaximize = 1L << 4;
constexpr long kMotifDecorMinimize = 1L << 5;
constexpr long kMotifDecorMaximize = 1L << 6;
// Has the same value as kMotifDecorMinimize, but the bits belong to different fields: this one is
// tested against the functions in fields[1], the other against the decorations in fields[2].
constexpr long kMotifFunctionClose = 1L << 5;

Window XWindowOf(HWND handle) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo reads the version from the struct and fails when it is not filled in, so
  // this has to come before the call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(reinterpret_cast<SDL_Window*>(handle), &info)) return 0;
  // Gives 0 for a window of another video driver, which the callers treat as having no X window.
  return info.subsystem == SDL_SYSWM_X11 ? info.info.x11.window : 0;
}

// Drains what the window system has queued, then says whether a close request came.
bool CloseRequestArrives() {
  // Other events may be queued ahead of the request, and a poll may find nothing yet, so neither
  // ends the loop; only 200 polls without a request do.
  for (int i = 0; i < 200; ++i)
    if (host::PollWindowEvent(50) == host::kCloseRequested) return true;
  return false;
}

// Returns once a poll finds nothing. While polls keep giving a non-zero code, as they do after a
// quit signal, it would not come back.
void DrainEvents() {
  while (host::PollWindowEvent(100) != 0) {
  }
}

// A connection of the test's own, as another client (the window manager) has.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A display of its own: keys, focus and windows of other tests stay out of this one.
    ASSERT_TRUE(server_.ok()) << "needs Xvfb";
    // Has to precede both InitHost and XOpenDisplay(nullptr), which find their server through
    // DISPLAY.
    setenv("DISPLAY", server_.name().c_str(), 1);
    ASSERT_EQ(host::InitHost(), 1) << "needs an X display: " << SDL_GetError();
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
  }
  void TearDown() override {
    host::EndHost();
    // TearDown also runs after a failed assertion in SetUp, when the connection may not have been
    // opened.
    if (display_ != nullptr) XCloseDisplay(display_);
  }

  Window OpenLauncherWindow() {
    if (host::OpenHostWindow(0, 0, 0, kWidth, kHeight, kTitle, kLauncherFlags) != 1) return 0;
    const Window window = XWindowOf(host::WindowHandle(0));
    XSync(display_, False);
    return window;
  }

  testsupport::VirtualDisplay server_;
  Display* display_ = nullptr;
};

TEST_F(WindowTest, TheLauncherWindowHasItsTitleSizeAndPlace) {
  const Window window = OpenLauncherWindow();
  ASSERT_NE(window, 0u);
  char* name = nullptr;
  ASSERT_TRUE(XFetchName(display_, window, &name));
  EXPECT_STREQ(name, kTitle);
  XFree(name);

  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(display_, window, &attributes));
  EXPECT_EQ(attributes.width, kWidth);
  EXPECT_EQ(attributes.height, kHeight);
  EXPECT_EQ(attributes.map_state, IsViewable);

  int left = 0, top = 0;
  Window child = 0;
  // The attributes give a position relative to the parent, which a window manager may have
  // replaced with a frame, so the window's origin is translated to root coordinates. On a 1280 by
  // 1024 screen the expected place would be (1280 - 1000) / 2 = 140 and (1024 - 504) / 2 = 260.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &left, &top, &child);
  const Screen* screen = DefaultScreenOfDisplay(display_);
  EXPECT_EQ(left, (WidthOfScreen(screen) - kWidth) / 2);
  EXPECT_EQ(top, (HeightOfScreen(screen) - kHeight) / 2);
}

TEST_F(WindowTest, TheWindowManagerIsToldNotToResizeMinimiseOrMaximise) {
  const Window window = OpenLauncherWindow();
  ASSERT_NE(window, 0u);
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(display_, window, &hints, &supplied));
  // The flags say which fields the client supplied; without these two the sizes below would mean
  // nothing. Equal minimum and maximum sizes are how an X client asks for a fixed size.
  ASSERT_TRUE(hints.flags & PMinSize);
  ASSERT_TRUE(hints.flags & PMaxSize);
  EXPECT_EQ(hints.min_width, kWidth);
  EXPECT_EQ(hints.max_width, kWidth);
  EXPECT_EQ(hints.min_height, kHeight);
  EXPECT_EQ(hints.max_height, kHeight);
  EXPECT_FALSE(SDL_GetWindowFlags(reinterpret_cast<SDL_Window*>(host::WindowHandle(0))) &
               SDL_WINDOW_RESIZABLE);

  const Atom motif = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Offset and length count 32-bit units, so 0 and 5 ask for exactly the five fields of the Motif
  // hints.
  ASSERT_EQ(XGetWindowProperty(display_, window, motif, 0, 5, False, motif, &type, &format, &count,
                               &after, &data),
            Success);
  ASSERT_EQ(count, 5u);
  const long* fields = reinterpret_cast<const long*>(data);
  EXPECT_FALSE(fields[1] & (kMotifFunctionMinimize | kMotifFunctionMaximize));
  EXPECT_TRUE(fields[1] & kMotifFunctionClose);
  EXPECT_FALSE(fields[2] & (kMotifDecorMinimize | kMotifDecorMaximize));
  XFree(data);
}

// The pixels of the embedded icon as _NET_WM_ICON carries them: 0xAARRGGBB, row by row.
std::vector<unsigned long> EmbeddedIconPixels(int& width, int& height) {
  const assets::EmbeddedFile icon = assets::WindowIcon();
  // The last argument makes SDL_image close the stream itself, whether or not decoding succeeds.
  SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(icon.data, static_cast<int>(icon.size)), 1);
  if (decoded == nullptr) return {};
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(decoded);
  width = argb->w;
  height = argb->h;
  std::vector<unsigned long> pixels;
  for (int y = 0; y < argb->h; ++y) {
    // Rows are stepped by pitch in bytes, since a surface may pad its rows beyond four bytes per
    // pixel.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        y * argb->pitch);
    pixels.insert(pixels.end(), row, row + argb->w);
  }
  SDL_FreeSurface(argb);
  return pixels;
}

// What a desktop's task bar reads: the class its desktop entry names, and the icon.
TEST_F(WindowTest, TheWindowCarriesTheClassOfItsDesktopEntryAndTheIcon) {
  const Window window = OpenLauncherWindow();
  ASSERT_NE(window, 0u);
  XClassHint classHint{};
  ASSERT_TRUE(XGetClassHint(display_, window, &classHint));
  EXPECT_STREQ(classHint.res_name, "zantolo");
  EXPECT_STREQ(classHint.res_class, "zantolo");
  XFree(classHint.res_name);
  XFree(classHint.res_class);
  EXPECT_EQ(getenv("SDL_VIDEO_X11_WMCLASS"), nullptr) << "the programs we start would inherit it";

  int width = 0, height = 0;
  const std::vector<unsigned long> expected = EmbeddedIconPixels(width, height);
  // Both stay 0 when the icon cannot be decoded, so the test stops here instead of comparing with
  // an empty list.
  ASSERT_EQ(width, 48);
  ASSERT_EQ(height, 48);
  const Atom icon = XInternAtom(display_, "_NET_WM_ICON", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length limit of 2^20 units is far above the 2 + 48 * 48 = 2306 items expected, so one read
  // returns the whole property.
  ASSERT_EQ(XGetWindowProperty(display_, window, icon, 0, 1L << 20, False, XA_CARDINAL, &type,
                               &format, &count, &after, &data),
            Success);
  ASSERT_NE(data, nullptr) << "no _NET_WM_ICON";
  // Xlib hands 32-bit items back as longs.
  const auto* items = reinterpret_cast<const unsigned long*>(data);
  ASSERT_EQ(format, 32);
  ASSERT_EQ(count, 2u + expected.size());
  EXPECT_EQ(items[0], 48u);
  EXPECT_EQ(items[1], 48u);
  std::vector<unsigned long> shown(items + 2, items + count);
  // Where long has 64 bits, Xlib may extend the sign of an item: 0xFF102030 can arrive as
  // 0xFFFFFFFFFF102030. The mask brings it back to the 32 bits that the decoded icon holds.
  for (unsigned long& pixel : shown) pixel &= 0xFFFFFFFFul;
  XFree(data);
  EXPECT_EQ(shown, expected);
}

TEST_F(WindowTest, TheHandleIsTheSdlWindowAndHasNoParent) {
  EXPECT_EQ(host::WindowHandle(0), nullptr);
  ASSERT_NE(OpenLauncherWindow(), 0u);
  HWND handle = host::WindowHandle(0);
  auto* sdlWindow = reinterpret_cast<SDL_Window*>(handle);
  ASSERT_NE(sdlWindow, nullptr);
  // Looking the window up by its ID must lead back to the same pointer, which shows that the
  // handle is the SDL window itself and not a wrapper.
  EXPECT_EQ(SDL_GetWindowFromID(SDL_GetWindowID(sdlWindow)), sdlWindow);
  EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), kTitle);
  EXPECT_EQ(GetParent(handle), nullptr);
  EXPECT_EQ(host::WindowHandle(1), nullptr);
}

TEST_F(WindowTest, HidingAndShowingMapsTheWindow) {
  const Window window = OpenLauncherWindow();
  ASSERT_NE(window, 0u);
  auto mapState = [&] {
    XSync(display_, False);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window, &attributes);
    return attributes.map_state;
  };
  host::SetWindowHidden(0, 1);
  // The server may handle the unmapping a little later than the call returns, so the state is
  // polled.
  EXPECT_TRUE(testsupport::WaitFor([&] { return mapState() == IsUnmapped; }));
  host::SetWindowHidden(0, 0);
  EXPECT_TRUE(testsupport::WaitFor([&] { return mapState() == IsViewable; }));
  EXPECT_EQ(AnimateWindow(host::WindowHandle(0), 300, AW_CENTER), TRUE);
  EXPECT_EQ(mapState(), IsViewable);
  EXPECT_EQ(AnimateWindow(nullptr, 300, AW_CENTER), FALSE);
}

TEST_F(WindowTest, TheWindowManagersDeleteRequestBecomesCloseRequested) {
  const Window window = OpenLauncherWindow();
  ASSERT_NE(window, 0u);
  DrainEvents();
  // This is the message a window manager sends when the user presses the close button:
  // WM_PROTOCOLS with WM_DELETE_WINDOW as its first item.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // which is SDL's connection and not this one.
  ASSERT_TRUE(XSendEvent(display_, window, False, NoEventMask, &event));
  XSync(display_, False);
  EXPECT_TRUE(CloseRequestArrives());
  // Closing only asks: the window is still there.
  EXPECT_NE(host::WindowHandle(0), nullptr);
}

TEST_F(WindowTest, AnIdleWindowHasNoEvents) {
  ASSERT_NE(OpenLauncherWindow(), 0u);
  DrainEvents();
  EXPECT_EQ(host::PollWindowEvent(1), 0);
  EXPECT_EQ(host::PollWindowEvent(0), 0);
}

TEST_F(WindowTest, OtherEventsGiveNonZeroCodesOtherThanClose) {
  ASSERT_NE(OpenLauncherWindow(), 0u);
  DrainEvents();
  SDL_Event user{};
  user.type = SDL_USEREVENT;
  ASSERT_EQ(SDL_PushEvent(&user), 1);
  const int code = host::PollWindowEvent(1);
  EXPECT_NE(code, 0);
  EXPECT_NE(code, host::kCloseRequested);
}

TEST_F(WindowTest, WindowsNeedASize) {
  EXPECT_EQ(host::OpenHostWindow(0, 0, 0, 0, kHeight, kTitle, kLauncherFlags), 0);
  EXPECT_EQ(host::OpenHostWindow(0, 0, 0, kWidth, -1, kTitle, kLauncherFlags), 0);
  EXPECT_EQ(host::WindowHandle(0), nullptr);
}

// The parameter is the signal number. EndHost also has to forget a request already made, or the
// first poll of the next BecomesCloseRequested would not give 0.
class QuitSignal : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override { host::EndHost(); }
};

TEST_P(QuitSignal, BecomesCloseRequested) {
  host::InitHost();
  EXPECT_EQ(host::PollWindowEvent(0), 0);
  ASSERT_EQ(raise(GetParam()), 0);
  EXPECT_EQ(host::PollWindowEvent(0), host::kCloseRequested);
  // It stays asked for: the launcher may look again before it leaves.
  EXPECT_EQ(host::PollWindowEvent(1), host::kCloseRequested);
}

TEST_P(QuitSignal, EndsAWaitWithoutLimit) {
  host::InitHost();
  const pid_t self = getpid();
  const int signal = GetParam();
  const pid_t sender = fork();
  if (sender == 0) {
    // The delay gives the parent time to enter the unlimited wait, so that the signal interrupts
    // it rather than arriving first.
    usleep(100 * 1000);
    kill(self, signal);
    // Leaves the child without running the exit handlers it inherited from the test program.
    _exit(0);
  }
  EXPECT_EQ(host::PollWindowEvent(-1), host::kCloseRequested);
  int status = 0;
  waitpid(sender, &status, 0);
}

// The handlers are there from the program's first moments, not only from InitHost on.
TEST_P(QuitSignal, ARequestBeforeInitHostCounts) {
  // Clears what earlier tests left, so the request seen at the end can only come from the raise
  // below. InitHost must therefore not discard a pending request.
  host::EndHost();
  ASSERT_EQ(raise(GetParam()), 0);
  host::InitHost();
  EXPECT_EQ(host::PollWindowEvent(0), host::kCloseRequested);
}

// The end step leaves them in place: another one during or after it changes nothing.
TEST_P(QuitSignal, StaysCaughtAfterTheEndStep) {
  host::InitHost();
  host::EndHost();
  ASSERT_EQ(raise(GetParam()), 0);
  host::InitHost();
  EXPECT_EQ(host::PollWindowEvent(0), host::kCloseRequested);
}

INSTANTIATE_TEST_SUITE_P(Table, QuitSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP));

TEST(BrokenPipe, DoesNotEndTheProgram) {
  // The default action of SIGPIPE ends the process, so getting past this line is the whole test.
  ASSERT_EQ(raise(SIGPIPE), 0);
  SUCCEED();
}

}  // namespace
