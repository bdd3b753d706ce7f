# Precompiled headers: every unit of ours that uses JUCE would otherwise parse the module
# headers on its own (most of a unit's compile time). Each build makes them once per kind
# and every target of that kind reuses them.
#
# The sets of headers:
#   ENGINE       the standard headers most units use and the JUCE modules up to juce_graphics;
#                no GUI module, so that the engine side still fails to compile where it would
#                dereference a widget class (see tests/CheckEnginePurity.cmake);
#   WINDOW       the same and the GUI modules, for the kit, the window and their tests;
#   ENGINE_TEST, WINDOW_TEST  the same with GoogleTest, for the test runners.
# A precompiled header is only valid for code of the model it was made with, so each set is
# made for position-independent code (libraries) and for position-independent executables
# (programs; the test sets only for them), each only when a target uses it. The carriers are
# object libraries of one empty unit with our warning and sanitizer options, as the targets
# that reuse them have.
#
#   zp_precompiled_headers(<target> ENGINE|WINDOW|ENGINE_TEST|WINDOW_TEST)

find_package(GTest REQUIRED)

set(ZP_PCH_STANDARD_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
    <filesystem> <fstream> <functional> <limits> <map> <memory> <mutex> <optional> <string>
    <thread> <utility> <vector>)
set(ZP_PCH_ENGINE_HEADERS ${ZP_PCH_STANDARD_HEADERS}
    <juce_core/juce_core.h> <juce_events/juce_events.h> <juce_data_structures/juce_data_structures.h>
    <juce_graphics/juce_graphics.h>)
set(ZP_PCH_WINDOW_HEADERS ${ZP_PCH_ENGINE_HEADERS}
    <juce_gui_basics/juce_gui_basics.h> <juce_gui_extra/juce_gui_extra.h>)
set(ZP_PCH_ENGINE_TEST_HEADERS ${ZP_PCH_ENGINE_HEADERS} <gtest/gtest.h>)
set(ZP_PCH_WINDOW_TEST_HEADERS ${ZP_PCH_WINDOW_HEADERS} <gtest/gtest.h>)

set(ZP_PCH_CARRIER_SOURCE "${CMAKE_BINARY_DIR}/pch/carrier.cpp")
file(CONFIGURE OUTPUT "${ZP_PCH_CARRIER_SOURCE}" CONTENT "// Only carries the precompiled headers.\n")

foreach(kind ENGINE WINDOW ENGINE_TEST WINDOW_TEST)
    # The test runners are programs; no library is made with GoogleTest.
    set(models PROGRAM)
    if(NOT kind MATCHES "_TEST$")
        list(APPEND models LIBRARY)
    endif()
    foreach(model IN LISTS models)
        string(TOLOWER "zp_pch_${kind}_${model}" carrier)
        add_library(${carrier} OBJECT EXCLUDE_FROM_ALL "${ZP_PCH_CARRIER_SOURCE}")
        target_link_libraries(${carrier} PRIVATE juce_modules zp_options)
        if(kind MATCHES "_TEST$")
            target_link_libraries(${carrier} PRIVATE GTest::gtest)
        endif()
        target_precompile_headers(${carrier} PRIVATE ${ZP_PCH_${kind}_HEADERS})
        if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
            # Without the headers' times in it, a header made again in a new build folder has the
            # same bytes, so ccache serves it and every unit that uses it.
            target_compile_options(${carrier} PRIVATE -Xclang -fno-pch-timestamp)
        endif()
        if(model STREQUAL "PROGRAM")
            # What CMake gives executables when position-independent code is asked for.
            set_target_properties(${carrier} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
            target_compile_options(${carrier} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
        endif()
    endforeach()
endforeach()

function(zp_precompiled_headers target kind)
    if(NOT kind MATCHES "^(ENGINE|WINDOW)(_TEST)?$")
        message(FATAL_ERROR "zp_precompiled_headers: no set of headers is named ${kind}")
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
