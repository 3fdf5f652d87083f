# Cross-building for 64-bit ARM (arm64) on a Debian host of another
# architecture, with Debian's multiarch packages: the cross compiler
# (g++-aarch64-linux-gnu), Qt's arm64 libraries (qt6-base-dev:arm64) in
# /usr/lib/aarch64-linux-gnu, and Qt's moc, uic and rcc from the host's own
# qt6-base-dev-tools. scripts/test-arm64 installs all of it.
#   cmake -S . -B build-arm64 -G Ninja --toolchain cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Multiarch keeps the arm64 libraries and their CMake files under the host's
# own root, in /usr/lib/aarch64-linux-gnu, which CMake searches by the
# compiler's library architecture; programs found are the host's.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Tests run under user-mode qemu, the arm64 loader and libraries taken from
# the host's root (-L /, as QEMU_LD_PREFIX=/ would).
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(TAVRON_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64)
    if(TAVRON_QEMU_AARCH64)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${TAVRON_QEMU_AARCH64} -L /)
    endif()
endif()

# The Debian package is for arm64, not for the host's architecture.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
