# The library without its shortcuts: every conversion through the plain
# algorithm alone. The whole C++ suite, every Python test (the package
# installed into a fresh virtual environment with this build's libraries)
# and the strided sweep witness the plain path as they do the fast one.
set -euo pipefail
repository=$PWD
cmake --preset plain >/dev/null
cmake --build --preset plain
ctest --preset plain -j "$(nproc)"

python=/usr/bin/python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset TESSALY_LIBRARY TESSALY_SUPPORT_LIBRARY
export PYTHONDONTWRITEBYTECODE=1
"$python" -m venv --system-site-packages "$work/venv"
# With this build's libraries, as stage 42 installs the release build's.
TESSALY_BUILD_DIR="$repository/build/plain" TESSALY_DATA_DIR="$repository/data" \
  "$work/venv/bin/pip" install --quiet --no-build-isolation --no-index --no-deps "$repository/python"
(
  cd "$work"
  # The package carries this build's library.
  cmp "$(venv/bin/python -c 'import tessaly; print(tessaly.library().path)')" \
    "$repository/build/plain/src/libtessaly.so"
  venv/bin/python -m pytest -q -p no:cacheprovider "$repository/tests/python"
)

build/plain/tools/tessaly-sweep --stride 4099 --window 65536
