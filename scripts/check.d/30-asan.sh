# The whole suite built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer; any report aborts the test that made it.
set -euo pipefail
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -j "$(nproc)"
