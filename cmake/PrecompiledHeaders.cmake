# Precompiled headers: every unit of ours that uses JUCE would otherwise parse the module
# headers on its own (most of a unit's compile time). Each build makes them once per kind
# and every target of that kind reuses them.
#
# Two sets of headers:
#   ENGINE  the standard headers most units use and the JUCE modules up to juce_graphics;
#           no GUI module, so that the engine side still fails to compile where it would
#           dereference a widget class (see tests/CheckEnginePurity.cmake);
#   WINDOW  the same and the GUI modules, for the kit, the window and their tests.
# A precompiled header is only valid for code of the model it was made with, so each set is
# made twice: position-independent code for libraries, position-independent executables for
# programs. The carriers are object libraries of one empty unit with our warning and
# sanitizer options, as the targets that reuse them have.
#
#   zp_precompiled_headers(<target> ENGINE|WINDOW)

set(ZP_PCH_STANDARD_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
    <filesystem> <fstream> <functional> <limits> <map> <memory> <mutex> <optional> <string>
    <thread> <utility> <vector>)
set(ZP_PCH_ENGINE_HEADERS ${ZP_PCH_STANDARD_HEADERS}
    <juce_core/juce_core.h> <juce_events/juce_events.h> <juce_data_structures/juce_data_structures.h>
    <juce_graphics/juce_graphics.h>)
set(ZP_PCH_WINDOW_HEADERS ${ZP_PCH_ENGINE_HEADERS}
    <juce_gui_basics/juce_gui_basics.h> <juce_gui_extra/juce_gui_extra.h>)

set(ZP_PCH_CARRIER_SOURCE "${CMAKE_BINARY_DIR}/pch/carrier.cpp")
file(WRITE "${ZP_PCH_CARRIER_SOURCE}.new" "// Only carries the precompiled headers.\n")
file(COPY_FILE "${ZP_PCH_CARRIER_SOURCE}.new" "${ZP_PCH_CARRIER_SOURCE}" ONLY_IF_DIFFERENT)

foreach(kind ENGINE WINDOW)
    foreach(model LIBRARY PROGRAM)
        string(TOLOWER "zp_pch_${kind}_${model}" carrier)
        add_library(${carrier} OBJECT "${ZP_PCH_CARRIER_SOURCE}")
        target_link_libraries(${carrier} PRIVATE juce_modules zp_options)
        target_precompile_headers(${carrier} PRIVATE ${ZP_PCH_${kind}_HEADERS})
        if(model STREQUAL "PROGRAM")
            # What CMake gives executables when position-independent code is asked for.
            set_target_properties(${carrier} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
            target_compile_options(${carrier} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
        endif()
    endforeach()
endforeach()

function(zp_precompiled_headers target kind)
    if(NOT kind MATCHES "^(ENGINE|WINDOW)$")
        message(FATAL_ERROR "zp_precompiled_headers: ${kind} is neither ENGINE nor WINDOW")
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        set(model program)
    else()
        set(model library)
    endif()
    string(TOLOWER "zp_pch_${kind}_${model}" carrier)
    target_precompile_headers(${target} REUSE_FROM ${carrier})
endfunction()
