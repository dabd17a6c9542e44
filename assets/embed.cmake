# SPDX-License-Identifier: MIT
# Writes one C++ source that holds the given files, unchanged and one after another, in a single
# byte array, with an accessor per file returning its start and exact length.
#   cmake -DOUTPUT=<file.cpp> -DINPUT_DIR=<dir> -DFILES=<name>,<Accessor>,... -P embed.cmake
string(REPLACE "," ";" entries "${FILES}")
list(LENGTH entries count)
math(EXPR last "${count} - 1")

string(REPEAT "." 48 line_digits)
set(bytes "")
set(accessors "")
set(offset 0)
foreach(index RANGE 0 ${last} 2)
  math(EXPR next "${index} + 1")
  list(GET entries ${index} name)
  list(GET entries ${next} accessor)
  file(READ "${INPUT_DIR}/${name}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  # 24 bytes to a line, each as 0xNN.
  string(REGEX REPLACE "(${line_digits})" "\\1\n" hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  string(APPEND bytes "    // ${name}: ${size} bytes from offset ${offset}\n${hex}\n")
  string(APPEND accessors "EmbeddedFile ${accessor}() { return {kPictures + ${offset}, ${size}}; }\n")
  math(EXPR offset "${offset} + ${size}")
endforeach()

set(source "// Generated at build time from the files in assets/ by embed.cmake; do not edit.
#include \"assets/assets.h\"

namespace assets {

namespace {

const unsigned char kPictures[${offset}] = {
${bytes}};

}  // namespace

${accessors}
}  // namespace assets
")

file(WRITE "${OUTPUT}" "${source}")
