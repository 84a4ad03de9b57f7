-- Hostile arguments: NULLs, unknown, odd and very long calendar names,
-- extreme integers, dates that PostgreSQL's date type cannot hold, holidays
-- at the ends of the years, errors raised in parallel workers, and memory
-- after many rows. Every call gives a value, NULL or an error with its
-- SQLSTATE; the server stays up throughout.
SET datestyle = ISO;

-- NULL in any argument gives NULL: the functions are STRICT.
SELECT tessaly_to(NULL, 'hebrew') IS NULL AS to_day,
       tessaly_to(date '2024-03-15', NULL) IS NULL AS to_calendar,
       tessaly_from(NULL, 1, 1, 'hebrew') IS NULL AS from_year,
       tessaly_from(5784, NULL, 1, 'hebrew') IS NULL AS from_month,
       tessaly_from(5784, 1, NULL, 'hebrew') IS NULL AS from_day,
       tessaly_from(5784, 1, 1, NULL) IS NULL AS from_calendar,
       tessaly_valid(5784, 1, 1, NULL) IS NULL AS valid,
       tessaly_date_problem(NULL, 1, 1, 'hebrew') IS NULL AS problem,
       tessaly_month_name(5784, NULL, 'hebrew') IS NULL AS month_name,
       tessaly_month_short_name(5784, 7, NULL) IS NULL AS short_name;
SELECT (SELECT count(*) FROM tessaly_holidays(NULL)) AS all_of_null,
       (SELECT count(*) FROM tessaly_holidays(2024, NULL)) AS of_null_calendar,
       (SELECT count(*) FROM tessaly_holidays(NULL, 'hebrew')) AS hebrew_of_null;

-- Calendar names: the ones the library knows convert, every other is an
-- error with SQLSTATE 22023 (invalid_parameter_value), quoted safely.
DO $$
DECLARE
  name text;
BEGIN
  FOREACH name IN ARRAY ARRAY[
    'hebrew', 'HEBREW', ' hebrew ', 'jewish', '3', '03', '+3', ' 3', '3.0', '0x3', '-0',
    '0', '-1', '99', '2147483648', '99999999999999999999', '', ' ', 'he brew',
    'hebrew;drop table x', '%s%s%n%x', E'\\x', 'hébreu', '希伯来', E'\u200bhebrew',
    repeat('x', 1000000), repeat('é', 100000)]
  LOOP
    BEGIN
      PERFORM tessaly_to(date '2024-03-15', name);
      RAISE NOTICE '%: converts', left(name, 24);
    EXCEPTION WHEN OTHERS THEN
      RAISE NOTICE '%: SQLSTATE %, %', left(name, 24), SQLSTATE, left(SQLERRM, 44);
    END;
  END LOOP;
END
$$;

-- Every function refuses an unknown calendar with the same SQLSTATE.
\set VERBOSITY sqlstate
SELECT tessaly_to(date '2024-03-15', 'klingon');
SELECT tessaly_from(2024, 1, 1, 'klingon');
SELECT tessaly_valid(2024, 1, 1, 'klingon');
SELECT tessaly_date_problem(2024, 1, 1, 'klingon');
SELECT tessaly_month_name(2024, 1, 'klingon');
SELECT tessaly_month_short_name(2024, 1, 'klingon');
SELECT * FROM tessaly_holidays(2024, 'klingon');
\set VERBOSITY default

-- Dates of a calendar that lie beyond PostgreSQL's dates (4714-11-24 BC to
-- 5874897-12-31) exist, but have no date value: NULL.
SELECT tessaly_valid(5878588, 13, 29, 'hebrew') AS exists_late,
       tessaly_from(5878588, 13, 29, 'hebrew') AS late,
       tessaly_valid(-4713, 11, 23, 'gregorian') AS exists_early,
       tessaly_from(-4713, 11, 23, 'gregorian') AS early,
       tessaly_from(-4713, 11, 24, 'gregorian') AS first_postgres_date,
       tessaly_from(5874897, 12, 31, 'gregorian') AS last_postgres_date,
       tessaly_to(date '5874897-12-31', 'hebrew') AS hebrew_of_the_last;

-- Holidays at the ends of the years: the Gregorian years run from -5884322
-- to 5874897; beyond them there are none, and dates PostgreSQL cannot hold
-- are NULL. Every calendar, and all at once.
SELECT y, count(*) AS holidays, count(h.date) AS with_dates
  FROM unnest(ARRAY[-2147483648, -5884323, -5884322, -5884321, -4714, -4713, 5874896,
                    5874897, 5874898, 2147483647]) AS y,
       LATERAL tessaly_holidays(y) AS h
 GROUP BY y ORDER BY y;
SELECT count(*) AS rows, count(DISTINCT c.name) AS calendars_with_holidays
  FROM (SELECT * FROM tessaly_calendars() WHERE tessaly_calendar_has_holidays(name)) AS c,
       unnest(ARRAY[-2147483648, -5884322, -5884321, 5874896, 5874897, 2147483647]) AS y,
       LATERAL tessaly_holidays(y, c.name) AS h;

-- An error in a parallel worker reaches the client with its SQLSTATE, and
-- the next query runs.
CREATE TABLE hostile_rows AS
  SELECT d::date AS d, CASE WHEN n = 150000 THEN 'klingon' ELSE 'hebrew' END AS calendar
    FROM generate_series(date '1700-01-01', date '2199-12-31', interval '1 day')
         WITH ORDINALITY AS g(d, n);
ANALYZE hostile_rows;
SET parallel_setup_cost = 0;
SET parallel_tuple_cost = 0;
SET min_parallel_table_scan_size = 0;
SET max_parallel_workers_per_gather = 2;
SET parallel_leader_participation = off;
EXPLAIN (COSTS OFF) SELECT count(tessaly_to(d, calendar)) FROM hostile_rows;
\set VERBOSITY sqlstate
SELECT count(tessaly_to(d, calendar)) FROM hostile_rows;
\set VERBOSITY default
SELECT count(tessaly_to(d, 'hebrew')) AS converted, count(*) AS rows FROM hostile_rows;
RESET parallel_setup_cost;
RESET parallel_tuple_cost;
RESET min_parallel_table_scan_size;
RESET max_parallel_workers_per_gather;
RESET parallel_leader_participation;
DROP TABLE hostile_rows;

-- Memory: a million rows of texts, calendar names too long to be remembered
-- between rows (looked up on every row), and forty thousand years of
-- holidays leave the backend's memory where it was.
CREATE TEMP TABLE memory_before AS
  SELECT sum(total_bytes) AS bytes FROM pg_backend_memory_contexts;
SELECT count(tessaly_date_problem(n % 400, n % 15, n % 33, 'hebrew')) AS problems,
       count(tessaly_month_name(n, n % 14, 'chinese')) AS names,
       count(tessaly_from(n % 3000, 1, 1, repeat(' ', 100 + n % 2) || 'persian')) AS long_names
  FROM generate_series(1, 1000000) AS n;
SELECT count(*) AS holidays FROM generate_series(-20000, 20000) AS y, LATERAL tessaly_holidays(y);
SELECT sum(total_bytes) - (SELECT bytes FROM memory_before) < 4 * 1024 * 1024 AS bounded
  FROM pg_backend_memory_contexts;
