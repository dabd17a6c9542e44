# SPDX-License-Identifier: MIT
# The commit the program was built from, for --version: read from git when the build is
# configured, and again after every commit; "unknown" outside a git checkout of this project.
set(ZANTOLO_COMMIT unknown)
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel --absolute-git-dir
                          --short=12 HEAD
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE git_answer RESULT_VARIABLE git_result
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(git_result EQUAL 0)
    string(REPLACE "\n" ";" git_answer "${git_answer}")
    list(GET git_answer 0 git_top)
    list(GET git_answer 1 git_dir)
    list(GET git_answer 2 git_commit)
    # A source tree unpacked inside some other repository is not a checkout of ours.
    file(REAL_PATH ${git_top} git_top)
    file(REAL_PATH ${CMAKE_SOURCE_DIR} source_top)
    if(git_top STREQUAL source_top)
      set(ZANTOLO_COMMIT ${git_commit})
      if(EXISTS ${git_dir}/logs/HEAD)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/logs/HEAD)
      endif()
    endif()
  endif()
endif()
message(STATUS "Zantolo commit: ${ZANTOLO_COMMIT}")
