# The Python package's own build, as a newcomer meets it: `pip install
# ./python` from a clean clone builds the libraries with CMake, offline,
# with Debian's Python and with the oldest and newest other Pythons 3.9+
# found (pyenv's), writing nothing into the clone; then `python3 -m build
# --no-isolation` makes an sdist and a wheel, and the wheel installs offline
# into a fresh virtual environment.
set -euo pipefail
repository=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset TESSALY_BUILD_DIR TESSALY_DATA_DIR TESSALY_LIBRARY TESSALY_SUPPORT_LIBRARY
export PYTHONDONTWRITEBYTECODE=1 PIP_NO_INDEX=1 PIP_DISABLE_PIP_VERSION_CHECK=1

git clone --quiet "$repository" "$work/clone"
unchanged() {
  local changes
  changes=$(git -C "$work/clone" status --porcelain --ignored)
  if [ -n "$changes" ]; then
    echo "the build wrote into the source tree:" >&2
    echo "$changes" >&2
    exit 1
  fi
}
# Converts a date of every kind of calendar and finds the shipped table.
try_package() {
  (cd "$work" && "$1" -c '
import sys, tessaly
assert tessaly.__file__.startswith(sys.prefix), tessaly.__file__
assert tessaly.to_calendar(19797, "hebrew") == (5784, 7, 5)
assert tessaly.to_calendar(19763, "chinese")[:3] == (4661, 1, 1)
print(sys.version.split()[0], tessaly.library().path)')
}

interpreters=(/usr/bin/python3)
pyenv_root=$(pyenv root 2>/dev/null || echo "${HOME:-/root}/.pyenv")
mapfile -t others < <(for p in "$pyenv_root"/versions/*/bin/python3; do
  [ -x "$p" ] && "$p" -c 'import sys, venv, ensurepip; sys.exit(sys.version_info < (3, 9))' \
    2>/dev/null && echo "$p"
done | sort -V)
if [ ${#others[@]} -gt 0 ]; then
  interpreters+=("${others[0]}")
  [ ${#others[@]} -lt 2 ] || interpreters+=("${others[-1]}")
else
  echo "no Python besides Debian's found: only Debian's is tried"
fi

for python in "${interpreters[@]}"; do
  venv="$work/venv-$(basename "$(dirname "$(dirname "$python")")")"
  "$python" -m venv "$venv"
  (cd "$work/clone" && "$venv/bin/pip" install --quiet ./python)
  try_package "$venv/bin/python"
  unchanged
done

/usr/bin/python3 -m build --no-isolation --outdir "$work/dist" "$work/clone/python" \
  >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
unchanged
sdist=$(ls "$work"/dist/tessaly-*.tar.gz)
wheel=$(ls "$work"/dist/tessaly-*.whl)
tar -tzf "$sdist" >"$work/sdist.txt"
unzip -Z1 "$wheel" >"$work/wheel.txt"
grep -q '/native/src/' "$work/sdist.txt" || { echo "the sdist lacks the sources" >&2; exit 1; }
grep -q '^tessaly/_libs/libtessaly.so$' "$work/wheel.txt" ||
  { echo "the wheel lacks the library" >&2; exit 1; }
/usr/bin/python3 -m venv "$work/venv-wheel"
"$work/venv-wheel/bin/pip" install --quiet "$wheel"
try_package "$work/venv-wheel/bin/python"
