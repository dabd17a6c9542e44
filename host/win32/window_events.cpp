// SPDX-License-Identifier: MIT
#include "host/host.h"
#include "host/win32/host_state.h"
#include "host/win32/quit_signals.h"

#include <chrono>
#include <deque>

namespace host {
namespace {

// What PollWindowEvent answers for a message whose own number is 0.
constexpr int kOtherMessage = 1;

std::deque<int>& Queue() {
  static std::deque<int> queue;
  return queue;
}

int TakeQueued() {
  const int code = Queue().front();
  Queue().pop_front();
  return code;
}

// Handles one message from the queue, if there is one; its code, or 0.
int DispatchOne() {
  MSG message{};
  const bool got = PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0;
  if (got && message.message == WM_QUIT) return kCloseRequested;
  if (got) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  // The window procedure may have queued a close request, for this message or for one sent to
  // it while the queue was looked at.
  if (!Queue().empty()) return TakeQueued();
  if (!got) return 0;
  return message.message != 0 ? static_cast<int>(message.message) : kOtherMessage;
}

// Waits until a message arrives, the quit request comes or waitMs ends (INFINITE: never).
// False when the time ran out.
bool WaitForMessage(DWORD waitMs) {
  HANDLE quit = win32::QuitEvent();
  const DWORD handles = quit != nullptr ? 1 : 0;
  return MsgWaitForMultipleObjectsEx(handles, &quit, waitMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE) !=
         WAIT_TIMEOUT;
}

}  // namespace

int PollWindowEvent(int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  if (win32::QuitSignalled()) return kCloseRequested;
  if (!Queue().empty()) return TakeQueued();
  const bool forever = timeoutMs < 0;
  // The tick count moves in steps of the system tick, far coarser than the 1 ms waits of the
  // frame loop; the steady clock does not.
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(forever ? 0 : timeoutMs);
  for (;;) {
    if (const int code = DispatchOne(); code != 0) return code;
    DWORD waitMs = INFINITE;
    if (!forever) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return 0;
      waitMs = static_cast<DWORD>(left.count());
    }
    const bool woke = WaitForMessage(waitMs);
    if (win32::QuitSignalled()) return kCloseRequested;
    if (!woke) return 0;
  }
}

void win32::QueueEvent(int code) {
  Queue().push_back(code);
}

}  // namespace host
