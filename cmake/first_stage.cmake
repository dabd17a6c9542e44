# SPDX-License-Identifier: MIT
# The Linux build's two programs: what the user starts, games/zantolo (target zantolo,
# first_stage/), blocks the quit signals and becomes the launcher, libexec/zantolo/zantolo
# (target zantolo_program). The first stage is a game's program, so it goes where Debian puts
# them (/usr/games, in the PATH its users get). The build tree has the installed layout, and
# build/<preset>/zantolo leads to games/zantolo, so one binary serves both.
include(GNUInstallDirs)
set(ZANTOLO_INSTALL_GAMESDIR games CACHE STRING
    "Where the program users start goes, relative to the prefix")
if(IS_ABSOLUTE "${ZANTOLO_INSTALL_GAMESDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_LIBEXECDIR}")
  message(FATAL_ERROR "the first stage finds the launcher relative to itself: "
                      "ZANTOLO_INSTALL_GAMESDIR and CMAKE_INSTALL_LIBEXECDIR must be relative")
endif()
set(ZANTOLO_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/zantolo)
file(RELATIVE_PATH launcher_from_first_stage /${ZANTOLO_INSTALL_GAMESDIR}
     /${ZANTOLO_PROGRAM_DIR}/zantolo)

# Defined before the launcher: Ninja's short name `zantolo` goes to the first target whose file
# is called so.
add_executable(zantolo first_stage/first_stage.c)
target_include_directories(zantolo PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(zantolo PRIVATE
                           ZANTOLO_PROGRAM_FROM_HERE="${launcher_from_first_stage}")
set_target_properties(zantolo PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                         ${CMAKE_BINARY_DIR}/${ZANTOLO_INSTALL_GAMESDIR})
# Static, so its first instructions run right after the exec with no loader before them, and so
# without the sanitizers, whose runtimes need the dynamic loader; the launcher keeps them.
foreach(property IN ITEMS COMPILE_OPTIONS LINK_OPTIONS)
  get_target_property(options zantolo ${property})
  if(NOT options)
    continue()
  endif()
  list(FILTER options EXCLUDE REGEX "sanitize")
  set_target_properties(zantolo PROPERTIES ${property} "${options}")
endforeach()
target_link_options(zantolo PRIVATE -static)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
  # Ahead of the C library's own start-up (first_stage.c says why).
  target_link_options(zantolo PRIVATE -Wl,-e,zantolo_first_stage_entry)
endif()
add_custom_command(TARGET zantolo POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -E create_symlink ${ZANTOLO_INSTALL_GAMESDIR}/zantolo
                           ${CMAKE_BINARY_DIR}/zantolo
                   VERBATIM)

add_executable(zantolo_program launcher/main.cpp)
target_link_libraries(zantolo_program PRIVATE zantolo_launcher)
set_target_properties(zantolo_program PROPERTIES OUTPUT_NAME zantolo RUNTIME_OUTPUT_DIRECTORY
                                                 ${CMAKE_BINARY_DIR}/${ZANTOLO_PROGRAM_DIR})
# Building what the user runs builds what it starts.
add_dependencies(zantolo zantolo_program)
