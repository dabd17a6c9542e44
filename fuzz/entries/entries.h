// SPDX-License-Identifier: MIT
// The ways bytes from outside reach the program's picture, text, drawing and config code, each
// as one call that takes any bytes and checks what must hold whatever they are: the libFuzzer
// targets run them, and the unit tests replay every input a fuzzer ever found through them. A
// broken rule aborts the process, which both report as a failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzzentries {

using Entry = void (*)(const uint8_t* data, size_t size);

// D3DXGetImageInfoFromFileInMemory on the bytes.
void FeedImageInfo(const uint8_t* data, size_t size);
// D3DXCreateTextureFromFileInMemoryEx on the bytes but the last kTextureRequestBytes, which
// choose the request: sizes, mip levels, usage, format, pool, filters and colour key.
constexpr size_t kTextureRequestBytes = 20;
void FeedTexture(const uint8_t* data, size_t size);
// LoadSpriteFromMemory (decode, PNG copy, reload), then the sprite drawn once.
void FeedSprite(const uint8_t* data, size_t size);
// The title screen's scroller with the bytes as its text (the first four choose speed and wave),
// drawn for a few frames.
void FeedScroller(const uint8_t* data, size_t size);
// A program of Direct3D 9 state changes and draws on a software device of its own: see
// mesh_entry.cpp for the rules every draw keeps.
void FeedMesh(const uint8_t* data, size_t size);

// The config reader (ApplyConfigText) and the parameter splitter (SplitCommandLine) on the bytes
// as a text, and the splitter on each parameters setting the reader gave.
void FeedConfig(const uint8_t* data, size_t size);

// The entry of that name (image_info, texture, sprite, scroller, mesh, config); nullptr for none.
Entry EntryNamed(std::string_view name);

// Opens the engine on an offscreen window once per process; every entry calls it.
void PrepareEngine();

}  // namespace fuzzentries
