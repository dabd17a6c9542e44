// SPDX-License-Identifier: MIT
#include "soft/d3dx/memory_stream.h"

#include <algorithm>
#include <cstring>

namespace soft::d3dx {
namespace {

// Lets SDL read and write a caller's byte vector as a stream. OpenMemoryWriter stores a Writer in
// the stream's private data, and the callbacks fetch it back through WriterOf, so reads, writes
// and seeks share one position. The vector is borrowed: it must outlive the stream, and closing
// leaves it with the caller.
struct Writer {
  std::vector<uint8_t>* bytes;
  size_t at = 0;
};

Writer& WriterOf(SDL_RWops* stream) {
  return *static_cast<Writer*>(stream->hidden.unknown.data1);
}

Sint64 SDLCALL Size(SDL_RWops* stream) {
  return static_cast<Sint64>(WriterOf(stream).bytes->size());
}

Sint64 SDLCALL Seek(SDL_RWops* stream, Sint64 offset, int whence) {
  Writer& writer = WriterOf(stream);
  Sint64 base = whence == RW_SEEK_CUR   ? static_cast<Sint64>(writer.at)
                : whence == RW_SEEK_END ? static_cast<Sint64>(writer.bytes->size())
                                        : 0;
  // A target past the end is accepted: Read then returns 0, and Write fills the gap with zeros.
  Sint64 target = base + offset;
  // SDL_SetError returns -1, which reports the failure; the position stays where it was.
  if (target < 0) return SDL_SetError("seek before the start of a memory stream");
  writer.at = static_cast<size_t>(target);
  return target;
}

size_t SDLCALL Read(SDL_RWops* stream, void* out, size_t size, size_t count) {
  Writer& writer = WriterOf(stream);
  // Keeps the next line from dividing by zero or from wrapping the unsigned difference.
  if (size == 0 || writer.at >= writer.bytes->size()) return 0;
  // Only whole items are handed out: with 10 bytes left and a size of 4, two items are read and 2
  // bytes remain.
  size_t whole = std::min(count, (writer.bytes->size() - writer.at) / size);
  std::memcpy(out, writer.bytes->data() + writer.at, whole * size);
  writer.at += whole * size;
  return whole;
}

size_t SDLCALL Write(SDL_RWops* stream, const void* in, size_t size, size_t count) {
  Writer& writer = WriterOf(stream);
  size_t length = size * count;
  if (length == 0) return 0;
  // Grows only as far as needed: writing 4 bytes at position 6 of 8 overwrites two and extends the
  // vector to 10.
  if (writer.bytes->size() < writer.at + length) writer.bytes->resize(writer.at + length);
  std::memcpy(writer.bytes->data() + writer.at, in, length);
  writer.at += length;
  return count;
}

int SDLCALL Close(SDL_RWops* stream) {
  // The Writer goes first, while the stream that holds its only pointer still exists.
  delete &WriterOf(stream);
  SDL_FreeRW(stream);
  return 0;
}

}  // namespace

SDL_RWops* OpenMemoryWriter(std::vector<uint8_t>& bytes) {
  SDL_RWops* stream = SDL_AllocRW();
  if (stream == nullptr) return nullptr;
  stream->size = Size;
  stream->seek = Seek;
  stream->read = Read;
  stream->write = Write;
  stream->close = Close;
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->hidden.unknown.data1 = new Writer{&bytes};
  return stream;
}

}  // namespace soft::d3dx
