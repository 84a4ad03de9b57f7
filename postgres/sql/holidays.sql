-- Holidays come from the support library: the rows of one calendar and of
-- all, each date the day of its calendar date, and years that have none.
SET datestyle = ISO;

SELECT * FROM tessaly_holidays(2025, 'hebrew');

SELECT key, calendar, date FROM tessaly_holidays(2025) WHERE calendar = 'chinese';

-- Every holiday of 1900 to 2100 is the day its calendar date names, and
-- falls in the year it was asked for.
SELECT y, h.key, h.calendar, h.year, h.month, h.day, h.date
  FROM generate_series(1900, 2100) AS y, LATERAL tessaly_holidays(y) AS h
 WHERE tessaly_from(h.year, h.month, h.day, h.calendar) IS DISTINCT FROM h.date
    OR extract(year FROM h.date) <> y
 LIMIT 10;

SELECT count(*) AS none FROM tessaly_holidays(2147483647);
SELECT count(*) AS holidays, count(date) AS in_postgres_dates FROM tessaly_holidays(-4713);
\set VERBOSITY terse
SELECT * FROM tessaly_holidays(2025, 'klingon');
