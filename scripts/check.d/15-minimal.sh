# The library, the command and all tests built without the optional
# libraries (ICU, utf8proc), which the command must not need.
set -euo pipefail
cmake --preset minimal >/dev/null
cmake --build --preset minimal
ctest --preset minimal -j "$(nproc)"
