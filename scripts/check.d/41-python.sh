# The Python host's suite with Debian's Python and numpy, so that the numpy
# paths run as well (CTest runs the same suite with the first Python it finds,
# which may have no numpy).
set -euo pipefail
cmake --preset release >/dev/null
cmake --build --preset release
python=/usr/bin/python3
"$python" -c "import numpy" || { echo "numpy is missing for $python" >&2; exit 1; }
PYTHONDONTWRITEBYTECODE=1 TESSALY_LIBRARY="$PWD/build/release/src/libtessaly.so" "$python" -m unittest discover -s tests/python
