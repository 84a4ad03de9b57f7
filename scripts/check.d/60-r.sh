# The R package against the release library installed into a temporary
# prefix: its C with the project's warnings under gcc and clang, then
# R CMD build and R CMD check (which installs it and runs its testthat
# suite), failing on any error or warning; then a small run of its benchmark.
set -euo pipefail
cmake --preset release >/dev/null
cmake --build --preset release
prefix=$(scripts/host-prefix)
trap 'rm -rf "$prefix"' EXIT
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"

r_include=$(Rscript -e 'cat(R.home("include"))')
for cc in gcc clang; do
  "$cc" -fsyntax-only -std=c11 -Wall -Wextra -Wpedantic -Wconversion -Werror \
    -isystem "$r_include" -I"$prefix/include" -DTESSALY_DATA_DIR='"share/tessaly"' \
    r/src/*.c
done

rm -rf build/r
mkdir -p build/r
(
  cd build/r
  R CMD build --no-build-vignettes ../../r
  R CMD check --no-manual tessaly_*.tar.gz || status=$?
  log=tessaly.Rcheck/00check.log
  if [ "${status:-0}" -ne 0 ] || grep -q -E '^\* .*\.\.\. (WARNING|ERROR)' "$log"; then
    grep -A 20 -E '\.\.\. (WARNING|ERROR)' "$log" >&2 || true
    [ ! -f tessaly.Rcheck/tests/testthat.Rout.fail ] || tail -n 40 tessaly.Rcheck/tests/testthat.Rout.fail >&2
    echo "R CMD check found errors or warnings" >&2
    exit 1
  fi
)

# The benchmark, small, with the package that R CMD check installed.
R_LIBS="$PWD/build/r/tessaly.Rcheck" Rscript r/bench/bench.R 100000 1
