# kv_dll_exports(<target> <def file> [CHECK]): a DLL's exports, from its one list, the .def file.
#
# On 32-bit Windows the .def file is used as it is: its right-hand names carry the stdcall
# argument bytes (Name@N), so the link fails as soon as a function's arguments no longer match
# them. On 64-bit Windows there is one calling convention and no decoration: the build uses a
# copy with @N taken off the right-hand names. The exported (left-hand) names are the same on
# both, and CHECK registers the test exports.<target>, which compares the built DLL's export table
# with them.
function(kv_dll_exports target def)
  cmake_parse_arguments(E "CHECK" "" "" ${ARGN})
  get_filename_component(def ${def} ABSOLUTE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
  file(STRINGS ${def} lines)
  set(used "")
  set(names "")
  set(in_exports OFF)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" entry)
    if(in_exports AND entry MATCHES "^([^ =;]+)( *= *([^ ;]+))?$")
      set(name ${CMAKE_MATCH_1})
      set(symbol ${CMAKE_MATCH_3})
      string(APPEND names "${name}\n")
      if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        string(REGEX REPLACE "@[0-9]+$" "" symbol "${symbol}")
        if(symbol AND NOT symbol STREQUAL name)
          set(line "    ${name} = ${symbol}")
        else()
          set(line "    ${name}")
        endif()
      endif()
    elseif(entry STREQUAL "EXPORTS")
      set(in_exports ON)
    endif()
    string(APPEND used "${line}\n")
  endforeach()

  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    get_filename_component(def_name ${def} NAME)
    set(def ${CMAKE_CURRENT_BINARY_DIR}/${target}-x64/${def_name})
    file(CONFIGURE OUTPUT ${def} CONTENT "${used}" @ONLY)
  endif()
  target_sources(${target} PRIVATE ${def})

  if(E_CHECK AND KV_TESTS)
    set(names_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports)
    file(CONFIGURE OUTPUT ${names_file} CONTENT "${names}" @ONLY)
    kv_add_export_check(${target} ${names_file})
  endif()
endfunction()
