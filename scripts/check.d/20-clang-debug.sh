# The same with clang, in debug mode, so that both compilers' warnings are
# errors and unoptimised code is tested too.
set -euo pipefail
cmake --preset clang-debug >/dev/null
cmake --build --preset clang-debug
ctest --preset clang-debug -j "$(nproc)"
