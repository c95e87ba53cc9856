# Every dependency comes from Debian's packages (scripts/install-deps installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
# Debian's BulletConfig.cmake is broken; CMake's own module works.
find_package(Bullet MODULE REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(CLI11 REQUIRED CONFIG)
find_package(OpenGL REQUIRED)
# Header-only vector maths (glm::glm).
find_package(glm CONFIG REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# glTF model files; Debian builds the loader as a shared library.
find_package(TinyGLTF REQUIRED CONFIG)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

if(NOT TARGET Tarnwheel::Bullet)
    add_library(Tarnwheel::Bullet INTERFACE IMPORTED)
    target_include_directories(Tarnwheel::Bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
    target_link_libraries(Tarnwheel::Bullet INTERFACE ${BULLET_LIBRARIES})
endif()

if(TARNWHEEL_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()
if(TARNWHEEL_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()
