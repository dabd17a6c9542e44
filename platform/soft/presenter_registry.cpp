// SPDX-License-Identifier: MIT
// One presenter per window, found by the window, and one SDL event watch for all of them: the
// watch sees render resets and windows that lost their contents without taking any event away
// from the application's own loop.
#include <SDL.h>

#include <map>
#include <memory>
#include <mutex>

#include "soft/presenter.h"

namespace soft {
namespace {

struct Registry {
  std::recursive_mutex mutex;
  std::map<SDL_Window*, std::weak_ptr<Presenter>> presenters;
};

Registry& Presenters() {
  static Registry* registry = new Registry();  // outlives every presenter, even at exit
  return *registry;
}

bool LosesContents(const SDL_WindowEvent& event) {
  return event.event == SDL_WINDOWEVENT_EXPOSED || event.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
         event.event == SDL_WINDOWEVENT_RESIZED || event.event == SDL_WINDOWEVENT_RESTORED ||
         event.event == SDL_WINDOWEVENT_SHOWN;
}

int WatchRenderResets(void* /*data*/, SDL_Event* event) {
  const bool reset =
      event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET;
  const bool exposed = event->type == SDL_WINDOWEVENT && LosesContents(event->window);
  if (!reset && !exposed) return 0;
  Registry& registry = Presenters();
  std::lock_guard lock(registry.mutex);
  for (auto& [window, weak] : registry.presenters) {
    auto presenter = weak.lock();
    if (presenter == nullptr) continue;
    // Reset events do not name their renderer, so every presenter checks itself again.
    if (reset) presenter->MarkLost();
    if (exposed && presenter->WindowId() == event->window.windowID) presenter->MarkExposed();
  }
  return 0;
}

}  // namespace

std::shared_ptr<Presenter> Presenter::ForWindow(SDL_Window* window) {
  if (window == nullptr) return nullptr;
  Registry& registry = Presenters();
  std::lock_guard lock(registry.mutex);
  if (auto found = registry.presenters.find(window); found != registry.presenters.end()) {
    if (auto existing = found->second.lock(); existing && existing->WindowAlive()) return existing;
  }
  auto presenter = std::make_shared<Presenter>(window);
  if (!presenter->Rebuild()) return nullptr;
  registry.presenters[window] = presenter;
  // SDL forgets its watches when its event loop stops (SDL_Quit), so the watch is put back
  // with every new presenter; removing it first keeps it there once.
  SDL_DelEventWatch(WatchRenderResets, nullptr);
  SDL_AddEventWatch(WatchRenderResets, nullptr);
  return presenter;
}

}  // namespace soft
