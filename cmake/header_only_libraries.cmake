# SPDX-License-Identifier: MIT
# The header-only parsers of the config file (toml++) and of the command line (CLI11). Only their
# own folders reach the compiler, linked into the build tree, so a cross build can point at the
# same headers without the build machine's system headers coming along:
#   -DZANTOLO_TOMLPLUSPLUS_DIR=/usr/include -DZANTOLO_CLI11_DIR=/usr/include
find_path(ZANTOLO_TOMLPLUSPLUS_DIR toml++/toml.h DOC "folder that holds toml++/toml.h" REQUIRED)
find_path(ZANTOLO_CLI11_DIR CLI/CLI.hpp DOC "folder that holds CLI/CLI.hpp" REQUIRED)

set(ZANTOLO_HEADER_ONLY_INCLUDE ${CMAKE_BINARY_DIR}/header_only/include)
file(MAKE_DIRECTORY ${ZANTOLO_HEADER_ONLY_INCLUDE})
file(CREATE_LINK ${ZANTOLO_TOMLPLUSPLUS_DIR}/toml++ ${ZANTOLO_HEADER_ONLY_INCLUDE}/toml++ SYMBOLIC)
file(CREATE_LINK ${ZANTOLO_CLI11_DIR}/CLI ${ZANTOLO_HEADER_ONLY_INCLUDE}/CLI SYMBOLIC)

add_library(zantolo_header_only INTERFACE)
target_include_directories(zantolo_header_only SYSTEM INTERFACE ${ZANTOLO_HEADER_ONLY_INCLUDE})
# toml++ compiled into our own code, so the program needs no toml++ library at run time.
target_compile_definitions(zantolo_header_only INTERFACE TOML_HEADER_ONLY=1 TOML_EXCEPTIONS=1)
# With NDEBUG toml++ turns its assertions into assumptions the optimiser may build on; the fuzz
# build keeps them as assertions, so that an input which breaks one stops the fuzzer.
if(ZANTOLO_FUZZ)
  target_compile_options(zantolo_header_only INTERFACE -UNDEBUG)
endif()
