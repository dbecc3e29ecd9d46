# The include graph's rules, checked over the source tree at ROOT:
#   - no file outside platform/ includes <windows.h> or another system header that platform/
#     wraps (the common dialogs and controls, the shell, COM, the spooler);
#   - no product source outside platform/ releases a file, library or COM apartment by hand: the
#     owners in platform/ do;
#   - nothing in chart/model includes chart/render (the model holds the value types);
#   - chart/render holds no platform folder and includes no platform header;
#   - no subsystem includes one on its own floor or above it: platform is the ground floor, then
#     the converter and the file layer, then the framework, then the chart, the Java bridge and
#     kvhost.
# Prints every breach and fails when there is one. Run as: cmake -DROOT=<tree> -P IncludeGraph.cmake
if(NOT ROOT)
  message(FATAL_ERROR "ROOT not set")
endif()

set(breaches "")

set(floor_platform 0)
set(floor_converter 1)
set(floor_fileservices 1)
set(floor_framework 2)
set(floor_chart 3)
set(floor_java 3)
set(floor_host 3)
set(subsystems platform converter fileservices framework chart java host)

# Lower case, as the SDK and the C library spell them; the check ignores letter case.
set(sdk_headers "[Cc][Oo][Mm][Mm][Dd][Ll][Gg]|[Cc][Oo][Mm][Mm][Cc][Tt][Rr][Ll]|[Ss][Hh][Ll][Oo][Bb][Jj]|[Ss][Hh][Ee][Ll][Ll][Aa][Pp][Ii]|[Oo][Bb][Jj][Bb][Aa][Ss][Ee]|[Oo][Ll][Ee]2|[Ww][Ii][Nn][Ss][Pp][Oo][Oo][Ll]")
# The calls that give a file, a library or a COM apartment back to the system.
set(owned_calls "CloseHandle|_lclose|_lcreat|FreeLibrary|CoUninitialize|dlclose|dladdr")

# Adds "<file> <what>" to the breaches when the file has an include line naming `pattern`.
function(flag_includes file pattern what)
  file(STRINGS "${ROOT}/${file}" found REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]${pattern}")
  if(found)
    list(APPEND breaches "${file} ${what}")
    set(breaches "${breaches}" PARENT_SCOPE)
  endif()
endfunction()

# Symbolic links are not followed: a Wine prefix in a build tree links its drive Z: to the root
# of the file system.
cmake_policy(SET CMP0009 NEW)
# Build trees and packaging output are not the source, and are not walked at all.
file(GLOB tops RELATIVE "${ROOT}" "${ROOT}/*")
set(sources "")
foreach(top IN LISTS tops)
  if(top MATCHES "^(build|out|\\..*)$" OR NOT IS_DIRECTORY "${ROOT}/${top}")
    continue()
  endif()
  file(GLOB_RECURSE found RELATIVE "${ROOT}" LIST_DIRECTORIES false
    "${ROOT}/${top}/*.h" "${ROOT}/${top}/*.hpp" "${ROOT}/${top}/*.c" "${ROOT}/${top}/*.cpp"
    "${ROOT}/${top}/*.rc" "${ROOT}/${top}/*.def")
  list(APPEND sources ${found})
endforeach()
foreach(file IN LISTS sources)
  # This check's own sample trees break the rules on purpose.
  if(file MATCHES "^tests/layers/")
    continue()
  endif()
  if(NOT file MATCHES "^platform/")
    flag_includes("${file}" "[Ww][Ii][Nn][Dd][Oo][Ww][Ss]\\.[Hh][>\"]"
                  "includes <windows.h> outside platform/")
    flag_includes("${file}" "(${sdk_headers})\\.[Hh][>\"]"
                  "includes a system header outside platform/")
  endif()
  string(REGEX MATCH "^[a-z]+" own "${file}")
  if(DEFINED floor_${own} AND NOT own STREQUAL "platform")
    file(STRINGS "${ROOT}/${file}" found REGEX "(^|[^A-Za-z0-9_:.>])(${owned_calls})\\(")
    if(found)
      list(APPEND breaches "${file} releases a system resource outside platform/")
    endif()
  endif()
  if(DEFINED floor_${own})
    foreach(other IN LISTS subsystems)
      if(NOT other STREQUAL own AND NOT floor_${other} LESS floor_${own})
        flag_includes("${file}" "${other}/" "(${own}) includes ${other}, not a floor below it")
      endif()
    endforeach()
  endif()
  if(file MATCHES "^chart/model/")
    flag_includes("${file}" "chart/render/" "(chart/model) includes chart/render")
  endif()
  if(file MATCHES "^chart/render/")
    if(file MATCHES "^chart/render/(.*/)?(win32|posix|platform)/")
      list(APPEND breaches "${file} is platform code under chart/render")
    endif()
    flag_includes("${file}" "(platform/|KvWindows\\.h|[Ww]indows\\.h)"
                  "(chart/render) includes a platform header")
  endif()
endforeach()

if(breaches)
  list(JOIN breaches "\n  " text)
  message(FATAL_ERROR "include graph: ${text}")
endif()
message(STATUS "include graph: one-way")
