# The browser build (emcmake cmake ...): the same models, function library, forms core and
# form1 sources as wasm. Included by the top CMakeLists after its desktop functions, whose
# test and program helpers it replaces: a test that needs Qt or a screen is left out, the
# others run under node, and each program links the web backend.

# em++ ignores exceptions unless told, on compile and link alike: End and the error box
# rely on them. JavaScript exceptions: -fwasm-exceptions and ASYNCIFY crash binaryen.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
set(RT_BENCHMARKS OFF CACHE BOOL "" FORCE)

# GoogleTest from Debian's sources (libgtest-dev), built for wasm.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# node runs the generated loader; Debian's emscripten finds acorn in /usr/share/nodejs.
find_program(RT_NODE NAMES node nodejs REQUIRED)
set(RT_NODE_RUN ${RT_NODE} --no-experimental-fetch)

# A test links Qt (a window, a real X server): not in the browser build. Its target stays,
# out of the default build, so that what a program's CMakeLists says of it still holds.
function(rt_web_needs_qt out)
    set(${out} OFF PARENT_SCOPE)
    foreach(lib IN LISTS ARGN)
        if(lib MATCHES "^(rt_qt|rt_xvfb|Qt6::.*)$")
            set(${out} ON PARENT_SCOPE)
        endif()
    endforeach()
endfunction()

# rt_add_test(NAME SOURCES... LIBS...): one GoogleTest executable as wasm, run by node as
# one CTest test (its cases are listed in its output).
function(rt_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    rt_web_needs_qt(qt ${ARG_LIBS})
    if(qt)
        add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    target_link_options(${name} PRIVATE -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
    add_test(NAME ${name} COMMAND ${RT_NODE_RUN} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "NODE_PATH=/usr/share/nodejs")
endfunction()

# A test that starts a program's real binary in an X server: none in the browser.
function(rt_add_xvfb_test name)
    cmake_parse_arguments(ARG "" "PROGRAM" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
endfunction()
