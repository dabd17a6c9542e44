// SPDX-License-Identifier: MIT
// Losing the device and getting it back: TestCooperativeLevel, Reset, forced loss for tests.
#include "soft/buffers.h"
#include "soft/device.h"
#include "soft/presenter.h"
#include "soft/surface.h"

namespace soft {

void Device::UpdateLoss() {
  // A real loss lasts as long as its cause: a window that is gone can never be presented to.
  if (loss_ == Loss::kLost && forcedPresentations_ == 0 && presenter_ != nullptr &&
      presenter_->WindowAlive()) {
    loss_ = Loss::kNotReset;
  }
}

void Device::LoseDevice() {
  loss_ = Loss::kLost;
  forcedPresentations_ = 0;
}

void Device::ForceLoss(int presentations) {
  forcedPresentations_ = presentations > 0 ? presentations : 0;
  loss_ = forcedPresentations_ > 0 ? Loss::kLost : Loss::kNotReset;
}

HRESULT Device::TestCooperativeLevel() {
  AddJournal("TestCooperativeLevel");
  UpdateLoss();
  switch (loss_) {
    case Loss::kNone:
      return D3D_OK;
    case Loss::kLost:
      return D3DERR_DEVICELOST;
    case Loss::kNotReset:
      return D3DERR_DEVICENOTRESET;
  }
  return D3D_OK;
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) {
  AddJournal("Reset");
  if (pPresentationParameters == nullptr) return D3DERR_INVALIDCALL;
  UpdateLoss();
  if (loss_ == Loss::kLost) return D3DERR_DEVICELOST;
  // As with Direct3D, a Reset that fails leaves the device waiting for another one.
  const auto fail = [this](HRESULT result) {
    loss_ = Loss::kNotReset;
    return result;
  };
  // Device memory must have been given up first: every default-pool resource and every
  // reference to the back buffer.
  if (defaultPoolResources_ > 0 || backBufferSurface_->IsReferenced()) {
    return fail(D3DERR_INVALIDCALL);
  }
  D3DPRESENT_PARAMETERS completed = *pPresentationParameters;
  if (const HRESULT checked = CompleteParameters(completed); checked != D3D_OK) {
    return fail(checked);
  }
  const bool rebuildPresenter = loss_ != Loss::kNone;
  UnbindAll();
  inScene_ = false;
  if (rebuildPresenter && !presenter_->Rebuild()) {
    LoseDevice();
    return D3DERR_DEVICELOST;
  }
  if (const HRESULT built = BuildSwapChain(completed); built != D3D_OK) {
    LoseDevice();
    return D3DERR_DEVICELOST;
  }
  *pPresentationParameters = completed;
  RestoreDefaultState();
  loss_ = Loss::kNone;
  forcedPresentations_ = 0;
  return D3D_OK;
}

void Device::UnbindAll() {
  for (auto& texture : textures_) {
    if (texture != nullptr) texture->Release();
    texture = nullptr;
  }
  if (stream_ != nullptr) stream_->Release();
  stream_ = nullptr;
  streamOffset_ = 0;
  streamStride_ = 0;
  if (indices_ != nullptr) indices_->Release();
  indices_ = nullptr;
  state_.textures.fill(nullptr);
}

void Device::RestoreDefaultState() {
  ResetToDefaults(state_, !depthBuffer_.empty(), backBuffer_.width, backBuffer_.height);
  recorder_.NoteStateSet();
  otherTransforms_.clear();
}

}  // namespace soft
