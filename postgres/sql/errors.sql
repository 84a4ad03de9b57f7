-- An unknown calendar is an error with SQLSTATE 22023 (invalid_parameter_value);
-- nothing an argument holds can crash the server.
\set VERBOSITY terse
SELECT tessaly_to(date '2024-03-15', 'klingon');
SELECT tessaly_from(2024, 1, 1, '');
SELECT tessaly_valid(2024, 1, 1, '0');
SELECT tessaly_month_name(2024, 1, '99');
SELECT tessaly_date_problem(2024, 1, 1, '   ');
SELECT tessaly_month_short_name(2024, 1, 'gregorian ian');
SELECT length(repeat('x', 100000)), tessaly_to(date '2024-03-15', repeat('x', 100000)) IS NULL;
SELECT tessaly_to(date '2024-03-15', 'grégorien');

DO $$
BEGIN
  PERFORM tessaly_to(date '2024-03-15', 'klingon');
EXCEPTION WHEN invalid_parameter_value THEN
  RAISE NOTICE 'SQLSTATE %', SQLSTATE;
END
$$;

-- The unknown name is looked up again on every row, not cached as known.
SELECT tessaly_to(date '2024-03-15', c)
  FROM (VALUES ('hebrew'), ('hebrew'), ('klingon')) AS v(c);
\set VERBOSITY default

-- Extreme arguments in every calendar: no date, a reason for each, no crash.
SELECT count(tessaly_from(y, m, d, c.name)) AS dates,
       count(*) FILTER (WHERE tessaly_valid(y, m, d, c.name)) AS valid,
       count(*) FILTER (WHERE tessaly_date_problem(y, m, d, c.name) IS NULL) AS without_problem
  FROM tessaly_calendars() AS c,
       (VALUES (2147483647), (-2147483648), (2147483646), (-2147483647)) AS ys(y),
       (VALUES (-2147483648), (0), (1), (13), (14), (2147483647)) AS ms(m),
       (VALUES (-2147483648), (0), (1), (31), (2147483647)) AS ds(d);
SELECT c.number, count(tessaly_to(d, c.name)) AS dates
  FROM tessaly_calendars() AS c,
       (VALUES (date '4714-11-24 BC'), (date '4714-11-25 BC'), (date '5874897-12-31'),
               (date '5874897-12-30'), (date 'infinity'), (date '-infinity')) AS v(d)
 WHERE c.number <= 9
 GROUP BY c.number ORDER BY c.number;
SELECT count(tessaly_month_name(y, m, c.name)) AS named,
       count(tessaly_month_short_name(y, m, c.name)) AS short_named
  FROM tessaly_calendars() AS c,
       (VALUES (2147483647), (-2147483648)) AS ys(y),
       (VALUES (-2147483648), (0), (1), (13), (14), (2147483647)) AS ms(m);
