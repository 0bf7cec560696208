# The Qt and standard headers nearly every file includes are compiled once per build
# into a precompiled header instead of once per file. GCC accepts a precompiled header
# only in a compilation whose flags and macros match those it was made with (and says
# so with -Winvalid-pch, an error under -Werror), so there are two: one for the
# program's libraries, the tools and the benchmarks, and one that adds the test
# framework for the test programs, whose macros differ. Each is made once, by a target
# of its own, and every other target reuses it.
#
# Only headers that read no target-specific macro belong here: QtTest reads the
# QT_TESTCASE_* macros Qt sets per target, so it stays out. A header a file needs is
# still included by that file; the precompiled one only makes it quicker.
#
# clang-tidy reads this build's compile commands for src/ and cannot load a GCC
# precompiled header, so the program's own libraries in src/ go without one unless
# TESMOLI_PCH_PROGRAM is on (the sanitizer build, which no tool reads, turns it on).
# A target that must go without sets DISABLE_PRECOMPILE_HEADERS.
option(TESMOLI_PCH "Precompile the common Qt and standard headers (GCC)" ON)
option(TESMOLI_PCH_PROGRAM "Precompile them for the program's libraries in src/ too" OFF)

set(TESMOLI_PCH_HEADERS
  <algorithm> <array> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <map>
  <memory> <optional> <stdexcept> <string> <utility> <vector>
  <QAction> <QApplication> <QByteArray> <QCheckBox> <QColor> <QComboBox> <QCoreApplication>
  <QDateTime> <QDialog> <QDir> <QElapsedTimer> <QFile> <QFileInfo> <QGridLayout> <QGroupBox>
  <QHBoxLayout> <QHash> <QLabel> <QLineEdit> <QList> <QListWidget> <QMenu> <QMessageBox> <QObject>
  <QPainter> <QPointer> <QProcess> <QPushButton> <QRegularExpression> <QSet> <QSettings> <QString>
  <QStringList> <QTemporaryDir> <QTimer> <QVBoxLayout> <QWidget>)
set(TESMOLI_TEST_PCH_HEADERS ${TESMOLI_PCH_HEADERS} <gtest/gtest.h>)

# A target that holds one precompiled header for the others to reuse. GCC refuses it
# in a file compiled without every macro it was made with, so it is made with only
# the macros all its users share (those of Qt Core, and of the test framework for the
# test header); the other modules lend their include folders alone.
function(tesmoli_pch_owner name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LINKS;INCLUDES_OF" ${ARGN})
  set(source ${CMAKE_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Compiles ${name}'s precompiled header.\n")
  add_library(${name} OBJECT ${source})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  foreach(module ${ARG_INCLUDES_OF})
    target_include_directories(${name} SYSTEM PRIVATE $<TARGET_PROPERTY:${module},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

if(TESMOLI_PCH AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  message(STATUS "Precompiled headers are set up for GCC only; building without them")
  set(TESMOLI_PCH OFF)
endif()
if(TESMOLI_PCH)
  tesmoli_pch_owner(tesmoli_pch HEADERS ${TESMOLI_PCH_HEADERS} LINKS Qt6::Core INCLUDES_OF Qt6::Widgets)
  tesmoli_pch_owner(tesmoli_test_pch HEADERS ${TESMOLI_TEST_PCH_HEADERS} LINKS Qt6::Core GTest::gtest
                    INCLUDES_OF Qt6::Widgets)
endif()

function(tesmoli_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    tesmoli_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Gives every C++ target of the tree one of the two headers: the test one where the
# target links the test framework itself. Called once, after all targets exist, so a
# new target needs nothing of its own.
function(tesmoli_use_precompiled_headers)
  if(NOT TESMOLI_PCH)
    return()
  endif()
  set(program_dir ${CMAKE_SOURCE_DIR}/src)
  tesmoli_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target ${targets})
    if(target STREQUAL "tesmoli_pch" OR target STREQUAL "tesmoli_test_pch")
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    cmake_path(IS_PREFIX program_dir "${dir}" in_program)
    if(in_program AND NOT TESMOLI_PCH_PROGRAM)
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    if(links MATCHES "(^|;)(GTest::|tesmoli_testsupport)")
      target_precompile_headers(${target} REUSE_FROM tesmoli_test_pch)
    else()
      target_precompile_headers(${target} REUSE_FROM tesmoli_pch)
    endif()
  endforeach()
endfunction()
