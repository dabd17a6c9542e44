// first_frame PROGRAM [ARGUMENTS…]: starts the program and prints the milliseconds from its
// exec to the first moment one of its windows shows anything but black, and the CPU time its
// threads had used by then (which a loaded machine does not inflate), then ends it (SIGTERM).
// Needs DISPLAY on a server whose root and new windows are black (Xvfb -br). Exit status 1
// when no picture appears within the deadline.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kDeadline = std::chrono::seconds(20);
constexpr auto kPollPause = std::chrono::microseconds(200);
constexpr unsigned long kColourBits = 0x00FFFFFF;

// Windows vanish and change under us; their errors are no reason to stop watching.
int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

bool ShowsPicture(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
    return false;
  XImage* image =
      XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  bool shown = false;
  for (int y = 0; y < image->height && !shown; ++y) {
    for (int x = 0; x < image->width && !shown; ++x)
      shown = (XGetPixel(image, x, y) & kColourBits) != 0;
  }
  XDestroyImage(image);
  return shown;
}

// The CPU time of every thread of the process so far, from the scheduler's own accounts.
double CpuMilliseconds(pid_t pid) {
  double total = 0;
  std::error_code error;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    double nanoseconds = 0;
    if (schedstat >> nanoseconds) total += nanoseconds / 1e6;
  }
  return total;
}

pid_t Start(char** argv) {
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[0], argv);
    std::perror(argv[0]);
    _exit(127);
  }
  return pid;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_frame PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "first_frame: no X display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  const Clock::time_point start = Clock::now();
  const pid_t child = Start(argv + 1);
  std::vector<Window> mapped;
  int status = 1;
  while (Clock::now() - start < kDeadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify) mapped.push_back(event.xmap.window);
    }
    bool shown = false;
    for (Window w : mapped) shown = shown || ShowsPicture(display, w);
    if (shown) {
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      std::printf("%.1f %.1f\n", ms, CpuMilliseconds(child));
      status = 0;
      break;
    }
    if (waitpid(child, nullptr, WNOHANG) == child) break;
    std::this_thread::sleep_for(kPollPause);
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(display);
  return status;
}
