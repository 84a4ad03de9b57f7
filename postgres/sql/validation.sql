-- Dates that do not exist: NULL from tessaly_from, false from tessaly_valid,
-- and the command's message from tessaly_date_problem.
SET datestyle = ISO;
SELECT calendar, year, month, day,
       tessaly_from(year, month, day, calendar) AS date,
       tessaly_valid(year, month, day, calendar) AS valid,
       tessaly_date_problem(year, month, day, calendar) AS problem
  FROM (VALUES ('gregorian', 2024, 2, 29), ('gregorian', 2024, 2, 30),
               ('gregorian', 2023, 2, 29), ('gregorian', 2024, 13, 1),
               ('gregorian', 2024, 0, 1), ('gregorian', 2024, 1, 0),
               ('gregorian', 2024, 1, -1), ('julian', 1900, 2, 29),
               ('hebrew', 5784, 7, 1), ('hebrew', 5785, 7, 15), ('hebrew', 5785, 14, 1),
               ('islamic', 1445, 12, 30), ('islamic', 1446, 12, 30),
               ('french-republican', 231, 13, 6), ('french-republican', 232, 13, 6),
               ('french-republican', 232, 13, 7),
               ('persian', 1403, 12, 30), ('persian', 1402, 12, 30),
               ('persian', 2328, 1, 1), ('persian', -1097, 12, 29),
               ('julian-gregorian', 1582, 10, 4), ('julian-gregorian', 1582, 10, 5),
               ('julian-gregorian', 1582, 10, 14), ('julian-gregorian', 1582, 10, 15),
               ('chinese', 4661, 13, 1), ('chinese', 4660, 13, 1), ('chinese', 4281, 1, 1),
               ('persian-modern', 2147483647, 1, 1), ('gregorian', -2147483648, 1, 1))
         AS v(calendar, year, month, day);

-- Month names of layout positions; NULL for a position the year does not have.
SELECT calendar, year, month, tessaly_month_name(year, month, calendar) AS name,
       tessaly_month_short_name(year, month, calendar) AS short_name
  FROM (VALUES ('gregorian', 2024, 1), ('gregorian', 2024, 13), ('hebrew', 5784, 6),
               ('hebrew', 5784, 7), ('hebrew', 5785, 6), ('hebrew', 5785, 7),
               ('islamic', 1445, 9), ('french-republican', 232, 1),
               ('french-republican', 232, 13), ('persian', 1403, 12),
               ('chinese', 4660, 2), ('chinese', 4660, 3), ('chinese', 4660, 13),
               ('chinese', 4661, 13), ('chinese', 4943, 1), ('julian', 2024, 0),
               ('julian', 2024, 14), ('julian', 2147483647, 1))
         AS v(calendar, year, month);

-- The calendars the library has (the first nine; later ones are added after them).
SELECT * FROM tessaly_calendars() WHERE number <= 9 ORDER BY number;
