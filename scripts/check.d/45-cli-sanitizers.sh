# The tessaly command and the library under AddressSanitizer and
# UndefinedBehaviorSanitizer, driven by the command's end-to-end tests: no
# input may make either read out of bounds, overflow or crash.
set -euo pipefail
build=build/cli-sanitizers
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
  -DTESSALY_SANITIZE=address,undefined >/dev/null
# The C example is left out: linked as C, it lacks the C++ part of the
# sanitizer runtime that the library needs. The normal builds test it.
cmake --build "$build" --target tessaly_cli
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$build" -R '^cli\.' -j "$(nproc)" --output-on-failure
