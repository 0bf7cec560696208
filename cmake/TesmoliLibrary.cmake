# One static library per source folder; every .cpp of the folder belongs to it,
# so adding a file needs no edit of the folder's CMakeLists.txt.
function(tesmoli_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(tesmoli_${name} STATIC ${sources} ${headers})
  target_include_directories(tesmoli_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(tesmoli_${name} PUBLIC ${ARG_LINKS})
endfunction()

# One GoogleTest executable per test folder; each test case is a CTest test.
# LOCK names a shared resource (a server's tables) whose tests must not overlap.
function(tesmoli_test_folder name)
  cmake_parse_arguments(ARG "" "LOCK" "LINKS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(test_${name} PRIVATE ${ARG_LINKS} tesmoli_testsupport GTest::gtest GTest::gmock)
  target_compile_definitions(test_${name} PRIVATE
    TESMOLI_BUILT_DB="${TESMOLI_STAGE}/Data/tesmoli.db"
    TESMOLI_BUILD_DB="${CMAKE_BINARY_DIR}/data/tesmoli.db"
    TESMOLI_STAGE_DIR="${TESMOLI_STAGE}"
    TESMOLI_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${name};${ARG_LABELS}"
               RESOURCE_LOCK "${ARG_LOCK}")
endfunction()

# A fuzz target as a CTest test. With clang it is a libFuzzer program that runs RUNS inputs
# grown from the seed CORPUS (what it finds goes to a folder in the build tree, never into
# the sources); otherwise the same entry point runs over every seed and a fixed set of
# mutations of it.
function(tesmoli_fuzz_target name)
  cmake_parse_arguments(ARG "" "CORPUS;RUNS" "SOURCES;LINKS;LABELS" ${ARGN})
  if(NOT ARG_RUNS)
    set(ARG_RUNS 20000)
  endif()
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    set(found ${CMAKE_CURRENT_BINARY_DIR}/${name}-found)
    file(MAKE_DIRECTORY ${found})
    set(args -runs=${ARG_RUNS} ${found} ${ARG_CORPUS})
  else()
    add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/fuzz_corpus_runner.cpp)
    set(args ${ARG_CORPUS})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  add_test(NAME ${name} COMMAND ${name} ${args})
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS};fuzz" TIMEOUT 240
                                          ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
