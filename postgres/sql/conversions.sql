-- Days to dates and back in every calendar, by name, alias and number.
SET datestyle = ISO;

-- One day in each calendar, and back.
SELECT calendar, t.year, t.month, t.day,
       tessaly_from(t.year, t.month, t.day, calendar) AS back
  FROM (VALUES ('gregorian'), ('julian'), ('hebrew'), ('islamic'), ('french-republican'),
               ('persian'), ('julian-gregorian'), ('chinese'), ('persian-modern')) AS c(calendar),
       LATERAL tessaly_to(date '2024-03-15', calendar) AS t;

-- Names in any case, '-' and '_' alike, aliases and numbers.
SELECT tessaly_to(date '2024-03-15', 'Jewish') AS jewish,
       tessaly_to(date '2024-03-15', ' Persian_Modern ') AS persian_modern,
       tessaly_to(date '2024-03-15', '4') AS number_4,
       tessaly_from(1445, 9, 5, 'Islamic_Civil') AS islamic_civil;

-- The reform: 4 October 1582 (Julian) was followed by 15 October (Gregorian).
SELECT d, tessaly_to(d, 'julian-gregorian') AS joined, tessaly_to(d, 'julian') AS julian
  FROM (VALUES (date '1582-10-14'), (date '1582-10-15')) AS v(d);
SELECT tessaly_from(1582, 10, 4, 'julian-gregorian') AS last_julian,
       tessaly_from(1582, 10, 15, 'julian-gregorian') AS first_gregorian;

-- Hebrew leap months, French complementary days.
SELECT tessaly_to(date '2024-03-11', 'hebrew') AS adar_ii_5784,
       tessaly_from(5785, 6, 1, 'hebrew') AS adar_5785,
       tessaly_to(date '2024-09-21', 'french-republican') AS sixth_complementary_day;

-- The Chinese calendar converts within the installed table: days from
-- 1645-01-28 to 2302-07-28, and every date of its years 4282 to 4942, the
-- last ones only to days.
SELECT d, tessaly_to(d, 'chinese') AS chinese
  FROM (VALUES (date '1645-01-27'), (date '1645-01-28'), (date '2302-07-28'),
               (date '2302-07-29')) AS v(d);
SELECT tessaly_from(4282, 1, 1, 'chinese') AS first_day,
       tessaly_from(4942, 1, 1, 'chinese') AS last_new_year,
       tessaly_from(4943, 1, 1, 'chinese') AS after_the_table;

-- The ends of PostgreSQL's dates, and infinity.
SELECT d, tessaly_to(d, 'gregorian') AS gregorian, tessaly_to(d, 'julian') AS julian
  FROM (VALUES (date '4714-11-24 BC'), (date '5874897-12-31'), (date 'infinity'),
               (date '-infinity')) AS v(d);
SELECT tessaly_from(-4713, 11, 24, 'gregorian') AS first_date,
       tessaly_from(-4713, 11, 23, 'gregorian') AS before_it,
       tessaly_from(5874897, 12, 31, 'gregorian') AS last_date;

-- Gregorian dates agree with PostgreSQL's own over its whole range, every
-- 997th day (PostgreSQL has no year 0: its 1 BC is the astronomical year 0).
-- The library's year search stops short of the last years of its range, so
-- the last days have no date.
SELECT count(*) AS days, count(t) AS converted, max(d) FILTER (WHERE t IS NOT NULL) AS last,
       count(*) FILTER (WHERE (t).year <> extract(year FROM d)
                                          + CASE WHEN extract(year FROM d) < 0 THEN 1 ELSE 0 END
                           OR (t).month <> extract(month FROM d)
                           OR (t).day <> extract(day FROM d)) AS differ
  FROM (SELECT d, tessaly_to(d, 'gregorian') AS t
          FROM (SELECT date '4714-11-24 BC' + i AS d
                  FROM generate_series(0, 2145031948, 997) AS i) AS days) AS converted;

-- STRICT: a NULL argument gives NULL.
SELECT tessaly_to(NULL, 'hebrew') IS NULL AS to_null,
       tessaly_from(NULL, 1, 1, 'hebrew') IS NULL AS from_null,
       tessaly_from(5785, 1, 1, NULL) IS NULL AS calendar_null;

-- A column converted in one query, with the composite's fields.
CREATE TEMP TABLE days AS
  SELECT date '2024-03-15' + i AS d FROM generate_series(0, 6) AS i;
SELECT d, (tessaly_to(d, 'islamic')).*,
       tessaly_month_name((tessaly_to(d, 'islamic')).year, (tessaly_to(d, 'islamic')).month,
                          'islamic') AS month_name
  FROM days ORDER BY d;
