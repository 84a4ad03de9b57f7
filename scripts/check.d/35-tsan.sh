# The whole suite, the concurrent conversions among it, under
# ThreadSanitizer.
set -euo pipefail
cmake --preset tsan >/dev/null
cmake --build --preset tsan
ctest --preset tsan -j "$(nproc)"
