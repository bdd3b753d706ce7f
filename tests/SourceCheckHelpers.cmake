# What the checks of the sources (CheckEnginePurity.cmake, CheckLibraryIncludes.cmake) share.

# The line (from 1) of the first place where `found` occurs in `text`.
function(zp_line_of text found result)
    string(FIND "${text}" "${found}" position)
    string(SUBSTRING "${text}" 0 ${position} before)
    string(REGEX MATCHALL "\n" newlines "${before}")
    list(LENGTH newlines line)
    math(EXPR line "${line} + 1")
    set(${result} ${line} PARENT_SCOPE)
endfunction()

# Ends a check that read `checked_count` files under `folders`: an error when it read none, an
# error with the offences (one a line) and their count after `heading` when there are any, else
# the status line `passed` with the count of files in front of it.
function(zp_end_source_check name checked_count folders offences heading passed)
    if(checked_count EQUAL 0)
        message(FATAL_ERROR "${name}: no source files under ${folders} of ${SOURCE_DIR}")
    endif()
    if(offences)
        string(REGEX MATCHALL "\n" lines "${offences}")
        list(LENGTH lines count)
        message(FATAL_ERROR "${name}: ${heading} (${count}):\n${offences}")
    endif()
    message(STATUS "${name}: ${checked_count} files ${passed}")
endfunction()
