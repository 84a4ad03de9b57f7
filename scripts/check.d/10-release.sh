# The library and all tests, built with gcc in release mode.
set -euo pipefail
cmake --preset release >/dev/null
cmake --build --preset release
ctest --preset release -j "$(nproc)"
