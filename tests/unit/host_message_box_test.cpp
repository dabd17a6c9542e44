// SPDX-License-Identifier: MIT
#include "host/host.h"
#include "support/host_test_support.h"
#include "virtual_display.h"

// GoogleTest before Xlib, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Checks where host::ShowMessageBox delivers its message: to standard error when no display can be
// used or the host was not initialised, and to a window otherwise. Each call runs in a child
// process, so changes to the environment and the redirected stderr stay out of the test runner.
// The parent judges the result from the captured file and, for the window case, from its own X
// connection and the child's exit.
constexpr const char* kCaption = "Error";
constexpr const char* kText = "Shice - da geht was nicht";

struct Environment {
  const char* display;  // nullptr: unset
};

void Apply(const Environment& environment) {
  // Both go in every case, so that a Wayland session or a forced SDL driver on the machine running
  // the tests cannot override the DISPLAY chosen here.
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  if (environment.display != nullptr)
    setenv("DISPLAY", environment.display, 1);
  else
    unsetenv("DISPLAY");
}

// What ShowMessageBox writes to standard error in a child with the given environment.
std::string MessageBoxOutputIn(const Environment& environment, bool init) {
  testsupport::TempDir dir;
  const std::string file = dir / "stderr";
  testsupport::RunInChild([&] {
    Apply(environment);
    if (init) host::InitHost();
    // Redirected only after InitHost, so the file does not pick up what initialisation itself may
    // print.
    if (std::freopen(file.c_str(), "w", stderr) == nullptr) return 1;
    host::ShowMessageBox(kCaption, kText, 0);
    host::EndHost();
    return 0;
  });
  return testsupport::ReadFile(file);
}

TEST(ShowMessageBox, WithoutADisplayGoesToStandardError) {
  EXPECT_EQ(MessageBoxOutputIn({nullptr}, true), "Error: Shice - da geht was nicht\n");
  // Here DISPLAY is set but names a server that is not expected to exist, so connecting fails
  // instead of being skipped.
  EXPECT_EQ(MessageBoxOutputIn({":987"}, true), "Error: Shice - da geht was nicht\n");
}

TEST(ShowMessageBox, BeforeInitHostGoesToStandardError) {
  EXPECT_EQ(MessageBoxOutputIn({nullptr}, false), "Error: Shice - da geht was nicht\n");
}

// A top-level window whose _NET_WM_NAME is title (SDL names its boxes in UTF-8 only), or 0.
Window FindByNetName(Display* display, const std::string& title) {
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    Atom type = 0;
    int format = 0;
    unsigned long length = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so up to 1024 bytes of the title are read.
    if (XGetWindowProperty(display, children[i], netName, 0, 256, False, utf8, &type, &format,
                           &length, &after, &data) == Success &&
        data != nullptr) {
      if (std::string(reinterpret_cast<char*>(data), length) == title) found = children[i];
      XFree(data);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

TEST(ShowMessageBox, OnADisplayIsAWindowThatWaitsForOk) {
  testsupport::VirtualDisplay server;
  ASSERT_TRUE(server.ok()) << "needs Xvfb";
  testsupport::TempDir dir;
  const std::string file = dir / "stderr";
  const pid_t child = fork();
  if (child == 0) {
    Apply({server.name().c_str()});
    host::InitHost();
    if (std::freopen(file.c_str(), "w", stderr) == nullptr) _exit(1);
    host::ShowMessageBox(kCaption, kText, 0);
    host::EndHost();
    // _exit keeps the forked copy from returning into GoogleTest or running the parent's exit
    // handlers.
    _exit(0);
  }
  Display* display = XOpenDisplay(server.name().c_str());
  ASSERT_NE(display, nullptr);
  Window box = 0;
  EXPECT_TRUE(testsupport::WaitFor([&] { return (box = FindByNetName(display, kCaption)) != 0; }));
  XCloseDisplay(display);
  // Still waiting for the user.
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, WNOHANG), 0);
  // DISPLAY is set for this command alone, since Apply changed only the child's environment;
  // --sync waits for the focus, so that Return reaches the box.
  const std::string focus = "DISPLAY=" + server.name() + " xdotool windowfocus --sync " +
                            std::to_string(box) + " key Return";
  EXPECT_EQ(std::system(focus.c_str()), 0);
  // A match also reaps the child, so the kill below is kept for one that has not ended.
  const bool ended = testsupport::WaitFor([&] { return waitpid(child, &status, WNOHANG) == child; });
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(testsupport::ReadFile(file), "");  // shown, so nothing on standard error
}

}  // namespace
