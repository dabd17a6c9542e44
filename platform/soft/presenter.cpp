#include "soft/presenter.h"

#include <cstring>

#include "soft/adapter.h"

namespace soft {
namespace {

// The back buffer's layout, X8R8G8B8, is SDL's RGB888: 32-bit words with the top byte unused.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_RGB888;
constexpr int kBytesPerPixel = 4;

// Virtual video drivers have no graphics hardware behind them: a hardware renderer there would
// be an emulation costing more than the software one.
bool IsVirtualVideoDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr &&
         (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// An OpenGL renderer on a rasterizer in software (llvmpipe, softpipe, swrast) is the CPU doing
// what SDL's own software renderer does more cheaply and without extra threads.
bool IsEmulatedGpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
    return false;
  }
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const auto* name =
      getString != nullptr ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  if (name == nullptr) return false;
  for (const char* emulated : {"llvmpipe", "softpipe", "swrast"}) {
    if (std::strstr(name, emulated) != nullptr) return true;
  }
  return false;
}

// A GPU renderer on a window made without OpenGL would make SDL re-create the window, losing
// whatever its owner set on it (frame hints, size limits): only windows made for OpenGL get one.
bool IsMadeForGpu(SDL_Window* window) {
  return (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) != 0;
}

bool Covers(const SDL_Rect& rect, int width, int height) {
  return rect.x <= 0 && rect.y <= 0 && rect.x + rect.w >= width && rect.y + rect.h >= height;
}

}  // namespace

Presenter::Presenter(SDL_Window* window) : window_(window), windowId_(SDL_GetWindowID(window)) {}

Presenter::~Presenter() {
  DestroyRenderer();
}

bool Presenter::WindowAlive() const {
  return windowId_ != 0 && SDL_WasInit(SDL_INIT_VIDEO) != 0 &&
         SDL_GetWindowFromID(windowId_) == window_;
}

bool Presenter::CreateRenderer() {
  if (!WindowAlive()) return false;
  renderer_ = SDL_GetRenderer(window_);  // someone else's renderer on the window is shared
  ownsRenderer_ = renderer_ == nullptr;
  if (renderer_ == nullptr && !IsVirtualVideoDriver() && IsMadeForGpu(window_)) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ != nullptr && IsEmulatedGpu(renderer_)) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
  }
  if (renderer_ == nullptr) {
    // SDL would otherwise back the software renderer's window surface with a texture of an
    // OpenGL renderer, which on a virtual display is that emulated GPU again. The user's own
    // setting of the hint still wins.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ == nullptr) return false;
  SDL_RendererInfo info{};
  // The software renderer accepts a vsync request but has no retrace to wait for.
  rendererCanWait_ =
      SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
  waiting_ = false;
  SDL_RenderSetVSync(renderer_, 0);
  pacer_.Configure(RefreshRate(), false);
  return true;
}

void Presenter::DestroyRenderer() {
  // A destroyed window took its renderer and textures with it.
  if (WindowAlive()) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr && ownsRenderer_) SDL_DestroyRenderer(renderer_);
  }
  texture_ = nullptr;
  textureWidth_ = 0;
  textureHeight_ = 0;
  renderer_ = nullptr;
  ownsRenderer_ = false;
}

bool Presenter::Rebuild() {
  DestroyRenderer();
  lost_ = false;
  return CreateRenderer();
}

int Presenter::RefreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) {
    return kDefaultRefreshRate;
  }
  return mode.refresh_rate;
}

bool Presenter::PrepareTexture(int width, int height) {
  if (texture_ != nullptr && textureWidth_ == width && textureHeight_ == height) return true;
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ =
      SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
  textureWidth_ = texture_ != nullptr ? width : 0;
  textureHeight_ = texture_ != nullptr ? height : 0;
  return texture_ != nullptr;
}

void Presenter::SetRetraceWait(bool wait) {
  if (wait == waiting_) return;
  waiting_ = wait;
  const bool vsync = SDL_RenderSetVSync(renderer_, wait ? 1 : 0) == 0;
  pacer_.Configure(RefreshRate(), wait && vsync && rendererCanWait_);
}

bool Presenter::Show(const PixelLevel& image, const SDL_Rect& source, const SDL_Rect& changed,
                     const SDL_Rect* destination, bool waitForRetrace) {
  if (lost_ || renderer_ == nullptr || !WindowAlive()) return false;
  const bool fresh =
      texture_ == nullptr || textureWidth_ != image.width || textureHeight_ != image.height;
  if (!PrepareTexture(image.width, image.height)) return false;
  // Only the part being shown travels to the texture (the rest of it is never drawn), and of
  // that only what changed once the texture holds the previous frame.
  const SDL_Rect& upload = fresh ? source : changed;
  if (upload.w > 0 && upload.h > 0) {
    const uint32_t* first =
        image.texels.data() + static_cast<size_t>(upload.y) * image.width + upload.x;
    if (SDL_UpdateTexture(texture_, &upload, first, image.width * kBytesPerPixel) != 0) {
      return false;
    }
  }
  int outputWidth = 0;
  int outputHeight = 0;
  if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) return false;
  const SDL_Rect whole{0, 0, outputWidth, outputHeight};
  const SDL_Rect target = destination != nullptr ? *destination : whole;
  if (!Covers(target, outputWidth, outputHeight)) {
    // Renderers other than the software one keep no previous frame to draw over.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_);
  }
  if (SDL_RenderCopy(renderer_, texture_, &source, &target) != 0) return false;
  SetRetraceWait(waitForRetrace);
  if (waitForRetrace) {
    pacer_.BeforePresent();
  } else {
    pacer_.Skip();
  }
  SDL_RenderPresent(renderer_);
  if (waitForRetrace) pacer_.AfterPresent();
  return !lost_;
}

}  // namespace soft
