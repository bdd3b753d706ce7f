# Checks that the program's own code never runs a nested message loop: on Linux the
# framework hangs at quit after one, so a flow that waits for the user or for a job is
# written as "start it, continue in a callback".
#
#   cmake -DSOURCE_DIR=<tree> -P CheckNoNestedLoops.cmake
#
# Every .h, .hpp, .cpp, .cc and .inl file under the product folders of SOURCE_DIR is read
# with its // comments removed; a call of runModalLoop or of runDispatchLoop (and its
# Until form) is an offence. Tests, benchmarks and tools may pump the loop; they live
# outside these folders. The check prints each offending file with the line where a call
# first occurs and ends with an error; on a clean tree it prints how many files it read.

cmake_minimum_required(VERSION 3.22)

if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
    message(FATAL_ERROR "nested loops: SOURCE_DIR is not a folder: '${SOURCE_DIR}'")
endif()

set(product_folders platform exchange plugin imaging engine document widgets engine_ui tools browser app resources)
set(file_count 0)
set(offences "")
foreach(folder IN LISTS product_folders)
    file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.hpp"
         "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.cc" "${SOURCE_DIR}/${folder}/*.inl")
    foreach(file IN LISTS sources)
        math(EXPR file_count "${file_count} + 1")
        file(STRINGS "${SOURCE_DIR}/${file}" lines)
        set(line_number 0)
        foreach(line IN LISTS lines)
            math(EXPR line_number "${line_number} + 1")
            string(REGEX REPLACE "//.*" "" code "${line}")
            if(code MATCHES "(runModalLoop|runDispatchLoop)[A-Za-z]*[ \t]*\\(")
                list(APPEND offences "${file}:${line_number}: ${CMAKE_MATCH_1}")
                break()
            endif()
        endforeach()
    endforeach()
endforeach()

list(LENGTH offences offence_count)
if(offence_count GREATER 0)
    foreach(offence IN LISTS offences)
        message(STATUS "  ${offence}")
    endforeach()
    message(FATAL_ERROR "nested loops: product code runs a nested message loop (${offence_count})")
endif()
message(STATUS "nested loops: none in ${file_count} files")
