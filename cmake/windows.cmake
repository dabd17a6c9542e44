# SPDX-License-Identifier: MIT
# The Windows build: Direct3D 9, D3DX 9, DirectInput 8 and Win32 from the mingw-w64 SDK itself
# (our platform/include is never on the include path here) and the host toolkit on Win32.

# Windows 7 is the oldest system the program runs on; newer calls are looked up at run time.
add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN DIRECTINPUT_VERSION=0x0800
                        _WIN32_WINNT=0x0601 WINVER=0x0601)
# The compiler's runtime (libgcc, libstdc++, winpthread) is linked in: the program needs no DLL
# beyond the system's and the DirectX runtime's.
add_link_options(-static $<$<CONFIG:Release>:-s>)

# d3dx9_43.dll is not part of Windows. Imported directly, its absence would stop the program in
# the system's loader before any of our code runs, with a message that names no remedy;
# delay-loaded, the host looks for it first and tells the user where to get it
# (host/win32/directx_runtime.cpp).
find_program(ZANTOLO_DLLTOOL ${ZANTOLO_MINGW_TRIPLE}-dlltool REQUIRED)
set(ZANTOLO_D3DX_DEF ${CMAKE_SOURCE_DIR}/cmake/d3dx9_43.def)
set(ZANTOLO_D3DX_DELAYED ${CMAKE_BINARY_DIR}/libd3dx9_43_delayed.a)
add_custom_command(
  OUTPUT ${ZANTOLO_D3DX_DELAYED}
  COMMAND ${ZANTOLO_DLLTOOL} --input-def ${ZANTOLO_D3DX_DEF} --dllname d3dx9_43.dll
          --output-delaylib ${ZANTOLO_D3DX_DELAYED}
  DEPENDS ${ZANTOLO_D3DX_DEF}
  VERBATIM)
add_custom_target(zantolo_d3dx_delayed DEPENDS ${ZANTOLO_D3DX_DELAYED})

add_library(zantolo_platform INTERFACE)
add_dependencies(zantolo_platform zantolo_d3dx_delayed)
target_link_libraries(zantolo_platform INTERFACE d3d9 ${ZANTOLO_D3DX_DELAYED} delayimp dinput8
                      dxguid ntdll user32 gdi32 Threads::Threads)

zantolo_sources(HOST_SOURCES host/win32)
add_library(zantolo_host STATIC ${HOST_SOURCES} ${HOST_COMMON_SOURCES})
target_include_directories(zantolo_host PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(zantolo_host PUBLIC zantolo_platform PRIVATE shell32 ole32 uuid)

enable_language(RC)

# A desktop program (no console of its own) with the icon and the manifest.
function(zantolo_windows_program target)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/assets/windows/zantolo.rc)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
endfunction()
