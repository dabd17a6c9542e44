# SPDX-License-Identifier: MIT
# The distribution's hardening, as Debian builds its own packages: what dpkg-buildflags gives
# with every hardening feature on (the stack protector, fortified C library calls, relocations
# made read-only and bound at start-up). The build type keeps its own optimisation and debug
# flags (dpkg's -g -O2 are stripped) and no floating-point flag comes along, so the software
# device draws the same pixels as in every other build.
find_program(ZANTOLO_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT ZANTOLO_DPKG_BUILDFLAGS)
  message(WARNING "dpkg-buildflags not found (Debian's dpkg-dev): built without the "
                  "distribution's hardening flags")
  return()
endif()

function(zantolo_distribution_flags name out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-all"
            "DEB_${name}_MAINT_STRIP=-g -O2" ${ZANTOLO_DPKG_BUILDFLAGS} --get ${name}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

zantolo_distribution_flags(CPPFLAGS cppflags)
zantolo_distribution_flags(CFLAGS cflags)
zantolo_distribution_flags(CXXFLAGS cxxflags)
zantolo_distribution_flags(LDFLAGS ldflags)
add_compile_options(${cppflags} "$<$<COMPILE_LANGUAGE:C>:${cflags}>"
                    "$<$<COMPILE_LANGUAGE:CXX>:${cxxflags}>")
add_link_options(${ldflags})
list(JOIN cppflags " " shown_cppflags)
list(JOIN cxxflags " " shown_cxxflags)
list(JOIN ldflags " " shown_ldflags)
message(STATUS "Hardening (dpkg-buildflags): ${shown_cppflags} ${shown_cxxflags} ${shown_ldflags}")
