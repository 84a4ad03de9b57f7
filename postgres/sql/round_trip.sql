-- Every day of 1900 to 2100 in every calendar: tessaly_from gives back the
-- day that tessaly_to converted, every converted date is valid, and the days
-- of each calendar's dates follow each other.
SET datestyle = ISO;
CREATE TEMP TABLE every_day AS
  SELECT d::date AS d
    FROM generate_series(date '1900-01-01', date '2100-12-31', interval '1 day') AS d;

CREATE TEMP TABLE converted AS
  SELECT c.name, e.d, tessaly_to(e.d, c.name) AS t
    FROM tessaly_calendars() AS c, every_day AS e;

-- Days that do not come back, or whose date is refused: none, in any calendar.
SELECT name, d, t
  FROM converted
 WHERE t IS NOT NULL
   AND (tessaly_from((t).year, (t).month, (t).day, name) IS DISTINCT FROM d
        OR NOT tessaly_valid((t).year, (t).month, (t).day, name))
 ORDER BY name, d
 LIMIT 10;

-- Consecutive days are the same date plus one day, or the first day of a
-- month after the last one of the month before: never a gap or a repeat.
SELECT name, d, t, prev
  FROM (SELECT name, d, t, lag(t) OVER (PARTITION BY name ORDER BY d) AS prev
          FROM converted WHERE t IS NOT NULL) AS w
 WHERE prev IS NOT NULL
   AND NOT (((t).year, (t).month) = ((prev).year, (prev).month) AND (t).day = (prev).day + 1)
   AND NOT ((t).day = 1 AND ((t).year, (t).month) > ((prev).year, (prev).month)
            AND NOT tessaly_valid((prev).year, (prev).month, (prev).day + 1, name))
 ORDER BY name, d
 LIMIT 10;

-- How many of the 73414 days each calendar converts: all of them (the
-- installed Chinese table runs from 1645 to 2302).
SELECT c.number, c.name, count(t) AS converted, min(d) FILTER (WHERE t IS NOT NULL) AS first,
       max(d) FILTER (WHERE t IS NOT NULL) AS last
  FROM converted JOIN tessaly_calendars() AS c USING (name)
 WHERE c.number <= 9
 GROUP BY c.number, c.name ORDER BY c.number;

-- Validation agrees with the conversions: over every month position and day
-- (and the ones beyond) of the years around 2000, a date is valid exactly
-- when tessaly_from gives a day, which converts back to the same date.
CREATE TEMP TABLE grid AS
  SELECT c.name, y.year, m.month, d.day,
         tessaly_valid(y.year, m.month, d.day, c.name) AS valid,
         tessaly_from(y.year, m.month, d.day, c.name) AS date
    FROM tessaly_calendars() AS c
         CROSS JOIN LATERAL (SELECT DISTINCT (t).year FROM converted
                              WHERE converted.name = c.name
                                AND d BETWEEN date '1999-01-01' AND date '2001-12-31') AS y
         CROSS JOIN generate_series(-1, 14) AS m(month)
         CROSS JOIN generate_series(-1, 32) AS d(day);
SELECT name, year, month, day, valid, date, tessaly_to(date, name) AS back
  FROM grid
 WHERE valid IS DISTINCT FROM (date IS NOT NULL)
    OR (date IS NOT NULL AND (SELECT ROW(t.year, t.month, t.day) FROM tessaly_to(date, name) AS t)
                             IS DISTINCT FROM ROW(year, month, day))
 ORDER BY name, year, month, day
 LIMIT 10;
SELECT bool_or(valid) AS some_valid, bool_or(NOT valid) AS some_invalid FROM grid;
