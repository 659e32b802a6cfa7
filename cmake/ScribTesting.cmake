find_package(GTest REQUIRED)

# scrib_add_gtest(NAME SOURCES... LIBS...) : one GoogleTest executable, registered case by case.
# SERIAL: its cases run alone (they start browsers and servers, which slow to a crawl beside
# other tests on a small machine).
function(scrib_add_gtest name)
  cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main scrib_warnings scrib_options)
  include(GoogleTest)
  if(ARG_SERIAL)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit RUN_SERIAL TRUE)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
  endif()
endfunction()

# scrib_add_qtest_executable(NAME SOURCES... LIBS...) : a QtTest executable, moc run over its
# sources (the test classes are QObjects), registered by the caller.
function(scrib_add_qtest_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test scrib_warnings scrib_options)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
endfunction()

# scrib_add_qtest(NAME SOURCES... LIBS...) : one QtTest executable on the offscreen platform.
function(scrib_add_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  scrib_add_qtest_executable(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS gui
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SCRIB_CONFIG_DIR=${CMAKE_CURRENT_BINARY_DIR}/${name}-config")
endfunction()

# scrib_add_fuzz(NAME SOURCES... LIBS... SEEDER target) : a libFuzzer target with ctest cases that
# (1) let SEEDER write the seed corpus, (2) replay it, (3) fuzz for SCRIB_FUZZ_SECONDS (default 60).
# The seeder is a plain program taking the corpus directory, so seeds come from the writer, not
# from checked-in binaries.
set(SCRIB_FUZZ_SECONDS 60 CACHE STRING "Seconds each fuzz target runs in the smoke test")
# Belt and braces beside -fno-sanitize-recover: a library built without it still halts.
set(SCRIB_FUZZ_UBSAN_OPTIONS UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1)
function(scrib_add_fuzz name)
  cmake_parse_arguments(ARG "" "SEEDER" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} scrib_warnings scrib_options)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}-work)
  add_test(NAME ${name}_seeds COMMAND $<TARGET_FILE:${ARG_SEEDER}> ${corpus})
  add_test(NAME ${name}_replay COMMAND ${CMAKE_COMMAND} -E env ${SCRIB_FUZZ_UBSAN_OPTIONS}
            $<TARGET_FILE:${name}> -runs=0 ${corpus})
  add_test(NAME ${name}_smoke
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
            ${SCRIB_FUZZ_UBSAN_OPTIONS}
            $<TARGET_FILE:${name}> -max_total_time=${SCRIB_FUZZ_SECONDS} -rss_limit_mb=2048
            -malloc_limit_mb=1024 -timeout=10 -print_final_stats=1 ${work} ${corpus})
  set_tests_properties(${name}_seeds PROPERTIES FIXTURES_SETUP ${name}_corpus LABELS fuzz)
  set_tests_properties(${name}_replay ${name}_smoke PROPERTIES
    FIXTURES_REQUIRED ${name}_corpus LABELS fuzz TIMEOUT 900)
  file(MAKE_DIRECTORY ${work})
endfunction()
