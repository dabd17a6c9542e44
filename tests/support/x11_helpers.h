// SPDX-License-Identifier: MIT
// Talking to an X server as a user and a window manager would: finding a window by title,
// pressing real keys (XTEST through xdotool), sending the window manager's close request.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

class XConnection {
 public:
  explicit XConnection(const std::string& display);
  ~XConnection();
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  bool ok() const { return display_ != nullptr; }
  // The first top-level-or-below window whose WM_NAME is title, waiting up to limit; 0 if none.
  unsigned long FindWindow(const std::string& title, std::chrono::milliseconds limit);
  // The client message a window manager sends when the user clicks the close box.
  bool SendDeleteWindow(unsigned long window);
  // What another client can do to a window: end the connection that owns it, or destroy it.
  bool KillClientOf(unsigned long window);
  bool DestroyWindow(unsigned long window);
  // Opens a plain window of our own and gives it the input focus.
  unsigned long OpenFocusedWindow();
  // The share (0…1) of the window's pixels, as the server holds them, that are not black.
  double LitShare(unsigned long window);
  // The window's size and position on the screen.
  bool Geometry(unsigned long window, int& x, int& y, int& width, int& height);
  // From now on, notes every top-level window anyone creates on the display; WindowsCreated
  // says how many so far.
  void WatchWindowCreation();
  int WindowsCreated();

 private:
  void* display_ = nullptr;  // Display*
  std::string name_;
  int windowsCreated_ = 0;
};

// Presses (keydown) or releases (keyup) keys by X keysym name on display, through xdotool.
bool PressKeys(const std::string& display, const std::vector<std::string>& keys);
bool ReleaseKeys(const std::string& display, const std::vector<std::string>& keys);

}  // namespace testsupport
