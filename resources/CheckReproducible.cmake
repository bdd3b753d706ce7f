# Runs the content generator and the pack builder again and checks that they give
# byte for byte what the build made, and that the pack lies beside the program.

get_filename_component(program_dir "${PROGRAM}" DIRECTORY)
get_filename_component(pack_dir "${PACK}" DIRECTORY)
if(NOT EXISTS "${PACK}" OR NOT program_dir STREQUAL pack_dir)
    message(FATAL_ERROR "the resource pack ${PACK} is not beside the program ${PROGRAM}")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(run_and_compare built made)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${ARGN} failed: ${result}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${built}" "${made}" RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
        message(FATAL_ERROR "${made} differs from the build's ${built}")
    endif()
endfunction()

run_and_compare("${GENERATED_DIR}/EmbeddedData.cpp" "${WORK_DIR}/EmbeddedData.cpp"
                "${GENERATOR}" "${FONT}" "${WORK_DIR}/EmbeddedData.cpp")
run_and_compare("${PACK}" "${WORK_DIR}/Zarnello.bin"
                "${CMAKE_COMMAND}" -E env ASAN_OPTIONS=detect_leaks=0
                "${BUILDER}" "${MANIFEST}" "${GENERATED_DIR}" "${WORK_DIR}/Zarnello.bin")
file(REMOVE_RECURSE "${WORK_DIR}")
