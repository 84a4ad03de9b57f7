-- The tessaly extension's SQL objects: thin wrappers of the C functions in
-- tessaly.c, each IMMUTABLE, STRICT and PARALLEL SAFE.
\echo Use "CREATE EXTENSION tessaly" to load this file. \quit

CREATE TYPE tessaly_date AS (year integer, month integer, day integer);
COMMENT ON TYPE tessaly_date IS 'a date of one of the calendars: year, month position, day';

CREATE FUNCTION tessaly_to(day date, calendar text) RETURNS tessaly_date
  AS 'MODULE_PATHNAME', 'tessaly_to'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
COMMENT ON FUNCTION tessaly_to(date, text) IS
  'the date of a day in a calendar; NULL where the calendar has no date for it';

CREATE FUNCTION tessaly_from(year integer, month integer, day integer, calendar text)
  RETURNS date
  AS 'MODULE_PATHNAME', 'tessaly_from'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
COMMENT ON FUNCTION tessaly_from(integer, integer, integer, text) IS
  'the day of a date of a calendar; NULL for a date that does not exist';

CREATE FUNCTION tessaly_valid(year integer, month integer, day integer, calendar text)
  RETURNS boolean
  AS 'MODULE_PATHNAME', 'tessaly_valid'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
COMMENT ON FUNCTION tessaly_valid(integer, integer, integer, text) IS
  'whether a date exists in a calendar';

CREATE FUNCTION tessaly_date_problem(year integer, month integer, day integer, calendar text)
  RETURNS text
  AS 'MODULE_PATHNAME', 'tessaly_date_problem_text'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
COMMENT ON FUNCTION tessaly_date_problem(integer, integer, integer, text) IS
  'why a date does not exist in a calendar; NULL when it does';

CREATE FUNCTION tessaly_month_name(year integer, month integer, calendar text) RETURNS text
  AS 'MODULE_PATHNAME', 'tessaly_month_name_text'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
COMMENT ON FUNCTION tessaly_month_name(integer, integer, text) IS
  'the name of a month position in a year of a calendar; NULL where the year has no such month';

CREATE FUNCTION tessaly_month_short_name(year integer, month integer, calendar text)
  RETURNS text
  AS 'MODULE_PATHNAME', 'tessaly_month_short_name_text'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE COST 5;
COMMENT ON FUNCTION tessaly_month_short_name(integer, integer, text) IS
  'the month name in at most five characters';

CREATE FUNCTION tessaly_calendars(
    OUT number integer, OUT name text, OUT title text, OUT first_year integer,
    OUT last_year integer)
  RETURNS SETOF record
  AS 'MODULE_PATHNAME', 'tessaly_calendars'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE ROWS 20;
COMMENT ON FUNCTION tessaly_calendars() IS
  'the calendars: number, name, title and the years that lay out';

CREATE FUNCTION tessaly_holidays(
    gregorian_year integer, OUT key text, OUT name text, OUT calendar text, OUT year integer,
    OUT month integer, OUT day integer, OUT date date, OUT days integer, OUT region text)
  RETURNS SETOF record
  AS 'MODULE_PATHNAME', 'tessaly_holidays_all'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE ROWS 60;
COMMENT ON FUNCTION tessaly_holidays(integer) IS
  'the holidays of every calendar that has them in a Gregorian year, in order';

CREATE FUNCTION tessaly_holidays(
    gregorian_year integer, text, OUT key text, OUT name text, OUT calendar text,
    OUT year integer, OUT month integer, OUT day integer, OUT date date, OUT days integer,
    OUT region text)
  RETURNS SETOF record
  AS 'MODULE_PATHNAME', 'tessaly_holidays_of'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE ROWS 20;
COMMENT ON FUNCTION tessaly_holidays(integer, text) IS
  'the holidays of one calendar in a Gregorian year, in order';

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
