# Shared build rules for all targets of the project.

set(VESK_WARNINGS -Wall -Wextra -Wno-unused-parameter)

set(VESK_IS_CLANG OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(VESK_IS_CLANG ON)
endif()

# Relative relocations packed (DT_RELR): a position-independent program then
# carries a few kilobytes of them instead of a megabyte that every start
# reads in. GNU ld has the option from 2.38 on; lld 14, which links the test
# programs of clang builds, does not, so those go without.
if(NOT VESK_IS_CLANG)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" VESK_RELR)
  if(VESK_RELR)
    add_link_options(-Wl,-z,pack-relative-relocs)
  endif()
endif()

# libFuzzer needs clang; the fuzz targets are built only there.
set(VESK_FUZZ ${VESK_IS_CLANG})

# The fuzz targets see the code they test only when the libraries carry
# libFuzzer's coverage counters. The sanitizer build is where the fuzz
# targets link, so its libraries are compiled once, with the counters; the
# other programs of that build get the sanitizer runtime's empty hooks.
# No second set of objects is built, and other builds stay as they are.
set(VESK_FUZZ_COVERAGE OFF)
if(VESK_FUZZ AND VESK_SANITIZE)
  set(VESK_FUZZ_COVERAGE ON)
endif()

if(VESK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  if(VESK_IS_CLANG)
    # Line tables are all a sanitizer report needs; full debug information
    # makes compiling and linking the test build much slower.
    add_compile_options(-gline-tables-only)
  endif()
endif()

# vesk_add_library(<name> [UI] [DIR dir] [QT comps...] [DEPS targets...])
# Every .cpp below the folder (DIR, else the current source folder) becomes
# part of the library; with UI only the ui/ subfolder, otherwise everything
# but ui/. DEPS are the libraries the code uses directly, and only they and
# what they depend on are visible to it (cmake/Layering.cmake).
function(vesk_add_library name)
  include(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Layering.cmake)
  cmake_parse_arguments(ARG "UI" "DIR" "QT;DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  get_filename_component(ARG_DIR ${ARG_DIR} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
  if(ARG_UI)
    list(FILTER srcs INCLUDE REGEX "/ui/")
  else()
    list(FILTER srcs EXCLUDE REGEX "/ui/")
  endif()
  set(qtlibs)
  foreach(c IN LISTS ARG_QT)
    list(APPEND qtlibs Qt6::${c})
  endforeach()
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    # A subsystem folder that has headers only so far.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${qtlibs} ${ARG_DEPS})
    vesk_layer_library(${name} ${ARG_DIR} "${ARG_UI}" DEPS ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  set_property(GLOBAL APPEND PROPERTY VESK_LIBRARIES ${name})
  target_compile_options(${name} PRIVATE ${VESK_WARNINGS})
  if(VESK_FUZZ_COVERAGE)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  target_link_libraries(${name} PUBLIC ${qtlibs} ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  vesk_layer_library(${name} ${ARG_DIR} "${ARG_UI}" DEPS ${ARG_DEPS})
endfunction()

# intercept_tls_get_addr=0: the leak check's tracer otherwise reads stale
# dynamic-TLS records of unloaded plugins (the print plugins) and crashes
# at exit, depending on how the program is laid out.
set(VESK_TEST_ENV
  "QT_QPA_PLATFORM=offscreen"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0"
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "VESK_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
  "VESK_SOURCE_DIR=${PROJECT_SOURCE_DIR}")

# The libraries a test, fuzz or benchmark program of a subsystem links by
# default: the subsystem, its ui target and the test support library, where
# they exist.
function(vesk_default_libs sub out)
  set(libs)
  foreach(t ${sub} ${sub}_ui)
    if(TARGET ${t})
      list(APPEND libs ${t})
    endif()
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# vesk_add_tests(<subsystem> [DIR dir] LIBS targets... [EXTRA_SOURCES files...])
# One test program, <subsystem>_tests, holds every *_test.cpp of the folder.
# CTest runs it once per file, as <subsystem>_<area> with --test_file (see
# tests/support/test_main.cpp): each file still runs in a process of its own,
# the files run side by side under `ctest -j`, and a failure names its file,
# while the build links one sanitizer program per subsystem, not per file.
# A file's tests may leave program-wide state behind (the handler, the
# language table, the settings), so the files of a program are not meant to
# run in one process.
function(vesk_add_tests sub)
  cmake_parse_arguments(ARG "" "DIR" "LIBS;EXTRA_SOURCES" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${ARG_DIR}/*_test.cpp)
  if(NOT tests)
    return()
  endif()
  set(exe ${sub}_tests)
  add_executable(${exe} ${tests} ${ARG_EXTRA_SOURCES})
  target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${exe} PRIVATE ${VESK_WARNINGS})
  target_compile_definitions(${exe} PRIVATE
    VESK_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    VESK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  target_link_libraries(${exe} PRIVATE ${ARG_LIBS} vesk_testmain GTest::gtest GTest::gmock)
  set_target_properties(${exe} PROPERTIES AUTOMOC ON)
  set_property(GLOBAL APPEND PROPERTY VESK_TEST_PROGRAMS ${exe})
  foreach(t IN LISTS tests)
    get_filename_component(file ${t} NAME)
    get_filename_component(base ${t} NAME_WE)
    string(REGEX REPLACE "_test$" "" area ${base})
    add_test(NAME ${sub}_${area} COMMAND ${exe} --test_file=${file})
    set_tests_properties(${sub}_${area} PROPERTIES ENVIRONMENT "${VESK_TEST_ENV}" LABELS ${sub} TIMEOUT 600)
  endforeach()
endfunction()

# vesk_add_fuzzer(<name> SOURCE file LIBS targets... [SECONDS n])
# A libFuzzer target, run briefly by CTest over its seed corpus in
# fuzz/corpus/<name> when that folder exists: a smoke run that keeps the
# target working; long runs are started by hand.
function(vesk_add_fuzzer name)
  cmake_parse_arguments(ARG "" "SOURCE;SECONDS" "LIBS" ${ARGN})
  if(NOT VESK_FUZZ)
    return()
  endif()
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 1)
  endif()
  set(exe fuzz_${name})
  add_executable(${exe} ${ARG_SOURCE})
  target_compile_options(${exe} PRIVATE ${VESK_WARNINGS} -fsanitize=fuzzer)
  target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${exe} PRIVATE ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY VESK_FUZZ_PROGRAMS ${exe})
  set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/corpus_${name})
  set(args -max_total_time=${ARG_SECONDS} -rss_limit_mb=2048 -timeout=10 -print_final_stats=0)
  if(EXISTS ${corpus})
    add_test(NAME ${exe} COMMAND sh -c "mkdir -p '${work}' && exec '$<TARGET_FILE:${exe}>' $* '${work}' '${corpus}'" -- ${args})
  else()
    add_test(NAME ${exe} COMMAND sh -c "mkdir -p '${work}' && exec '$<TARGET_FILE:${exe}>' $* '${work}'" -- ${args})
  endif()
  set_tests_properties(${exe} PROPERTIES ENVIRONMENT "${VESK_TEST_ENV}" LABELS fuzz TIMEOUT 120)
endfunction()

# vesk_add_benchmark(<name> SOURCE file LIBS targets...)
# A Google Benchmark program; CTest runs it once briefly so that it keeps working.
function(vesk_add_benchmark name)
  cmake_parse_arguments(ARG "" "SOURCE" "LIBS" ${ARGN})
  set(exe bench_${name})
  add_executable(${exe} ${ARG_SOURCE})
  target_compile_options(${exe} PRIVATE ${VESK_WARNINGS})
  target_compile_definitions(${exe} PRIVATE VESK_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  target_link_libraries(${exe} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  set_property(GLOBAL APPEND PROPERTY VESK_BENCH_PROGRAMS ${exe})
  if(VESK_TESTS)
    add_test(NAME ${exe}_smoke COMMAND ${exe} --benchmark_min_time=0.001 --benchmark_repetitions=1)
    set_tests_properties(${exe}_smoke PROPERTIES ENVIRONMENT "${VESK_TEST_ENV};VESK_BENCH_SMOKE=1" LABELS bench TIMEOUT 300)
  endif()
endfunction()
