# Build conventions every target shares: ccache, the shared precompiled headers and the warning
# flags. See the Build section of docs/ARCHITECTURE.md.

# ccache, when present. The same cache serves builds of this project in other folders of the
# machine (base folder, no folder in the hash). The sloppiness lets it cache compiles that use a
# precompiled header: the header is rebuilt by every clean build, so its time stamps are always new.
# Sharing the cache across folders has ccache give the compiler relative paths, which end up in
# the debug information (and so in the build ID and debug link of a stripped program):
# VT_CCACHE_SHARED=OFF, which the Debian package takes (debian/rules), passes the compile through
# as it stands, so a program is the same bytes with ccache or without; the cache then serves
# rebuilds in the same folder only.
find_program(CCACHE_PROGRAM ccache)
option(VT_CCACHE "Compile through ccache when it is installed" ON)
option(VT_CCACHE_SHARED "Share ccache's cache with builds in other folders (relative paths)" ON)
# A ccache that is disabled where CMake runs (CCACHE_DISABLE in the environment, or disable = true
# in its configuration) would only pass every compile through, and the precompiled headers would
# stay off for nothing: such a build is taken as one without ccache.
set(vt_ccache OFF)
if(CCACHE_PROGRAM AND VT_CCACHE)
  execute_process(COMMAND ${CCACHE_PROGRAM} --get-config disable
                  OUTPUT_VARIABLE vt_ccache_disabled OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(vt_ccache_disabled STREQUAL "true")
    message(STATUS "ccache is disabled here: compiling without it")
  else()
    set(vt_ccache ON)
  endif()
endif()
if(vt_ccache AND VT_CCACHE_SHARED)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CCACHE_PROGRAM})
elseif(vt_ccache)
  # No base folder whatever the user's configuration says; the folder hashed.
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR= CCACHE_HASHDIR=1 ${CCACHE_PROGRAM})
  message(STATUS "ccache passes each compile through as it stands (VT_CCACHE_SHARED=OFF)")
endif()

# Precompiled headers: one per kind of target, compiled once and reused (REUSE_FROM) by every
# target of that kind:
#   vt_pch_qt   - the standard headers and the Qt headers the windows use, for the window
#                 libraries, the program and the benchmarks;
#   vt_pch_test - that plus GoogleTest, for the test programs (made in tests/).
# The domain libraries and vtdb have none: three quarters of their compile is optimising
# (-ftime-report), a precompiled <string> saves about 0.4 s of a 4 s compile, and GCC 12 then
# reports false -Warray-bounds warnings from inside <string> (it does not treat the precompiled
# system headers as system headers). ccache serves them better.
# Only system headers go in: a project header in a precompiled header would rebuild every target
# whenever it changed. GCC refuses a precompiled header when -fPIC differs or a definition its
# headers test differs in the reusing compile (a definition that it was made with is missing, or
# one they test with #ifdef is added: <QTest> tests QT_NETWORK_LIB, so it stays out). So each
# holder links the fewest libraries all its reusers link, and only headers that test no module
# definitions go in; -Winvalid-pch (which CMake adds) warns when a reuser parts from its holder.
#
# With ccache they are off by default: a clean build from a warm cache took 49 CPU-seconds
# without them against 196 with them (ccache reads each ~220 MB precompiled header for every
# compile that uses it), and from a cold cache about the same either way (691 against 667).
# Without ccache they are on: with them, larger test batches and the benchmarks on vt_pch_qt, a
# clean build took about 30% less CPU time (same machine and load).
if(vt_ccache)
  set(vt_pch_default OFF)
else()
  set(vt_pch_default ON)
endif()
option(VT_PCH "Use the shared precompiled headers" ${vt_pch_default})
# A program compiled through a precompiled header differs in its bytes from one compiled without
# (the same code, not the same bytes), so the default makes a build's bytes depend on whether
# ccache is installed. The Debian package is built with VT_PCH off and VT_CCACHE_SHARED off
# (debian/rules), so it is the same bytes with or without ccache: package builds without ccache,
# through it and from its cache gave the same .deb and -dbgsym byte for byte.

set(VT_PCH_QT_HEADERS
  <algorithm> <array> <cstdint> <filesystem> <functional> <map> <memory> <optional> <stdexcept>
  <string> <string_view> <utility> <vector>
  <QAction> <QApplication> <QCheckBox> <QCloseEvent> <QComboBox> <QDialog> <QGridLayout>
  <QGroupBox> <QHBoxLayout> <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QMainWindow> <QMenu>
  <QMenuBar> <QPlainTextEdit> <QPointer> <QPushButton> <QString> <QStringList> <QTimer> <QVariant>
  <QVBoxLayout> <QWidget>)
set(VT_PCH_TEST_HEADERS ${VT_PCH_QT_HEADERS} <gtest/gtest.h>)

# Optimisation. Most of a rules library's compile is optimising (-ftime-report), and only the
# month's own hot code needs the build type's full level (-O2 in RelWithDebInfo, -O3 in Release):
# the monthly turn (vt_turn), the database layer (core/db), the fleets' impulses and movement and
# the damage rules. The month spends most of its time in SQLite, so the rest of the rules code
# (run from windows, or once a month over a few rows) is compiled at -O1, which took a third less
# time than -O2 for a library batch (a quarter less for all the rules libraries); window code at
# -Og (a sixth less than -O1 for a batch), as its figures come from the rules libraries. A profile
# of the month puts under 3% of it in the project's own code. Benchmarks, tools and the program's
# own main stay as they are. This is the working build's (RelWithDebInfo) alone: Release (the
# benchmarks' build) compiles everything at -O3. The Debian package takes CMake's -O3 out of
# Release (debian/rules), so there the hot code alone is at -O3 and the rest at dpkg-buildflags'
# -O2.
set(VT_COLD_OPTIONS $<$<CONFIG:RelWithDebInfo>:-O1>)
set(VT_WINDOW_OPTIONS $<$<CONFIG:RelWithDebInfo>:-Og>)
# The levels of the cold rules code and of the window code in Release, where they are set (the
# Debian package sets them, debian/rules); unset, they take the build's own level.
set(VT_RELEASE_COLD_LEVEL "" CACHE STRING "Optimisation of the cold rules code in Release (e.g. -O1; empty: the build's)")
set(VT_RELEASE_WINDOW_LEVEL "" CACHE STRING "Optimisation of the window code in Release (e.g. -O1; empty: the build's)")
if(VT_RELEASE_COLD_LEVEL)
  list(APPEND VT_COLD_OPTIONS $<$<CONFIG:Release>:${VT_RELEASE_COLD_LEVEL}>)
endif()
if(VT_RELEASE_WINDOW_LEVEL)
  list(APPEND VT_WINDOW_OPTIONS $<$<CONFIG:Release>:${VT_RELEASE_WINDOW_LEVEL}>)
endif()
# Off, the hot code takes the build's own level like the rest (debian/rules, for DEB_BUILD_OPTIONS=noopt).
option(VT_HOT_O3 "Compile the month's hot code at -O3 in Release" ON)
set(VT_HOT_OPTIONS "$<$<CONFIG:RelWithDebInfo>:-O2>;$<$<AND:$<CONFIG:Release>,$<BOOL:${VT_HOT_O3}>>:-O3>")
function(vt_cold target)
  target_compile_options(${target} PRIVATE ${VT_COLD_OPTIONS})
endfunction()
function(vt_windows_optimisation target)
  target_compile_options(${target} PRIVATE ${VT_WINDOW_OPTIONS})
endfunction()
# Hot sources of a cold target: compiled as an object library of their own at the hot level, in
# unity batches of their own, whose objects go into the target's archive. Options of their own
# on the sources would leave each out of the unity batches (CMake does so): the 13 of core/db then
# compiled one by one, each parsing the same headers again. The object library compiles with the
# target's include folders and definitions; the caller links it to the target's dependencies.
function(vt_hot_objects target hot)
  add_library(${hot} OBJECT ${ARGN})
  target_include_directories(${hot} PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${hot} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
  target_compile_options(${hot} PRIVATE ${VT_HOT_OPTIONS})
  vt_unity(${hot} BATCH ${VT_UNITY_RULES_BATCH})
  vt_autogen_as_needed(${hot})
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:${hot}>)
endfunction()

# Test code is half of what the build compiles, and its speed hardly counts (the database work
# runs in the optimised libraries): -Og compiles a test file in about 60% of the -O2 time.
set(VT_TEST_COMPILE_OPTIONS -Og)

# GCC collects its own garbage whenever its heap has grown by a third since the last collection,
# which took 7% of a rules batch's compile and 12% of a test batch's. A collection changes nothing
# of what is compiled, only when memory is given back: with a heap of 4 GB before the first, a
# compile of ours never collects; a test batch grew from 1.1 GB to 1.4 GB, and a clean build's
# largest process from 1.1 GB to 1.7 GB.
# VT_COMPILER_COLLECTS=ON gives GCC's own thresholds back (a machine short of memory).
option(VT_COMPILER_COLLECTS "Let GCC collect its garbage at its own thresholds" OFF)
if(NOT VT_COMPILER_COLLECTS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options("SHELL:--param ggc-min-expand=1000" "SHELL:--param ggc-min-heapsize=4194304")
  # A compile that keeps its garbage may hold 1.7 GB: no more run at once than the memory free at
  # configure time holds, so a build with a job for every core does not run a small machine out.
  if(CMAKE_GENERATOR MATCHES "Ninja")
    cmake_host_system_information(RESULT vt_free_mb QUERY AVAILABLE_PHYSICAL_MEMORY)
    math(EXPR vt_compile_jobs "${vt_free_mb} / 1800")
    if(vt_compile_jobs LESS 1)
      set(vt_compile_jobs 1)
    endif()
    set_property(GLOBAL APPEND PROPERTY JOB_POOLS vt_compile=${vt_compile_jobs})
    set(CMAKE_JOB_POOL_COMPILE vt_compile)
  endif()
endif()

# No warning under -Wall -Wextra (set in the top CMakeLists.txt), and CI keeps it so: with
# CI=true (CI sets it) or VT_WERROR=ON a warning fails the build.
option(VT_WERROR "Treat warnings as errors" OFF)
if(VT_WERROR OR "$ENV{CI}" STREQUAL "true")
  add_compile_options(-Werror)
endif()
# GCC 12 at -O3 warns falsely of overlapping copies (-Wrestrict) inside libstdc++'s inline
# std::string code (operator+, insert, assign of a literal: _M_replace), wherever a text is put
# before a string whose length it cannot see, in 20 and more statements of a dozen files (GCC bug
# 105651, fixed in GCC 13). Silencing each statement works, but every new "S" + std::to_string(..)
# would need it again. So it is off there alone: GCC 12, the -O3 build (Release); the working
# build (-O2), which compiles the same code, keeps the warning for all of it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<CONFIG:Release>:-Wno-restrict>)
endif()

# The default build's debug information is line tables only (-g1): enough for backtraces,
# profiles and stepping by line, and it cut the CPU time of a clean build by a fifth (full -g
# makes the compiler describe every variable of every inlined Qt and standard template).
# VT_FULL_DEBUG_INFO=ON gives the full -g back for a debugging session.
option(VT_FULL_DEBUG_INFO "Full debug information (-g) in RelWithDebInfo builds" OFF)
if(NOT VT_FULL_DEBUG_INFO)
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
endif()
# The test code needs none (its speed and its stepping hardly count): a failed assertion names
# its file and line itself, and the libraries under test keep their line tables. Without it a
# test batch compiled in 5-10% less time. VT_TEST_DEBUG_INFO=ON (scripts/sanitize sets it, so
# its reports name the test's lines) or VT_FULL_DEBUG_INFO=ON gives the test code the build's own.
option(VT_TEST_DEBUG_INFO "Debug information in the test code of RelWithDebInfo builds" OFF)
if(NOT VT_TEST_DEBUG_INFO AND NOT VT_FULL_DEBUG_INFO)
  list(APPEND VT_TEST_COMPILE_OPTIONS $<$<CONFIG:RelWithDebInfo>:-g0>)
endif()

# The window libraries' code has none either in the working build: a window batch compiled in
# 8-18% less time without its line tables, and a backtrace through a window still names its
# functions (the programs are not stripped). The Debian package (Release) keeps its line tables.
# VT_WINDOW_DEBUG_INFO=ON (scripts/sanitize sets it) or VT_FULL_DEBUG_INFO=ON gives them back.
option(VT_WINDOW_DEBUG_INFO "Debug information in the window code of RelWithDebInfo builds" OFF)
if(NOT VT_WINDOW_DEBUG_INFO AND NOT VT_FULL_DEBUG_INFO)
  list(APPEND VT_WINDOW_OPTIONS $<$<CONFIG:RelWithDebInfo>:-g0>)
endif()

# A faster linker when installed (scripts/setup installs mold): mold, else lld, else the
# system's. The test programs link the whole program's libraries each; GNU ld spent seconds on
# every one of them. VT_LINKER=default keeps the system's, and a -fuse-ld in the flags wins.
set(VT_LINKER auto CACHE STRING "Linker: auto (mold, else lld), mold, lld or default")
if(NOT VT_LINKER STREQUAL "default" AND NOT CMAKE_EXE_LINKER_FLAGS MATCHES "-fuse-ld")
  find_program(VT_MOLD mold)
  find_program(VT_LLD ld.lld)
  if(VT_MOLD AND VT_LINKER MATCHES "^(auto|mold)$")
    add_link_options(-fuse-ld=mold)
  elseif(VT_LLD AND VT_LINKER MATCHES "^(auto|lld)$")
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Unity builds: each library and test program compiles its sources in batches, one translation
# unit per batch, so the Qt, GoogleTest and standard headers are parsed once per batch rather than
# once per file (most of a file's compile time). vt_domain and vt_tests apply it, so a new domain
# gets it too. A larger batch saves more on a clean build, a smaller one recompiles less when one
# file changes (its whole batch compiles again). File-local names must therefore differ between
# the files of one target (an anonymous namespace is per batch, not per file).
option(VT_UNITY "Compile each library and test program in batches of sources" ON)
set(VT_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
# A rules library compiles without a precompiled header, so each batch parses the standard
# headers and instantiates the row templates again: its sources batch as large.
set(VT_UNITY_RULES_BATCH 32 CACHE STRING "Sources per unity batch of a rules library")
# Every test batch loads a precompiled header of about 190 MB and parses the project's headers
# again (about 5 s of a test batch's 30, without ccache): a test program's two batches compiled as
# one took 10% less time. So a test program batches 32 sources, which puts all but test_core in
# one batch. (The window libraries' batches merged gained as much, 15%, but the window libraries
# stay at 8: tests/codebase's HeaderReach holds the state headers to a third of the compile
# steps, and fewer, larger steps each reach more of them.)
set(VT_UNITY_TEST_BATCH 32 CACHE STRING "Sources per unity batch of a test program")
function(vt_unity target)
  cmake_parse_arguments(A "" "BATCH" "" ${ARGN})
  if(NOT DEFINED A_BATCH)
    set(A_BATCH ${VT_UNITY_BATCH})
  endif()
  if(VT_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${A_BATCH})
    # In a batch every file after the first is an included file, so GCC's warning about bases with
    # internal linkage, meant for headers, fires on each file's own anonymous-namespace fixtures.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# A holder of one precompiled header: a library of one empty source, linked like the least of its reusers.
function(vt_pch_holder name)
  cmake_parse_arguments(A "" "" "HEADERS;LIBS;OPTIONS" ${ARGN})
  if(NOT VT_PCH)
    return()
  endif()
  add_library(${name} STATIC ${CMAKE_SOURCE_DIR}/cmake/pch_holder.cpp)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_compile_options(${name} PRIVATE ${A_OPTIONS})
  target_precompile_headers(${name} PRIVATE ${A_HEADERS})
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    target_compile_options(${name} PRIVATE -fpch-preprocess)
  endif()
endfunction()

# Makes `target` reuse the precompiled header of `holder`.
function(vt_use_pch target holder)
  if(NOT VT_PCH OR NOT TARGET ${holder})
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${holder})
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    # ccache hashes the precompiled header only when the preprocessor names it.
    target_compile_options(${target} PRIVATE -fpch-preprocess)
  endif()
endfunction()

# Qt's moc and uic steps only where a source needs them. Most libraries and every test program
# have neither a Q_OBJECT nor a form, yet the automatic steps scanned all their sources and
# compiled an empty moc file for each (about a tenth of a clean build's compile steps).
function(vt_autogen_as_needed target)
  get_target_property(srcs ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(need_moc OFF)
  set(need_uic OFF)
  foreach(src IN LISTS srcs)
    if(NOT IS_ABSOLUTE "${src}")
      set(src "${dir}/${src}")
    endif()
    if(src MATCHES "\\.ui$")
      set(need_uic ON)
    elseif(EXISTS "${src}")
      file(STRINGS "${src}" hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|#include \"ui_|\\.moc\"")
      foreach(hit IN LISTS hits)
        if(hit MATCHES "#include \"ui_")
          set(need_uic ON)
        else()
          set(need_moc ON)
        endif()
      endforeach()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC ${need_moc} AUTOUIC ${need_uic})
endfunction()
