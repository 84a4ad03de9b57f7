# Every C and C++ source is clang-format'ed.
set -euo pipefail
git ls-files -- '*.c' '*.h' '*.cpp' '*.hpp' | xargs clang-format --dry-run --Werror
