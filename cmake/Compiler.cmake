set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

# Every deliverable keeps its own log front, scheduler and singletons, so nothing is visible by default.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

# Includes are written from the root, so that each one shows which layer it reaches into.
include_directories(${PROJECT_SOURCE_DIR})

add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -pthread
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
add_link_options(-pthread LINKER:--as-needed)

find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()
