-- Japanese era dates: each era's first and last day both ways, the three
-- written forms, the refusals, and every day of 1873 to 2100 round trip.
SET datestyle = ISO;

SELECT d, (tessaly_to_japanese(d)).*, tessaly_japanese_text(d) AS kanji,
       tessaly_japanese_text(d, 'letter') AS letter, tessaly_japanese_text(d, 'romaji') AS romaji
  FROM (VALUES (date '1873-01-01'), (date '1912-07-29'), (date '1912-07-30'),
               (date '1926-12-24'), (date '1926-12-25'), (date '1989-01-07'),
               (date '1989-01-08'), (date '2019-04-30'), (date '2019-05-01'),
               (date '2026-12-25')) AS v(d);

-- Eras by number and by name in any form.
SELECT tessaly_from_japanese('令和', 8, 12, 25) AS kanji, tessaly_from_japanese('r', 8, 12, 25) AS letter,
       tessaly_from_japanese('Showa', 64, 1, 7) AS ascii_name,
       tessaly_from_japanese(3, 64, 1, 7) AS number;

-- Written forms read back, full-width digits and 元 included.
SELECT t, tessaly_read_japanese(t)
  FROM (VALUES ('令和8年12月25日'), ('令和元年5月1日'), ('R8.12.25'), ('Reiwa 8-12-25'),
               ('令和８年１２月２５日'), ('  showa 64-1-7 ')) AS v(t);

-- What is not an era date is NULL, and the problem says why.
SELECT tessaly_from_japanese('S', 65, 1, 1) AS showa_65,
       tessaly_from_japanese('Reiwa', 1, 4, 30) AS before_reiwa,
       tessaly_from_japanese('Kyoho', 1, 1, 1) AS no_era,
       tessaly_from_japanese(6, 1, 1, 1) AS no_era_6,
       tessaly_to_japanese(date '1872-12-31') AS before_1873,
       tessaly_japanese_text(date '1872-12-31') AS no_text,
       tessaly_japanese_text('infinity'::date) AS infinite,
       tessaly_read_japanese('S65.1.1') AS unread,
       tessaly_read_japanese('2026-12-25') AS not_japanese;
SELECT tessaly_japanese_problem('S', 65, 1, 1);
SELECT tessaly_japanese_problem('Kyoho', 1, 1, 1);
SELECT tessaly_japanese_problem(0, 1, 1, 1);
SELECT tessaly_japanese_problem('Meiji', 5, 12, 2);
SELECT tessaly_japanese_problem('R', 1, 5, 1) IS NULL AS reiwa_1_05_01_exists;
SELECT tessaly_japanese_text(date '2024-01-01', 'kana');

SELECT * FROM tessaly_japanese_eras();

-- Every day of 1873 to 2100, both ways and in each form.
SELECT count(*) AS days,
       count(*) FILTER (WHERE tessaly_from_japanese(j.era, j.year, j.month, j.day) = d) AS back,
       count(*) FILTER (WHERE tessaly_from_japanese(j.era_name, j.year, j.month, j.day) = d)
         AS back_by_name,
       count(*) FILTER (WHERE tessaly_read_japanese(tessaly_japanese_text(d)) = d
                          AND tessaly_read_japanese(tessaly_japanese_text(d, 'letter')) = d
                          AND tessaly_read_japanese(tessaly_japanese_text(d, 'romaji')) = d)
         AS read_back,
       count(*) FILTER (WHERE j.month = extract(month FROM d) AND j.day = extract(day FROM d))
         AS same_month_and_day
  FROM generate_series(date '1873-01-01', date '2100-12-31', interval '1 day') AS g(t),
       LATERAL (SELECT t::date AS d) AS c,
       LATERAL tessaly_to_japanese(d) AS j;
