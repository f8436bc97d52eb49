# Every dependency comes from Debian's packages (scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(spdlog REQUIRED)
find_package(glm REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)

# Debian's BulletConfig.cmake points at paths that do not exist; CMake's own find module works.
find_package(Bullet MODULE REQUIRED)
add_library(triform_bullet INTERFACE)
target_include_directories(triform_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(triform_bullet INTERFACE ${BULLET_LIBRARIES})

# Recast/Detour ships no CMake files.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
add_library(triform_recast INTERFACE)
target_include_directories(triform_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(triform_recast INTERFACE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})

find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(triform_stb INTERFACE)
target_include_directories(triform_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

find_path(IMGUI_INCLUDE_DIR imgui.h PATH_SUFFIXES imgui)
find_library(IMGUI_LIBRARY imgui)

find_file(TRIFORM_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED)

if(TRIFORM_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()
if(TRIFORM_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()
