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
    -isystem "$r_include" -I"$prefix/include" \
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

# Installed twice from one folder against two prefixes, the package is built
# against the second: it links the second's libraries and reads its table,
# with the first's table gone.
second=$(scripts/host-prefix)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$second" "$work"' EXIT
cp -r r "$work/r"
mkdir "$work/library"
for p in "$prefix" "$second"; do
  PKG_CONFIG_PATH="$p/lib/pkgconfig" R CMD INSTALL --no-test-load -l "$work/library" "$work/r" \
    >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; exit 1; }
done
readelf -d "$work/library/tessaly/libs/tessaly.so" | grep -q "$second/lib" ||
  { echo "the package reinstalled against $second still links another prefix" >&2; exit 1; }
rm -r "$prefix/share/tessaly"
R_LIBS="$work/library" Rscript -e \
  'library(tessaly); stopifnot(to_calendar(19763L, "chinese")$year == 4661)'
