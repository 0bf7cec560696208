# One static library per source folder; every .cpp of the folder belongs to it,
# so adding a file needs no edit of the folder's CMakeLists.txt.
function(tesmoli_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    # A folder whose code has not arrived yet still offers its target.
    add_library(tesmoli_${name} INTERFACE)
    target_include_directories(tesmoli_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(tesmoli_${name} INTERFACE ${ARG_LINKS})
    return()
  endif()
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(tesmoli_${name} STATIC ${sources} ${headers})
  target_include_directories(tesmoli_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(tesmoli_${name} PRIVATE -Wall -Wextra)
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
