# cmake -DFUZZER=<exe> -DCORPUS=<dir> -DWORK=<dir> -P run_fuzz.cmake
# Fuzzes a copy of the committed corpus, so that the run never writes into the sources.
foreach(var FUZZER CORPUS WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "run_fuzz.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus")
file(GLOB seeds "${CORPUS}/*")
if(seeds)
    file(COPY ${seeds} DESTINATION "${WORK}/corpus")
endif()

execute_process(
    COMMAND "${FUZZER}" -max_total_time=45 -timeout=10 -rss_limit_mb=2048 -max_len=200000
            "-artifact_prefix=${WORK}/" "${WORK}/corpus"
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)

# The fuzzer's log can be long: its last lines carry the totals or the failure. Plain string
# search, as the log's brackets and semicolons would upset a CMake list.
string(STRIP "${output}" output)
set(head "${output}")
set(start 0)
foreach(i RANGE 1 25)
    string(FIND "${head}" "\n" pos REVERSE)
    if(pos EQUAL -1)
        set(start 0)
        break()
    endif()
    string(SUBSTRING "${head}" 0 ${pos} head)
    math(EXPR start "${pos} + 1")
endforeach()
string(SUBSTRING "${output}" ${start} -1 tail)
message("${tail}")

if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FUZZER} failed (${result}); artifacts in ${WORK}")
endif()
