# Checks that a library includes only its own headers and those of the libraries it may use,
# so that the layering of the libraries holds in the sources and not only in the link lines
# (a header reached through another path, or a dependency widened in a CMakeLists.txt, would
# still build).
#
#   cmake -DSOURCE_DIR=<tree> -P CheckLibraryIncludes.cmake
#
# Every .h, .hpp and .inl file under the library folders of SOURCE_DIR (below) is a header of
# the library of its top folder. Every .h, .hpp, .cpp, .cc and .inl file of a checked library
# is read with its comments removed; each #include, quoted or in angle brackets, bare or with
# folders ("screen/MainScreen.h", "../app/screen/MainScreen.h"), names the headers whose path
# ends with it (leading "./" and "../" dropped). An include that names only headers of other
# libraries, none of them among the library's dependencies, is an offence; includes that name
# no header of the tree (the standard library, JUCE, GoogleTest) are not looked at.
#
# The check prints every offence with its line and ends with an error; on a clean tree it
# prints how many files it read.

cmake_minimum_required(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/SourceCheckHelpers.cmake)

if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
    message(FATAL_ERROR "library includes: SOURCE_DIR is not a folder: '${SOURCE_DIR}'")
endif()

# The libraries each library may use directly; it may also use theirs.
set(uses_platform "")
set(uses_exchange platform)
set(uses_imaging platform)
set(uses_engine imaging)
set(uses_document engine exchange)
set(uses_widgets imaging)
set(uses_engine_ui engine widgets)
set(uses_tools engine document widgets)
set(uses_browser document engine widgets)
set(checked_libraries imaging engine document widgets engine_ui tools browser)
# Every folder whose headers belong to a library of the program.
set(library_folders platform exchange plugin imaging engine document widgets engine_ui tools browser online
                    app resources)

# <library>'s own name and every library it may use, directly or through another.
function(allowed_libraries library result)
    set(allowed ${library})
    set(pending ${uses_${library}})
    while(pending)
        list(POP_FRONT pending next)
        if(NOT next IN_LIST allowed)
            list(APPEND allowed ${next})
            list(APPEND pending ${uses_${next}})
        endif()
    endwhile()
    set(${result} ${allowed} PARENT_SCOPE)
endfunction()

# The headers of the tree by file name: header_<name> lists the paths of the headers so named.
foreach(folder IN LISTS library_folders)
    file(GLOB_RECURSE headers RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.hpp"
         "${SOURCE_DIR}/${folder}/*.inl")
    foreach(header IN LISTS headers)
        get_filename_component(name "${header}" NAME)
        list(APPEND "header_${name}" "${header}")
    endforeach()
endforeach()

set(offences "")
set(checked_count 0)
foreach(library IN LISTS checked_libraries)
    allowed_libraries(${library} allowed)
    file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${library}/*.h" "${SOURCE_DIR}/${library}/*.hpp"
         "${SOURCE_DIR}/${library}/*.cpp" "${SOURCE_DIR}/${library}/*.cc" "${SOURCE_DIR}/${library}/*.inl")
    foreach(file IN LISTS sources)
        math(EXPR checked_count "${checked_count} + 1")
        file(READ "${SOURCE_DIR}/${file}" text)
        # Comments become spaces of their own lines' count, so that line numbers stay right.
        string(REGEX MATCHALL "/\\*([^*]|\\*+[^*/])*\\*+/" block_comments "${text}")
        foreach(comment IN LISTS block_comments)
            string(REGEX REPLACE "[^\n]" " " blank "${comment}")
            string(REPLACE "${comment}" "${blank}" text "${text}")
        endforeach()
        string(REGEX REPLACE "//[^\n]*" "" text "${text}")

        string(REGEX MATCHALL "#[ \t]*include[ \t]*[<\"][^>\"\n]+[>\"]" directives "${text}")
        list(REMOVE_DUPLICATES directives)
        foreach(directive IN LISTS directives)
            string(REGEX REPLACE "^#[ \t]*include[ \t]*[<\"]([^>\"\n]+)[>\"]$" "\\1" included "${directive}")
            string(REGEX REPLACE "^((\\.\\.?)/)+" "" included "${included}")
            get_filename_component(name "${included}" NAME)
            string(LENGTH "/${included}" suffix_length)
            set(owners "")
            foreach(header IN LISTS "header_${name}")
                string(LENGTH "/${header}" header_length)
                math(EXPR start "${header_length} - ${suffix_length}")
                if(start GREATER_EQUAL 0)
                    string(SUBSTRING "/${header}" ${start} -1 suffix)
                    if(suffix STREQUAL "/${included}")
                        string(REGEX REPLACE "/.*" "" owner "${header}")
                        list(APPEND owners ${owner})
                    endif()
                endif()
            endforeach()
            if(NOT owners)
                continue()
            endif()
            set(permitted FALSE)
            foreach(owner IN LISTS owners)
                if(owner IN_LIST allowed)
                    set(permitted TRUE)
                endif()
            endforeach()
            if(NOT permitted)
                zp_line_of("${text}" "${directive}" line)
                list(GET owners 0 owner)
                string(APPEND offences "  ${file}:${line}: ${library} includes ${included} of ${owner}\n")
            endif()
        endforeach()
    endforeach()
endforeach()

zp_end_source_check("library includes" ${checked_count} "${checked_libraries}" "${offences}"
                    "headers of libraries not among the dependencies"
                    "include only their libraries' and their dependencies' headers")
