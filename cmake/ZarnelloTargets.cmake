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

# One static library per top folder: every .cpp in the folder and its subfolders
# (a subfolder is a concern, not a library), with every one of those folders on
# the include path so that includes stay bare.
#   zp_folder_library(<name> [DEPENDS <targets>...] [EXCLUDE <file names>...])
function(zp_folder_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    foreach(excluded IN LISTS ARG_EXCLUDE)
        list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
    endforeach()
    add_library(${name} STATIC ${sources})
    zp_unity_build(${name})
    zp_include_folder_tree(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE zp_options)
endfunction()

# Puts a folder and all its subfolders on a target's include path.
#   zp_include_folder_tree(<target> <PUBLIC|PRIVATE> <folder>)
function(zp_include_folder_tree target scope folder)
    file(GLOB_RECURSE headers LIST_DIRECTORIES false "${folder}/*.h")
    set(folders "${folder}")
    foreach(header IN LISTS headers)
        get_filename_component(header_folder "${header}" DIRECTORY)
        list(APPEND folders "${header_folder}")
    endforeach()
    list(REMOVE_DUPLICATES folders)
    target_include_directories(${target} ${scope} ${folders})
endfunction()

# Compiles a target's units in batches of eight, one compiler run per batch, when ZP_UNITY_BUILD
# is on (the default): each run then loads the precompiled headers and our shared headers once
# for eight units. Units keep their file-local names unique across their target, so the same
# sources also build one by one (-DZP_UNITY_BUILD=OFF).
#   zp_unity_build(<target>)
function(zp_unity_build target)
    if(ZP_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    endif()
endfunction()
