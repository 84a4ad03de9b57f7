-- The Korean and Vietnamese calendars, from the tables built into the
-- library: beside the Chinese one in one query, by name, alias and number.
SET datestyle = ISO;

-- Chuseok 2025 (15th of the 8th month, after a leap sixth month: position 9),
-- Seollal 1997 a day after China's new year, Tet 1985 a month before it.
SELECT d, tessaly_to(d, 'chinese') AS chinese, tessaly_to(d, 'korean') AS korean,
       tessaly_to(d, 'vietnamese') AS vietnamese
  FROM (VALUES (date '2025-10-06'), (date '1997-02-08'), (date '1985-01-21')) AS v(d);
SELECT tessaly_from(4662, 9, 15, 'dangi') AS chuseok_2025,
       tessaly_from(4662, 9, 15, 'korean-lunar') AS same_day,
       tessaly_from(4622, 1, 1, 'vietnamese-lunar') AS tet_1985,
       tessaly_from(4622, 1, 1, '19') AS by_number,
       tessaly_from(4622, 1, 1, 'chinese') AS chinese_new_year_1985;

-- Every day of the tables' years converts both ways, the last year's too;
-- the years beside them do not.
SELECT tessaly_from(4282, 1, 1, 'korean') AS first_day,
       tessaly_from(4942, 1, 1, 'korean') AS last_new_year,
       tessaly_to(date '2306-02-13', 'vietnamese') AS last_day,
       tessaly_to(date '2306-02-14', 'vietnamese') AS after_the_table,
       tessaly_from(4943, 1, 1, 'korean') AS year_after;
SELECT tessaly_valid(4662, 13, 29, 'korean') AS month_13_of_a_leap_year,
       tessaly_valid(4661, 13, 1, 'vietnamese') AS month_13_of_a_common_year;

-- Chuseok as people write it (the 15th of the 8th month of the year that
-- began in 2025), and the two calendars' new years and Chuseok as holidays.
SELECT tessaly_from(2025, 8, 15, 'korean', 'ordinary', years => 'gregorian') AS chuseok;
SELECT calendar, key, date FROM tessaly_holidays(2025)
 WHERE key IN ('seollal', 'chuseok', 'tet') ORDER BY date, calendar;
