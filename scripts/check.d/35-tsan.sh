# The concurrent conversions under ThreadSanitizer. The tsan test preset
# runs only the thread tests: the rest of the suite is single-threaded and
# is already run under the other sanitizers.
set -euo pipefail
cmake --preset tsan >/dev/null
cmake --build --preset tsan
ctest --preset tsan -j "$(nproc)"
