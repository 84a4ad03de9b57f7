-- Dates in the terms people write them: months as people number them,
-- years by the Gregorian year they begin in, timestamps, single fields,
-- names in each calendar's own script, holidays of every calendar.
SET datestyle = ISO;

-- Every date has its month as people number it: Adar I is leap month 6.
SELECT d, (tessaly_to(d, 'hebrew')).*
  FROM (VALUES (date '2024-02-14'), (date '2024-03-15'), (date '2025-07-25')) AS v(d);
-- In FROM, tessaly_to is called once a row; the years of the Chinese
-- calendar by the Gregorian year in which they begin.
SELECT d, t.*
  FROM (VALUES (date '2025-01-29'), (date '2025-07-25')) AS v(d),
       LATERAL tessaly_to(d, 'chinese', 'gregorian') AS t;
SELECT tessaly_year(d, 'chinese') AS year, tessaly_month(d, 'chinese') AS month,
       tessaly_day(d, 'chinese') AS day, tessaly_ordinary_month(d, 'chinese') AS ordinary_month,
       tessaly_leap_month(d, 'chinese') AS leap_month
  FROM (VALUES (date '2025-07-25'), (date '1600-01-01'), (date 'infinity')) AS v(d);

-- The single fields are the composite's, and every date comes back from
-- its ordinary form, over two centuries.
SELECT c, count(*) FILTER (WHERE t.year IS DISTINCT FROM tessaly_year(d, c)
                             OR t.month IS DISTINCT FROM tessaly_month(d, c)
                             OR t.day IS DISTINCT FROM tessaly_day(d, c)
                             OR t.ordinary_month IS DISTINCT FROM tessaly_ordinary_month(d, c)
                             OR t.leap_month IS DISTINCT FROM tessaly_leap_month(d, c))
         AS fields_differing,
       count(*) FILTER (WHERE tessaly_from(t.year, t.ordinary_month, t.day, c, 'ordinary',
                                           t.leap_month) IS DISTINCT FROM d) AS not_back
  FROM (VALUES ('hebrew'), ('chinese'), ('gregorian'), ('coptic')) AS cs(c),
       generate_series(date '1900-01-01', date '2099-12-31', interval '3 days') AS g(moment),
       LATERAL (SELECT moment::date AS d) AS x,
       LATERAL tessaly_to(d, c) AS t
 GROUP BY c ORDER BY c;

-- The 15th of the 8th lunar month of 2025, after a leap sixth month; as a
-- position, month 8 is the seventh.
SELECT tessaly_from(2025, 8, 15, 'chinese', 'ordinary', years => 'gregorian') AS chuseok,
       tessaly_from(4662, 8, 15, 'chinese') AS position_8;
SELECT tessaly_valid(5784, 6, 30, 'hebrew', 'ordinary', true) AS adar_i_30,
       tessaly_valid(5785, 6, 1, 'hebrew', 'ordinary', true) AS no_adar_i,
       tessaly_date_problem(5785, 6, 1, 'hebrew', 'ordinary', true) AS why,
       tessaly_date_problem(5784, 6, 30, 'hebrew', months => 'ordinary') AS why_not_adar_ii;
SELECT tessaly_date_problem(2025, 8, 15, 'chinese') AS era_year_expected;

-- A timestamp is its day; a timestamptz its day at the session's time zone.
SET TimeZone = 'Asia/Tokyo';
SELECT tessaly_to(timestamptz '2024-03-15 15:30+00', 'gregorian') AS in_tokyo,
       tessaly_to(timestamp '2024-03-15 23:30', 'gregorian') AS wall_clock;
SET TimeZone = 'UTC';
SELECT tessaly_to(timestamptz '2024-03-15 15:30+00', 'gregorian') AS in_utc;
RESET TimeZone;

-- Dates as their calendars' users write them.
SELECT tessaly_written_date(5784, 7, 5, 'hebrew') AS hebrew,
       tessaly_written_date(1445, 9, 5, 'islamic') AS islamic,
       tessaly_written_date(1445, 9, 5, 'islamic', 'ar-u-nu-latn') AS latin_digits,
       tessaly_written_date(2025, 6, 15, 'chinese', months => 'ordinary', leap_month => true,
                            years => 'gregorian') AS chinese,
       tessaly_written_date(5784, 7, 5, 'hebrew', 'en') AS english,
       tessaly_written_date(5785, 7, 5, 'hebrew') AS no_such_date;
SELECT tessaly_month_name(5784, 6, 'hebrew', 'native') AS adar_i,
       tessaly_year_name(2025, 'chinese', years => 'gregorian') AS yisi;

-- Holidays of every calendar that has them, by region.
SELECT key, date FROM tessaly_holidays(2025, 'umm-al-qura') WHERE key = 'eid-al-fitr';
SELECT key, date FROM tessaly_holidays(2024, 'ethiopic') ORDER BY date;
SELECT DISTINCT region FROM tessaly_holidays(2025, 'hebrew', 'israel') ORDER BY region;
SELECT name FROM tessaly_calendars() WHERE NOT tessaly_calendar_has_holidays(name) ORDER BY number;

\set VERBOSITY terse
SELECT tessaly_to(date '2024-03-15', 'hijri');
SELECT * FROM tessaly_holidays(2025, 'minguo');
SELECT * FROM tessaly_holidays(2025, 'hebrew', 'jerusalem');
SELECT tessaly_to(date '2024-03-15', 'hebrew', 'gregorian');
SELECT tessaly_from(1, 1, 1, 'hebrew', 'lunar');
SELECT tessaly_from(5784, 6, 1, 'hebrew', 'position', true);
SELECT tessaly_written_date(5784, 7, 5, 'hebrew', 'ar');
