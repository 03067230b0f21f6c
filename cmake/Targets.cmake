# The kinds of target in this project. All take
#
#   <name> SOURCES <file>... [PUBLIC <library>...] [PRIVATE <library>...]

include(GoogleTest)

add_custom_target(dist)     # everything that is shipped
add_custom_target(fuzzers)

function(_halvoran_fill target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;PUBLIC;PRIVATE")
  target_sources(${target} PRIVATE ${arg_SOURCES})
  target_link_libraries(${target} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
endfunction()

function(_halvoran_ship target)
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${HALVORAN_DIST_DIR} BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "$ORIGIN")
  target_link_options(${target} PRIVATE LINKER:--exclude-libs,ALL)
  add_dependencies(dist ${target})
endfunction()

function(_halvoran_node_module target)
  set(map ${PROJECT_SOURCE_DIR}/cmake/addon.map)
  add_library(${target} MODULE)
  _halvoran_fill(${target} ${ARGN} PRIVATE nectra)
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".node" LINK_DEPENDS ${map})
  target_link_options(${target} PRIVATE LINKER:--version-script=${map})
endfunction()

# Code that is compiled into each deliverable that uses it, with state of its own in each.
function(halvoran_library name)
  add_library(${name} STATIC)
  _halvoran_fill(${name} ${ARGN})
endfunction()

# dist/lib<name>.so, one per process. It exports what is marked HALVORAN_EXPORT.
function(halvoran_shared_library name)
  add_library(${name} SHARED)
  _halvoran_fill(${name} ${ARGN})
  _halvoran_ship(${name})
endfunction()

# dist/<name>.node, with the binding runtime linked in.
function(halvoran_addon name)
  _halvoran_node_module(${name} ${ARGN})
  _halvoran_ship(${name})
endfunction()

# halvoran_resources(<name> DESTINATION <folder in dist> FILES <file>...) ships files as they are.
function(halvoran_resources name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESTINATION" "FILES")
  foreach(file IN LISTS arg_FILES)
    cmake_path(ABSOLUTE_PATH file)
    cmake_path(GET file FILENAME base)
    set(copy ${HALVORAN_DIST_DIR}/${arg_DESTINATION}/${base})
    add_custom_command(OUTPUT ${copy} DEPENDS ${file} COMMAND ${CMAKE_COMMAND} -E copy ${file} ${copy})
    list(APPEND copies ${copy})
  endforeach()
  add_custom_target(${name} ALL DEPENDS ${copies})
  add_dependencies(dist ${name})
endfunction()

# bin/<name>: a program that a test or a bench starts.
function(halvoran_program name)
  add_executable(${name})
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=thread")  # first, so that it is found before GLib
    target_link_libraries(${name} PRIVATE -Wl,--push-state,--no-as-needed visible-glib-locks -Wl,--pop-state)
  endif()
  _halvoran_fill(${name} ${ARGN} PRIVATE PkgConfig::libuv)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()

# bin/<name>.node: an addon that only tests and benches load.
function(halvoran_test_addon name)
  _halvoran_node_module(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()

# A GoogleTest program. CTest runs each of its tests in a process of its own, under `WRAPPER <command>` if given.
function(halvoran_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "WRAPPER" "")
  halvoran_program(${name} ${arg_UNPARSED_ARGUMENTS} PRIVATE test-support GTest::gmock GTest::gtest_main)
  if(arg_WRAPPER)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${arg_WRAPPER}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_PREFIX "${name}:" NO_PRETTY_VALUES)
endfunction()

# fuzzers/<name>, in the preset "fuzz" only. Files in tests/corpus/<name>/ beside the caller seed it.
function(halvoran_fuzzer name)
  if(NOT HALVORAN_FUZZ)
    return()
  endif()
  add_executable(${name})
  _halvoran_fill(${name} ${ARGN} PRIVATE PkgConfig::libuv)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzzers)
  file(GLOB seeds tests/corpus/${name}/*)
  file(COPY ${seeds} DESTINATION ${PROJECT_BINARY_DIR}/corpus/${name})
  add_dependencies(fuzzers ${name})
endfunction()
