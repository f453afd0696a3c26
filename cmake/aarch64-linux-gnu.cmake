# Cross-compiles for aarch64 Linux with Debian's cross compiler. Libraries of the arm64
# architecture (libyaml-dev:arm64, nettle-dev:arm64) come from dpkg's multiarch folders, /usr/lib/aarch64-linux-gnu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# Every program static: the tests run them here through QEMU's user-mode emulator (registered
# with binfmt_misc by tools/install-deps), which then needs no aarch64 loader or libraries.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
