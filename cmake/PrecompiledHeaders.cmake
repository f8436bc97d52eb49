# Precompiled headers: the heavy third-party headers nearly every file includes (JSON through
# the reflection registry, fmt through the log, GLM, the test framework) are parsed once per
# build instead of once per file. Two headers are built: one for the libraries, the
# executable and the benchmarks, one for the tests (it adds GoogleTest). Every target reuses
# one of them (REUSE_FROM), so a target's compile flags must match the header's: both take
# the project's warnings and the global options (build type, sanitizers). A target whose
# own definitions change the system headers (SDL2_mixer's _XOPEN_SOURCE) opts out with
# DISABLE_PRECOMPILE_HEADERS.
option(TRIFORM_PCH "Precompile the heavy third-party headers" ON)

if(TRIFORM_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12's flow-based warnings fire inside the standard library's inlined string copy
    # wherever a temporary std::string is moved into a vector (`problems.push_back(a + b)`):
    # known false positives such as "forming offset [32, 49] is out of the bounds [0, 32]" in
    # char_traits.h. Without a precompiled header that code counts as a system header and
    # stays quiet; against one it does not, so the -Werror build would stop on correct code in
    # any file with the pattern (seven today, in four libraries and a test fixture), which is
    # why this is not scoped to files. All four go together: GCC reports one of them per
    # statement, so with -Warray-bounds alone turned off the same lines fail on
    # -Wstringop-overread instead (tried on a full build). Builds without precompiled headers
    # (TRIFORM_PCH=OFF) and other compilers keep all four.
    list(APPEND TRIFORM_WARNINGS -Wno-array-bounds -Wno-restrict -Wno-stringop-overflow
        -Wno-stringop-overread)
endif()

set(TRIFORM_PCH_HEADERS
    <algorithm> <array> <cmath> <filesystem> <functional> <map> <memory> <optional> <string>
    <string_view> <unordered_map> <vector>
    <fmt/format.h> <nlohmann/json.hpp>
    <glm/geometric.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <glm/vec2.hpp> <glm/vec3.hpp>)

if(TRIFORM_PCH)
    add_library(triform_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch/empty.cpp)
    target_compile_options(triform_pch PRIVATE ${TRIFORM_WARNINGS})
    target_link_libraries(triform_pch PRIVATE glm::glm nlohmann_json::nlohmann_json spdlog::spdlog)
    target_precompile_headers(triform_pch PRIVATE ${TRIFORM_PCH_HEADERS})

    if(TRIFORM_BUILD_TESTS)
        add_library(triform_test_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch/empty.cpp)
        target_compile_options(triform_test_pch PRIVATE ${TRIFORM_WARNINGS})
        target_link_libraries(triform_test_pch PRIVATE glm::glm nlohmann_json::nlohmann_json
            spdlog::spdlog GTest::gtest GTest::gmock)
        target_precompile_headers(triform_test_pch PRIVATE ${TRIFORM_PCH_HEADERS}
            <gmock/gmock.h> <gtest/gtest.h>)
    endif()
endif()

# triform_use_pch(<target> [TEST]): the target compiles against the shared header.
function(triform_use_pch target)
    if(NOT TRIFORM_PCH)
        return()
    endif()
    # The header was built with these libraries' definitions; a file that lacks one of them
    # cannot use it.
    target_link_libraries(${target} PRIVATE glm::glm nlohmann_json::nlohmann_json spdlog::spdlog)
    if(ARGV1 STREQUAL "TEST")
        target_precompile_headers(${target} REUSE_FROM triform_test_pch)
    else()
        target_precompile_headers(${target} REUSE_FROM triform_pch)
    endif()
endfunction()

# ccache caches files built against a precompiled header only when told that its defines and
# time macros may be ignored.
if(TRIFORM_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
