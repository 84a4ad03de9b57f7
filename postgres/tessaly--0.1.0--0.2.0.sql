-- tessaly 0.2.0: dates in the terms people write them. Months as people
-- number them beside the positions, years counted by the Gregorian year in
-- which they begin, date-times, single-field functions, names in each
-- calendar's own script, holidays by region.
\echo Use "ALTER EXTENSION tessaly UPDATE TO '0.2.0'" to load this file. \quit

-- Each month as people number it: Hebrew Adar I is leap month 6 and Adar
-- II month 6; a Chinese leap month bears the number of the month it
-- follows.
ALTER TYPE tessaly_date ADD ATTRIBUTE ordinary_month integer;
ALTER TYPE tessaly_date ADD ATTRIBUTE leap_month boolean;
-- The Hindu lunisolar calendars (hindu-lunar, vikram) also give each day
-- as people write it: paksha (1 Shukla, 2 Krishna), the tithi of the paksha
-- (1 to 15) and whether it is the adhika (second) day of its tithi; 0, 0 and
-- false in the other calendars, so that a date's row IS NOT NULL.
ALTER TYPE tessaly_date ADD ATTRIBUTE paksha integer;
ALTER TYPE tessaly_date ADD ATTRIBUTE tithi integer;
ALTER TYPE tessaly_date ADD ATTRIBUTE adhika_day boolean;
COMMENT ON TYPE tessaly_date IS
  'a date of one of the calendars: year, month position, day, the month as people number '
  'it (ordinary_month, leap_month), and a Hindu lunisolar day as people write it (paksha, '
  'tithi, adhika_day)';

-- years: 'era', or 'gregorian' for the Chinese, Korean and Vietnamese
-- calendars counted by the Gregorian year in which each year begins.
CREATE FUNCTION tessaly_to(day date, calendar text, years text) RETURNS tessaly_date
  AS 'MODULE_PATHNAME', 'tessaly_to_years'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
COMMENT ON FUNCTION tessaly_to(date, text, text) IS
  'the date of a day in a calendar, its years counted as years says (era or gregorian)';

-- A timestamp is the day it falls in; a timestamptz the day it falls in at
-- the session's time zone (TimeZone), so that form is STABLE.
CREATE FUNCTION tessaly_to(moment timestamp, calendar text) RETURNS tessaly_date
  AS 'SELECT tessaly_to($1::date, $2)'
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION tessaly_to(timestamp, text) IS
  'the date of the day of a timestamp in a calendar';
CREATE FUNCTION tessaly_to(moment timestamptz, calendar text) RETURNS tessaly_date
  AS 'SELECT tessaly_to($1::date, $2)'
  LANGUAGE sql STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION tessaly_to(timestamptz, text) IS
  'the date of the day of a timestamptz at the session''s time zone in a calendar';

-- One field each, in one library call: (tessaly_to(d, c)).* calls
-- tessaly_to once per field; these, or tessaly_to in FROM (LATERAL), once.
CREATE FUNCTION tessaly_year(day date, calendar text) RETURNS integer
  AS 'MODULE_PATHNAME', 'tessaly_date_year'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
CREATE FUNCTION tessaly_month(day date, calendar text) RETURNS integer
  AS 'MODULE_PATHNAME', 'tessaly_date_month'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
CREATE FUNCTION tessaly_day(day date, calendar text) RETURNS integer
  AS 'MODULE_PATHNAME', 'tessaly_date_day'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
CREATE FUNCTION tessaly_ordinary_month(day date, calendar text) RETURNS integer
  AS 'MODULE_PATHNAME', 'tessaly_date_ordinary_month'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
CREATE FUNCTION tessaly_leap_month(day date, calendar text) RETURNS boolean
  AS 'MODULE_PATHNAME', 'tessaly_date_leap_month'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
COMMENT ON FUNCTION tessaly_year(date, text) IS 'the year of a day in a calendar';
COMMENT ON FUNCTION tessaly_month(date, text) IS 'the month position of a day in a calendar';
COMMENT ON FUNCTION tessaly_day(date, text) IS 'the day of the month of a day in a calendar';
COMMENT ON FUNCTION tessaly_ordinary_month(date, text) IS
  'the month of a day in a calendar as people number it';
COMMENT ON FUNCTION tessaly_leap_month(date, text) IS
  'whether the month of a day in a calendar is its year''s leap month';
CREATE FUNCTION tessaly_paksha(day date, calendar text) RETURNS integer
  AS 'MODULE_PATHNAME', 'tessaly_date_paksha'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
CREATE FUNCTION tessaly_tithi(day date, calendar text) RETURNS integer
  AS 'MODULE_PATHNAME', 'tessaly_date_tithi'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
CREATE FUNCTION tessaly_adhika_day(day date, calendar text) RETURNS boolean
  AS 'MODULE_PATHNAME', 'tessaly_date_adhika_day'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
COMMENT ON FUNCTION tessaly_paksha(date, text) IS
  'the paksha of a day in a Hindu lunisolar calendar: 1 Shukla, 2 Krishna (0 in the others)';
COMMENT ON FUNCTION tessaly_tithi(date, text) IS
  'the tithi (1 to 15 of its paksha) of a day in a Hindu lunisolar calendar (0 in the others)';
COMMENT ON FUNCTION tessaly_adhika_day(date, text) IS
  'whether a day in a Hindu lunisolar calendar is the second of a tithi that holds two sunrises';

-- Dates written otherwise: months 'position' or 'ordinary' (with
-- leap_month), years 'era' or 'gregorian'.
CREATE FUNCTION tessaly_from(year integer, month integer, day integer, calendar text,
                             months text, leap_month boolean DEFAULT false,
                             years text DEFAULT 'era') RETURNS date
  AS 'MODULE_PATHNAME', 'tessaly_from_written'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
COMMENT ON FUNCTION tessaly_from(integer, integer, integer, text, text, boolean, text) IS
  'the day of a date written with months as positions or ordinary, years in the era or '
  'gregorian; NULL for a date that does not exist';
CREATE FUNCTION tessaly_valid(year integer, month integer, day integer, calendar text,
                              months text, leap_month boolean DEFAULT false,
                              years text DEFAULT 'era') RETURNS boolean
  AS 'MODULE_PATHNAME', 'tessaly_valid_written'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
COMMENT ON FUNCTION tessaly_valid(integer, integer, integer, text, text, boolean, text) IS
  'whether a date written so exists in a calendar';
CREATE FUNCTION tessaly_date_problem(year integer, month integer, day integer, calendar text,
                                     months text, leap_month boolean DEFAULT false,
                                     years text DEFAULT 'era') RETURNS text
  AS 'MODULE_PATHNAME', 'tessaly_date_problem_written'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
COMMENT ON FUNCTION tessaly_date_problem(integer, integer, integer, text, text, boolean, text) IS
  'why a date written so does not exist in a calendar; NULL when it does';

-- A Hindu lunisolar date as people write it: months 'ordinary', the day the
-- tithi of paksha (1 Shukla, 2 Krishna), adhika_day for the second day of
-- a tithi that holds two sunrises.
CREATE FUNCTION tessaly_from(year integer, month integer, day integer, calendar text,
                             months text, paksha integer, leap_month boolean DEFAULT false,
                             adhika_day boolean DEFAULT false, years text DEFAULT 'era')
  RETURNS date
  AS 'MODULE_PATHNAME', 'tessaly_from_tithi'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
COMMENT ON FUNCTION tessaly_from(integer, integer, integer, text, text, integer, boolean, boolean,
                                 text) IS
  'the day of a Hindu lunisolar date as people write it (the day its tithi of a paksha); '
  'NULL for a date that does not exist';
CREATE FUNCTION tessaly_valid(year integer, month integer, day integer, calendar text,
                              months text, paksha integer, leap_month boolean DEFAULT false,
                              adhika_day boolean DEFAULT false, years text DEFAULT 'era')
  RETURNS boolean
  AS 'MODULE_PATHNAME', 'tessaly_valid_tithi'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
COMMENT ON FUNCTION tessaly_valid(integer, integer, integer, text, text, integer, boolean,
                                  boolean, text) IS
  'whether a Hindu lunisolar date as people write it exists';
CREATE FUNCTION tessaly_date_problem(year integer, month integer, day integer, calendar text,
                                     months text, paksha integer, leap_month boolean DEFAULT false,
                                     adhika_day boolean DEFAULT false, years text DEFAULT 'era')
  RETURNS text
  AS 'MODULE_PATHNAME', 'tessaly_date_problem_tithi'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
COMMENT ON FUNCTION tessaly_date_problem(integer, integer, integer, text, text, integer, boolean,
                                         boolean, text) IS
  'why a Hindu lunisolar date as people write it does not exist; NULL when it does';

-- Names in the calendar's own script (CLDR's, shipped with the library).
-- locale: 'native' (the calendar's own), 'en', or its tag with a numbering
-- system ('ar-u-nu-latn').
CREATE FUNCTION tessaly_month_name(year integer, month integer, calendar text, locale text)
  RETURNS text
  AS 'MODULE_PATHNAME', 'tessaly_native_month_name_text'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
COMMENT ON FUNCTION tessaly_month_name(integer, integer, text, text) IS
  'the name of a month position in the calendar''s own script';
CREATE FUNCTION tessaly_written_date(year integer, month integer, day integer, calendar text,
                                     locale text DEFAULT 'native',
                                     months text DEFAULT 'position',
                                     leap_month boolean DEFAULT false,
                                     years text DEFAULT 'era') RETURNS text
  AS 'MODULE_PATHNAME', 'tessaly_written_date_text'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
COMMENT ON FUNCTION tessaly_written_date(integer, integer, integer, text, text, text, boolean,
                                         text) IS
  'a date as its calendar''s users write it; NULL for a date that does not exist';
CREATE FUNCTION tessaly_year_name(year integer, calendar text, locale text DEFAULT 'native',
                                  years text DEFAULT 'era') RETURNS text
  AS 'MODULE_PATHNAME', 'tessaly_year_name_text'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
COMMENT ON FUNCTION tessaly_year_name(integer, text, text, text) IS
  'the name of a Chinese, Korean or Vietnamese year in the sixty-year cycle';

CREATE FUNCTION tessaly_calendar_has_holidays(calendar text) RETURNS boolean
  AS 'MODULE_PATHNAME', 'tessaly_calendar_has_holidays_of'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
COMMENT ON FUNCTION tessaly_calendar_has_holidays(text) IS
  'whether a calendar has holidays of its own (tessaly_holidays of one without is an error)';

CREATE FUNCTION tessaly_holidays(
    gregorian_year integer, text, text, OUT key text, OUT name text, OUT calendar text,
    OUT year integer, OUT month integer, OUT day integer, OUT date date, OUT days integer,
    OUT region text)
  RETURNS SETOF record
  AS 'MODULE_PATHNAME', 'tessaly_holidays_in'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE ROWS 20;
COMMENT ON FUNCTION tessaly_holidays(integer, text, text) IS
  'the holidays of one calendar in a Gregorian year, in one region (diaspora or israel)';

-- Japanese era dates: a view of the Gregorian calendar from 1 January 1873
-- (Meiji 6) on. Eras are numbers (1 Meiji to 5 Reiwa) or names in any form.
CREATE TYPE tessaly_japanese_date AS (
  era integer, era_name text, year integer, month integer, day integer);
COMMENT ON TYPE tessaly_japanese_date IS
  'a Japanese era date: era number and name, year of the era, Gregorian month and day';

CREATE FUNCTION tessaly_to_japanese(day date) RETURNS tessaly_japanese_date
  AS 'MODULE_PATHNAME', 'tessaly_to_japanese_row'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
COMMENT ON FUNCTION tessaly_to_japanese(date) IS
  'the Japanese era date of a day; NULL before 1873';

CREATE FUNCTION tessaly_from_japanese(era text, year integer, month integer, day integer)
  RETURNS date
  AS 'MODULE_PATHNAME', 'tessaly_from_japanese_named'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
CREATE FUNCTION tessaly_from_japanese(era integer, year integer, month integer, day integer)
  RETURNS date
  AS 'MODULE_PATHNAME', 'tessaly_from_japanese_numbered'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
COMMENT ON FUNCTION tessaly_from_japanese(text, integer, integer, integer) IS
  'the day of a Japanese era date (era by name: Reiwa, R, ...); NULL for one that does not exist';
COMMENT ON FUNCTION tessaly_from_japanese(integer, integer, integer, integer) IS
  'the day of a Japanese era date (era by number); NULL for one that does not exist';

CREATE FUNCTION tessaly_japanese_text(day date, form text DEFAULT 'kanji') RETURNS text
  AS 'MODULE_PATHNAME', 'tessaly_japanese_text_of'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
COMMENT ON FUNCTION tessaly_japanese_text(date, text) IS
  'a day as a Japanese era date, in the form kanji, letter or romaji; NULL before 1873';

CREATE FUNCTION tessaly_read_japanese(text) RETURNS date
  AS 'MODULE_PATHNAME', 'tessaly_read_japanese_text'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
COMMENT ON FUNCTION tessaly_read_japanese(text) IS
  'the day of a Japanese era date written in any of its forms; NULL for a text that is not one';

CREATE FUNCTION tessaly_japanese_problem(era text, year integer, month integer, day integer)
  RETURNS text
  AS 'MODULE_PATHNAME', 'tessaly_japanese_problem_named'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
CREATE FUNCTION tessaly_japanese_problem(era integer, year integer, month integer, day integer)
  RETURNS text
  AS 'MODULE_PATHNAME', 'tessaly_japanese_problem_numbered'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
COMMENT ON FUNCTION tessaly_japanese_problem(text, integer, integer, integer) IS
  'why a Japanese era date does not exist; NULL when it does';
COMMENT ON FUNCTION tessaly_japanese_problem(integer, integer, integer, integer) IS
  'why a Japanese era date does not exist; NULL when it does';

CREATE FUNCTION tessaly_japanese_eras(
    OUT number integer, OUT name text, OUT kanji text, OUT letter text, OUT first_day date,
    OUT last_day date)
  RETURNS SETOF record
  AS 'MODULE_PATHNAME', 'tessaly_japanese_eras'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE ROWS 5;
COMMENT ON FUNCTION tessaly_japanese_eras() IS
  'the Japanese eras: number, names, first day and last day (NULL for the present era)';
