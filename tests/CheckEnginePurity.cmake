# Checks that imaging/, engine/ and document/ use no widget code, so that the batch
# mode, the unit tests and the content generator run with no window.
#
#   cmake -DSOURCE_DIR=<tree> -DJUCE_MODULES_DIR=<JUCE modules> -P CheckEnginePurity.cmake
#
# Every .h, .hpp, .cpp, .cc and .inl file under those folders of SOURCE_DIR is read with
# its // comments removed. The rules:
#
# 1. No file includes juce_gui_basics or juce_gui_extra (the module header or any header
#    inside them).
# 2. No file names a class that juce_gui_basics or juce_gui_extra declare (the list is read
#    from the module headers, so it follows JUCE), except juce::Component as an opaque
#    pointer or reference (juce::Component*, juce::Component&), the sender of a control
#    callback that the engine at most compares with a pointer the UI registered. Headers
#    forward-declare it. As no file includes the widget modules, the compiler itself refuses
#    any dereference, member, base class or value of it. The layers read a key press as the
#    engine's own LayerKey, never as juce::KeyPress.
#    Forward declarations inside namespace juce (class Component; class Graphics; ...) are
#    allowed: they name no class through juce::.
# 3. No SafePointer (a pointer that watches a component) and no "using namespace juce",
#    which would let widget classes in without the juce:: this check looks for.
#
# The check prints every kind of offence a file makes, with the line where it first occurs,
# and ends with an error; on a clean tree it prints only how many files it read.

cmake_minimum_required(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/SourceCheckHelpers.cmake)

if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
    message(FATAL_ERROR "engine purity: SOURCE_DIR is not a folder: '${SOURCE_DIR}'")
endif()
if(NOT JUCE_MODULES_DIR OR NOT EXISTS "${JUCE_MODULES_DIR}/juce_gui_basics/juce_gui_basics.h")
    message(FATAL_ERROR "engine purity: JUCE_MODULES_DIR holds no juce_gui_basics: '${JUCE_MODULES_DIR}'")
endif()

set(checked_folders imaging engine document)

# The classes the widget modules declare at namespace level (a nested class is indented).
set(widget_names "")
foreach(module juce_gui_basics juce_gui_extra)
    file(GLOB_RECURSE module_headers "${JUCE_MODULES_DIR}/${module}/*.h")
    foreach(header IN LISTS module_headers)
        file(STRINGS "${header}" declarations REGEX "^(class|struct)( JUCE_API)? +[A-Za-z_][A-Za-z0-9_]*")
        foreach(declaration IN LISTS declarations)
            string(REGEX MATCH "^(class|struct)( JUCE_API)? +([A-Za-z_][A-Za-z0-9_]*)" ignored "${declaration}")
            list(APPEND widget_names "${CMAKE_MATCH_3}")
        endforeach()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES widget_names)
if(NOT "Button" IN_LIST widget_names OR NOT "Component" IN_LIST widget_names)
    message(FATAL_ERROR "engine purity: could not read the widget classes from ${JUCE_MODULES_DIR}")
endif()

set(violations "")
set(checked_count 0)

# Records the first place where `found` occurs in `text` as an offence of `file`.
function(report file text found reason)
    zp_line_of("${text}" "${found}" line)
    string(STRIP "${found}" shown)
    set(violations "${violations}  ${file}:${line}: ${reason}: ${shown}\n" PARENT_SCOPE)
endfunction()

foreach(folder IN LISTS checked_folders)
    file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.hpp"
         "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.cc" "${SOURCE_DIR}/${folder}/*.inl")
    foreach(file IN LISTS sources)
        math(EXPR checked_count "${checked_count} + 1")
        file(READ "${SOURCE_DIR}/${file}" text)
        string(REGEX REPLACE "//[^\n]*" "" text "${text}")

        string(REGEX MATCH "#[ \t]*include[ \t]*[<\"][^>\"\n]*juce_gui_(basics|extra)[^>\"\n]*[>\"]" found "${text}")
        if(found)
            report("${file}" "${text}" "${found}" "includes a widget module")
        endif()

        string(REGEX MATCHALL "juce::[A-Za-z_][A-Za-z0-9_]*" names "${text}")
        list(REMOVE_DUPLICATES names)
        foreach(name IN LISTS names)
            string(REPLACE "juce::" "" bare "${name}")
            if(bare STREQUAL "Component")
                continue()
            endif()
            if(bare IN_LIST widget_names)
                string(REGEX MATCH "${name}[^A-Za-z0-9_]" found "${text}")
                report("${file}" "${text}" "${found}" "uses a widget class")
            endif()
        endforeach()

        string(REGEX MATCH "juce::Component([ \t\r\n]*[^ \t\r\n*&A-Za-z0-9_]|[ \t\r\n]+[A-Za-z0-9_])" found "${text}")
        if(found)
            report("${file}" "${text}" "${found}" "uses a component beyond an opaque pointer or reference")
        endif()

        string(REGEX MATCH "SafePointer|using[ \t\r\n]+namespace[ \t\r\n]+juce[ \t\r\n]*;" found "${text}")
        if(found)
            report("${file}" "${text}" "${found}" "uses widget code")
        endif()
    endforeach()
endforeach()

zp_end_source_check("engine purity" ${checked_count} "${checked_folders}" "${violations}" "widget code found"
                    "use no widget code")
