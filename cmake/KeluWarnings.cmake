# Warnings are errors in every build type. This file is the one place that
# handles warnings a compiler reports falsely; each entry names the compiler,
# the build type, the warning and why it is false. Nothing else in the tree
# turns a warning off.
add_compile_options(-Wall -Wextra -Werror)

# GCC 12 at -O3 (Release) reports -Wrestrict inside std::string's own
# copying when a short literal is prepended to a string (operator+ of a
# const char* and a std::string&&): after inlining it sees a memcpy whose
# source and destination "may overlap" at sizes near PTRDIFF_MAX, a range
# that is never reached. It is a known false positive of GCC 12's inlining of
# std::string. Only Release with GCC 12 drops it; the builds
# `make test` runs (RelWithDebInfo, Debug with sanitizers, clang for the
# fuzzers) keep it as an error.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<CONFIG:Release>:-Wno-restrict>)
endif()
