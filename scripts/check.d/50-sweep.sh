# The whole-domain sweep, strided: every 65537th day number and year of
# every calendar and Chinese test table, plus every one within 65536 of the
# 32-bit range's ends, the domains' edges and where the year estimate
# leaves them. The full sweep is `tessaly-sweep` without options.
set -euo pipefail
cmake --preset release >/dev/null
cmake --build --preset release
build/release/tools/tessaly-sweep --stride 65537 --window 65536
