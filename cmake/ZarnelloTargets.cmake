# Shared settings for our own targets.

# Warnings and sanitizer flags for code we write (never for JUCE itself).
add_library(zp_options INTERFACE)
target_compile_options(zp_options INTERFACE -Wall -Wextra)
if(ZP_SANITIZE)
    target_compile_options(zp_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined)
    target_link_options(zp_options INTERFACE -fsanitize=address,undefined)
endif()
if(ZP_FUZZ)
    target_compile_options(zp_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                -fno-omit-frame-pointer)
    target_link_options(zp_options INTERFACE -fsanitize=address,undefined)
endif()

# One static library per source folder: every .cpp directly in the folder.
#   zp_folder_library(<name> [DEPENDS <targets>...] [EXCLUDE <file names>...])
function(zp_folder_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    foreach(excluded IN LISTS ARG_EXCLUDE)
        list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
    endforeach()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE zp_options)
endfunction()
