# The whole-domain sweep, strided: every 4099th day number and year of
# every calendar and Chinese test table, plus every one within 2^20 of the
# 32-bit range's ends, the domains' edges and where the year estimate
# leaves them (years: within 2^16). The full sweep is `tessaly-sweep`
# without options.
set -euo pipefail
cmake --preset release >/dev/null
cmake --build --preset release
build/release/tools/tessaly-sweep --stride 4099 --window 1048576
