# The Python package as a user installs it: pip into a fresh virtual
# environment (offline, numpy, pandas and Dask from the system), with the
# release build's libraries and the shipped tables bundled;
# every Python test runs against that installation, not the source tree.
# Then the package as `cmake --install` puts it beside the libraries.
set -euo pipefail
repository=$PWD
cmake --preset release >/dev/null
cmake --build --preset release
python=/usr/bin/python3
"$python" -c "import numpy, pandas, dask.dataframe, distributed, pytest, hypothesis" || {
  echo "the Python test dependencies are missing for $python (scripts/debian-packages)" >&2
  exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset TESSALY_LIBRARY TESSALY_SUPPORT_LIBRARY
export PYTHONDONTWRITEBYTECODE=1

"$python" -m venv --system-site-packages "$work/venv"
# With the release build's libraries (stage 43 has the package build its own).
TESSALY_BUILD_DIR="$repository/build/release" TESSALY_DATA_DIR="$repository/data" \
  "$work/venv/bin/pip" install --quiet --no-build-isolation --no-index --no-deps "$repository/python"
(
  cd "$work"
  venv/bin/python -c "import tessaly, sys; sys.exit(not tessaly.__file__.startswith('$work/venv/'))"
  venv/bin/python -m pytest -q -p no:cacheprovider "$repository/tests/python"
)

cmake --install build/release --prefix "$work/prefix" >/dev/null
(
  cd "$work"
  export PYTHONPATH="$work/prefix/lib/python3/dist-packages"
  "$python" -c "import tessaly, sys; sys.exit(not tessaly.library().path.startswith('$work/prefix/'))"
  "$python" -m pytest -q -p no:cacheprovider "$repository/tests/python/test_package.py" \
    -k "Installation or Chinese"
)

# The numpy and pandas paths and the hostile battery once more over the
# sanitized libraries (built by stage 30 already), with the address
# sanitizer's runtime preloaded into Python: any report (a misaligned read
# among them) ends the run.
cmake --preset asan >/dev/null
cmake --build --preset asan --target tessaly tessaly_support
runtime=$(clang -print-file-name=libclang_rt.asan-x86_64.so)
(
  cd "$work"
  LD_PRELOAD="$runtime" ASAN_OPTIONS=detect_leaks=0 \
    TESSALY_LIBRARY="$repository/build/asan/src/libtessaly.so" \
    TESSALY_SUPPORT_LIBRARY="$repository/build/asan/support/libtessaly_support.so" \
    venv/bin/python -c "import tessaly; assert '/build/asan/' in tessaly.library().path"
  LD_PRELOAD="$runtime" ASAN_OPTIONS=detect_leaks=0 \
    TESSALY_LIBRARY="$repository/build/asan/src/libtessaly.so" \
    TESSALY_SUPPORT_LIBRARY="$repository/build/asan/support/libtessaly_support.so" \
    venv/bin/python -m pytest -q -p no:cacheprovider "$repository/tests/python/test_package.py" \
    "$repository/tests/python/test_pandas.py" "$repository/tests/python/test_hostile.py" \
    -k "not Installation and not first_use and not no_pandas"
)
