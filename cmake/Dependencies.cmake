# What several components need. A library that only one of them uses is looked up there.

find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(fmt REQUIRED)

# halvoran_find(<name> <module>...) offers pkg-config modules as the target PkgConfig::<name>.
function(halvoran_find name)
  pkg_check_modules(${name} REQUIRED QUIET IMPORTED_TARGET GLOBAL ${ARGN})
endfunction()

# The headers of Node-API and libuv come from the Node that is installed; their symbols come from the host.
find_program(NODE_EXECUTABLE node REQUIRED)
file(REAL_PATH ${NODE_EXECUTABLE} node)
cmake_path(GET node PARENT_PATH node_bin)
find_path(NODE_INCLUDE_DIR node_api.h HINTS ${node_bin}/../include/node REQUIRED)
find_path(NODE_ADDON_API_DIR napi.h HINTS ${PROJECT_SOURCE_DIR}/node_modules/node-addon-api REQUIRED)

add_library(host-headers INTERFACE)
target_include_directories(host-headers SYSTEM INTERFACE ${NODE_INCLUDE_DIR} ${NODE_ADDON_API_DIR})
target_compile_definitions(host-headers INTERFACE NAPI_VERSION=8 NAPI_CPP_EXCEPTIONS
  NODE_ADDON_API_CPP_EXCEPTIONS_ALL NODE_ADDON_API_DISABLE_DEPRECATED)

# Programs that run without Node bring a libuv of their own.
halvoran_find(libuv libuv)
