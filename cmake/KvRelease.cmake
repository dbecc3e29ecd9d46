# Windows release: a version resource in every program and DLL that ships, and the archive
# out/dist/<name>-<version>-<win32|win64>.zip (target dist, part of the build). The components
# ship for 32-bit Windows only, since their host runtime is 32-bit; the win64 archive holds
# pixoran.exe alone.

# Version resource for <target>, with the project's version.
function(kv_add_version_resource target description)
  get_target_property(type ${target} TYPE)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  if(type STREQUAL "EXECUTABLE")
    set(KV_FILE_TYPE VFT_APP)
    set(KV_FILE_NAME ${name}.exe)
  else()
    set(KV_FILE_TYPE VFT_DLL)
    set(KV_FILE_NAME ${name}.dll)
  endif()
  set(KV_FILE_DESCRIPTION "${description}")
  string(REPLACE "." "," KV_VERSION_COMMAS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  set(rc ${CMAKE_BINARY_DIR}/version/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/KvVersion.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

# What the archive holds, with each file's description.
set(kv_shipped pixoran "pixoran image converter")
if(KV_WINE_ARCH STREQUAL "win32")
  list(APPEND kv_shipped
    KV553GRF "KV553GRF chart component"
    KV551FIC "KV551FIC file services"
    KV551JAV "KV551JAV Java-call component"
    javai "Java runtime bridge for KV551JAV"
    kvhost "Host runtime stand-in for trying the components")
endif()
set(kv_shipped_files)
set(kv_shipped_targets)
while(kv_shipped)
  list(POP_FRONT kv_shipped target description)
  if(NOT TARGET ${target})
    message(STATUS "dist: ${target} is not built here, so there is no release archive")
    return()
  endif()
  kv_add_version_resource(${target} "${description}")
  list(APPEND kv_shipped_files $<TARGET_FILE:${target}>)
  list(APPEND kv_shipped_targets ${target})
endwhile()

# Each archive has its README for Windows users.
if(KV_WINE_ARCH STREQUAL "win32")
  set(kv_readme ${PROJECT_SOURCE_DIR}/dist/README.txt)
else()
  set(kv_readme ${PROJECT_SOURCE_DIR}/dist/README-${KV_WINE_ARCH}.txt)
endif()

set(KV_DIST_ARCHIVE
  ${PROJECT_SOURCE_DIR}/out/dist/${PROJECT_NAME}-${PROJECT_VERSION}-${KV_WINE_ARCH}.zip)
add_custom_command(
  OUTPUT ${KV_DIST_ARCHIVE}
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/dist.sh ${KV_DIST_ARCHIVE} ${CMAKE_BINARY_DIR}/dist
          ${CMAKE_STRIP}
          ${kv_readme} ${KV_CROSS_LICENCES_DIR} ${kv_shipped_files}
  DEPENDS ${kv_shipped_targets} ${PROJECT_SOURCE_DIR}/scripts/dist.sh ${kv_readme}
  COMMENT "Packing ${KV_DIST_ARCHIVE}"
  VERBATIM)
add_custom_target(dist ALL DEPENDS ${KV_DIST_ARCHIVE})
