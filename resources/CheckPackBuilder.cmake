# Runs the pack builder on small manifests: a good one must give a pack that
# lists its items in manifest order, bad ones must fail without writing a pack.

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/a.png" "first")
file(WRITE "${WORK_DIR}/b.png" "second")

function(build_pack manifest_text expected_result)
    file(WRITE "${WORK_DIR}/manifest.txt" "${manifest_text}")
    file(REMOVE "${WORK_DIR}/out.bin")
    execute_process(COMMAND "${BUILDER}" "${WORK_DIR}/manifest.txt" "${WORK_DIR}" "${WORK_DIR}/out.bin"
                    RESULT_VARIABLE result ERROR_QUIET)
    if(expected_result EQUAL 0 AND NOT result EQUAL 0)
        message(FATAL_ERROR "the builder refused a good manifest:\n${manifest_text}")
    endif()
    if(NOT expected_result EQUAL 0 AND (result EQUAL 0 OR EXISTS "${WORK_DIR}/out.bin"))
        message(FATAL_ERROR "the builder accepted a bad manifest:\n${manifest_text}")
    endif()
endfunction()

build_pack("# comment\n\nShapes | z.png | b.png\nShapes | a.png | a.png\n" 0)
file(READ "${WORK_DIR}/out.bin" pack HEX)
string(HEX "z.png" first_name)
string(HEX "a.png" second_name)
string(FIND "${pack}" "${first_name}" first_at)
string(FIND "${pack}" "${second_name}" second_at)
if(first_at LESS 0 OR second_at LESS first_at)
    message(FATAL_ERROR "the pack does not list its items in manifest order")
endif()

build_pack("Shapes | a.png\n" 1)
build_pack("Shapes | ../a.png | a.png\n" 1)
build_pack("Shapes | /abs.png | a.png\n" 1)
build_pack("Shapes | a.png | a.png\nShapes | a.png | b.png\n" 1)
build_pack("Shapes | c.png | missing.png\n" 1)
file(REMOVE_RECURSE "${WORK_DIR}")
