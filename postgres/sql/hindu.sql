-- The Hindu calendars: each day as people write it (paksha, tithi, adhika
-- day) beside the month as people number it, both ways over every day of
-- 1900 to 2100; the reasons a date in that form is none; the festivals.
SET datestyle = ISO;

-- Krishna Janmashtami 2025: Shravana (amanta) or Bhadrapada (purnimanta)
-- Krishna Ashtami; the adhika Shravana of 2023 from 18 July.
SELECT d, c, t.*
  FROM (VALUES (date '2025-08-16'), (date '2023-07-18')) AS v(d),
       (VALUES ('hindu-lunar'), ('vikram'), ('tamil')) AS cs(c),
       LATERAL tessaly_to(d, c) AS t
  ORDER BY d, c;
SELECT tessaly_paksha(date '2025-08-16', 'vikram') AS paksha,
       tessaly_tithi(date '2025-08-16', 'vikram') AS tithi,
       tessaly_adhika_day(date '2025-08-16', 'vikram') AS adhika_day,
       tessaly_tithi(date '2025-08-16', 'tamil') AS tamil_tithi;

-- Every day of 1900 to 2100 comes back from the people's form, and the
-- single fields are the composite's.
SELECT c, count(*) AS days,
       count(*) FILTER (WHERE tessaly_from(t.year, t.ordinary_month, t.tithi, c, 'ordinary',
                                           t.paksha, t.leap_month, t.adhika_day)
                              IS DISTINCT FROM d) AS not_back,
       count(*) FILTER (WHERE t.paksha IS DISTINCT FROM tessaly_paksha(d, c)
                           OR t.tithi IS DISTINCT FROM tessaly_tithi(d, c)
                           OR t.adhika_day IS DISTINCT FROM tessaly_adhika_day(d, c))
         AS fields_differing,
       count(*) FILTER (WHERE t.adhika_day) > 1000 AS many_adhika_days
  FROM (VALUES ('hindu-lunar'), ('vikram')) AS cs(c),
       generate_series(date '1900-01-01', date '2100-12-31', interval '1 day') AS g(moment),
       LATERAL (SELECT moment::date AS d) AS days,
       LATERAL (SELECT * FROM tessaly_to(d, c) OFFSET 0) AS t
  GROUP BY c ORDER BY c;

-- Dates as people write them, and why some are none.
SELECT tessaly_from(1947, 5, 8, 'hindu-lunar', 'ordinary', 2) AS janmashtami,
       tessaly_from(2082, 6, 8, 'vikram', 'ordinary', paksha => 2) AS in_vikram,
       tessaly_from(1945, 5, 1, 'hindu-lunar', 'ordinary', 1, leap_month => true) AS adhika,
       tessaly_valid(1904, 11, 1, 'hindu-lunar', 'ordinary', 1) AS magha_1904;
SELECT tessaly_date_problem(1904, 11, 1, 'hindu-lunar', 'ordinary', 1);
SELECT tessaly_date_problem(1947, 5, 8, 'hindu-lunar', 'ordinary', 2, adhika_day => true);
SELECT tessaly_date_problem(1947, 5, 16, 'hindu-lunar', 'ordinary', 1);
SELECT tessaly_from(5785, 6, 1, 'hebrew', 'ordinary', 1);
SELECT tessaly_from(1947, 5, 8, 'hindu-lunar', 'position', 2);

-- Months by name, and the festivals of 2025 as published.
SELECT tessaly_month_name(1945, 5, 'hindu-lunar') AS adhika,
       tessaly_month_name(2080, 1, 'vikram') AS first, tessaly_month_name(2080, 15, 'vikram') AS last;
SELECT date, key, name, year, month, day FROM tessaly_holidays(2025, 'hindu-lunar');
SELECT date, key FROM tessaly_holidays(2025, 'tamil');
