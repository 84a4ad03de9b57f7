# The 64-bit Windows DLL, cross-compiled with MinGW-w64, and the whole test
# suite run against it under Wine, headless.
set -euo pipefail
cmake --preset windows >/dev/null
cmake --build --preset windows
scripts/wine-session ctest --preset windows -j "$(nproc)"
