# The library's fast paths against the straightforward conversions, and the
# layout tests, under AddressSanitizer and UndefinedBehaviorSanitizer: every
# shortcut must give the same results without reading out of bounds or
# overflowing a signed integer on the way.
set -euo pipefail
build=build/differential-sanitizers
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
  -DTESSALY_SANITIZE=address,undefined -DTESSALY_BUILD_TOOLS=OFF \
  -DTESSALY_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target tessaly_differential_tests tessaly_layout_tests tessaly_tests
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
for suite in tessaly_differential_tests tessaly_layout_tests tessaly_tests; do
  "$build/tests/$suite" --gtest_brief=1
done
