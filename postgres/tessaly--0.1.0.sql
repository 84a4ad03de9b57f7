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
