# Runs the content generator, the preset generator and the pack builder again and
# checks that they give byte for byte what the build made (the contact sheet of the
# UI images and every default preset included), and that the pack lies beside the
# program.

get_filename_component(program_dir "${PROGRAM}" DIRECTORY)
get_filename_component(pack_dir "${PACK}" DIRECTORY)
if(NOT EXISTS "${PACK}" OR NOT program_dir STREQUAL pack_dir)
    message(FATAL_ERROR "the resource pack ${PACK} is not beside the program ${PROGRAM}")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(expect_same built made)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${built}" "${made}" RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
        message(FATAL_ERROR "${made} differs from the build's ${built}")
    endif()
endfunction()

function(run_and_compare built made)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${ARGN} failed: ${result}")
    endif()
    expect_same("${built}" "${made}")
endfunction()

run_and_compare("${GENERATED_DIR}/EmbeddedData.cpp" "${WORK_DIR}/EmbeddedData.cpp"
                "${GENERATOR}" "${FONT}" "${WORK_DIR}/EmbeddedData.cpp")
expect_same("${GENERATED_DIR}/ui-images.png" "${WORK_DIR}/ui-images.png") # the contact sheet of the UI images
run_and_compare("${GENERATED_DIR}/preset-manifest.txt" "${WORK_DIR}/preset-manifest.txt"
                "${CMAKE_COMMAND}" -E env ASAN_OPTIONS=detect_leaks=0
                "${PRESET_GENERATOR}" "${SAMPLE}" "${WORK_DIR}")
file(GLOB presets RELATIVE "${WORK_DIR}/presets" "${WORK_DIR}/presets/*.pre")
list(LENGTH presets preset_count)
if(preset_count LESS 1)
    message(FATAL_ERROR "the preset generator made no presets")
endif()
foreach(preset IN LISTS presets)
    expect_same("${GENERATED_DIR}/presets/${preset}" "${WORK_DIR}/presets/${preset}")
endforeach()
run_and_compare("${PACK}" "${WORK_DIR}/Zarnello.bin"
                "${CMAKE_COMMAND}" -E env ASAN_OPTIONS=detect_leaks=0
                "${BUILDER}" "${MANIFEST}" "${GENERATED_DIR}" "${WORK_DIR}/Zarnello.bin"
                "${GENERATED_DIR}/preset-manifest.txt")
file(REMOVE_RECURSE "${WORK_DIR}")
