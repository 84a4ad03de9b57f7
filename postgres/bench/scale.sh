#!/usr/bin/env bash
# A table of N rows (10^7 by default) of random days of 1900-2099 converted
# in one SELECT each way, with 1 and with 4 parallel workers, on a
# throw-away server (postgres/with-server); prints the plan of each 4-worker
# query (EXPLAIN ANALYZE, with its workers) and rows per second.
#
#   postgres/bench/scale.sh [N]
#
# pkg-config must find the installed library, as for building the extension.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
rows=${1:-10000000}
if [ -z "${TESSALY_SCALE_SERVER:-}" ]; then
  export TESSALY_SCALE_SERVER=yes
  export TESSALY_PG_OPTIONS="-c shared_buffers=1GB -c max_parallel_workers_per_gather=4"
  exec "$here/../with-server" "$here/../../build/postgres-bench" "$here/scale.sh" "$rows"
fi

sql() { psql -X -q -v ON_ERROR_STOP=1 -At "$@"; }

sql <<SQL
CREATE EXTENSION tessaly;
CREATE TABLE days AS
  SELECT date '1900-01-01' + (random() * 73048)::integer AS d
    FROM generate_series(1, $rows);
CREATE TABLE dates AS
  SELECT (t).year, (t).month, (t).day
    FROM (SELECT tessaly_to(d, 'hebrew') AS t FROM days) AS converted;
ALTER TABLE days SET (parallel_workers = 4);
ALTER TABLE dates SET (parallel_workers = 4);
VACUUM ANALYZE days;
VACUUM ANALYZE dates;
SQL

# Execution time in ms of one query with a given number of workers.
run() {
  local workers=$1 query=$2
  sql <<SQL | tee "$plan" | sed -n 's/^Execution Time: \([0-9.]*\) ms$/\1/p'
SET max_parallel_workers_per_gather = $workers;
SET parallel_setup_cost = 0;
SET parallel_tuple_cost = 0;
SELECT 1 FROM days LIMIT 0;
EXPLAIN (ANALYZE, COSTS OFF) $query;
SQL
}

plan=$(mktemp)
trap 'rm -f "$plan"' EXIT
per_second() { awk -v rows="$rows" -v ms="$1" 'BEGIN { printf "%.3g", rows / (ms / 1000) }'; }
report=()
measure() {
  local name=$1 query=$2
  run 0 "$query" >/dev/null # warm the cache
  local serial one four
  serial=$(run 0 "$query")
  one=$(run 1 "$query")
  four=$(run 4 "$query")
  echo "== $query, 4 workers"
  cat "$plan"
  report+=("$(printf '%-16s %10s %10s %10s' "$name" "$(per_second "$serial")" \
    "$(per_second "$one")" "$(per_second "$four")")")
}
measure "(count only)" "SELECT count(d) FROM days"
for calendar in gregorian hebrew chinese; do
  measure "to $calendar" "SELECT count((tessaly_to(d, '$calendar')).day) FROM days"
done
measure "from hebrew" "SELECT count(tessaly_from(year, month, day, 'hebrew')) FROM dates"
# A date's fields: (tessaly_to(...)).* calls the function once per field
# it expands to; a subquery that cannot be flattened (OFFSET 0) calls it
# once a row; the single-field functions make one call each.
measure "hebrew (.*)" \
  "SELECT sum(t.year + t.month + t.day) FROM (SELECT (tessaly_to(d, 'hebrew')).* FROM days) AS t"
measure "hebrew once" \
  "SELECT sum((t).year + (t).month + (t).day) FROM (SELECT tessaly_to(d, 'hebrew') AS t FROM days OFFSET 0) AS s"
measure "hebrew LATERAL" \
  "SELECT sum(t.year + t.month + t.day) FROM days, LATERAL tessaly_to(d, 'hebrew') AS t"
measure "hebrew fields" \
  "SELECT sum(tessaly_year(d, 'hebrew') + tessaly_month(d, 'hebrew') + tessaly_day(d, 'hebrew')) FROM days"
measure "hebrew 1 field" "SELECT sum(tessaly_day(d, 'hebrew')) FROM days"

echo
echo "$rows rows in one SELECT, rows per second (EXPLAIN ANALYZE execution time; the"
echo "leader takes part beside its workers)"
printf '%-16s %10s %10s %10s\n' query "no worker" "1 worker" "4 workers"
printf '%s\n' "${report[@]}"
