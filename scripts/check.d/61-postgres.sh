# The PostgreSQL extension against the release library installed into a
# temporary prefix: its C with the project's warnings under gcc and clang,
# then the PGXS build and its pg_regress suite (make installcheck) on a
# throw-away server that postgres/with-server starts and always stops. The
# system's PostgreSQL directories are not touched, as root or not.
set -euo pipefail
cmake --preset release >/dev/null
cmake --build --preset release
prefix=$(scripts/host-prefix)
trap 'rm -rf "$prefix"' EXIT
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"

pg_include=$(pg_config --includedir-server)
for cc in gcc clang; do
  "$cc" -fsyntax-only -std=c11 -D_GNU_SOURCE -Wall -Wextra -Wpedantic -Wconversion -Werror \
    -isystem "$pg_include" -I"$prefix/include" \
    postgres/tessaly.c
done

rm -rf build/postgres
postgres/with-server build/postgres \
  make -f "$PWD/postgres/Makefile" VPATH="$PWD/postgres" installcheck || {
  [ ! -f build/postgres/regression.diffs ] || cat build/postgres/regression.diffs >&2
  exit 1
}

# The scale benchmark, small: a parallel plan with its workers, each way.
postgres/bench/scale.sh 100000 | tail -n 8
