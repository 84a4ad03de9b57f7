-- The functions are PARALLEL SAFE: in a parallel plan each worker is a
-- process of its own, which loads the Chinese table itself on first use.
SET datestyle = ISO;
CREATE TABLE parallel_days AS
  SELECT d::date AS d
    FROM generate_series(date '1900-01-01', date '2100-12-31', interval '1 day') AS d;
ANALYZE parallel_days;
SET parallel_setup_cost = 0;
SET parallel_tuple_cost = 0;
SET min_parallel_table_scan_size = 0;
SET max_parallel_workers_per_gather = 2;
SET parallel_leader_participation = off;

EXPLAIN (COSTS OFF)
SELECT count(*) FROM parallel_days
 WHERE tessaly_from((tessaly_to(d, 'chinese')).year, (tessaly_to(d, 'chinese')).month,
                    (tessaly_to(d, 'chinese')).day, 'chinese') = d;
SELECT count(*) FROM parallel_days
 WHERE tessaly_from((tessaly_to(d, 'chinese')).year, (tessaly_to(d, 'chinese')).month,
                    (tessaly_to(d, 'chinese')).day, 'chinese') = d;
SELECT count(*) FILTER (WHERE tessaly_valid(t.year, t.month, t.day, 'hebrew')) AS valid,
       count(DISTINCT tessaly_month_name(t.year, t.month, 'hebrew')) AS month_names
  FROM parallel_days, LATERAL tessaly_to(d, 'hebrew') AS t;
DROP TABLE parallel_days;
