/*
 * The tessaly extension: SQL functions over the installed Tessaly library and
 * its support library. Every conversion is one call of the library; calendar
 * names, validation and month names come from the support library, so the
 * extension knows no calendar of its own.
 *
 * Conventions, as PostgreSQL's own date functions have them: every function
 * is IMMUTABLE, STRICT and PARALLEL SAFE; an unknown calendar is an error
 * (SQLSTATE 22023); a date that does not exist, or a day that the calendar
 * has no date for, is NULL.
 *
 * State: the Chinese year table, read once per backend (and per parallel
 * worker) from the installed library's data directory the first time a
 * calendar needs it. Backends are single-threaded, so the library's
 * process-wide table pointer needs no lock here.
 */
#include "postgres.h"

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>

#include "access/htup_details.h"
#include "datatype/timestamp.h"
#include "fmgr.h"
#include "funcapi.h"
#include "lib/stringinfo.h"
#include "mb/pg_wchar.h"
#include "storage/fd.h"
#include "utils/builtins.h"
#include "utils/date.h"
#include "utils/memutils.h"
#include "utils/tuplestore.h"

#include <tessaly.h>
#include <tessaly_support.h>

PG_MODULE_MAGIC;

/* The Chinese year table this extension installs, from the library's own
 * installation, which the support library finds relative to itself: never a
 * path that SQL could choose. */
#define CHINESE_TABLE_NAME "chinese-4282-4942.bin"

/* Room for a path, or the places a file was looked for. */
#define PATH_BYTES 8192

/* A table holds at most 32767 years of 3 bytes after its 4-byte header. */
#define CHINESE_TABLE_MAX_BYTES (4 + 3 * 32767)

/* Calendar names are short; longer texts are looked up every time. */
#define CACHED_NAME_BYTES 64

/* What one call site keeps between rows: the calendar text it saw last and
 * its number, and for composite results the blessed row type. */
typedef struct call_cache {
  int32 number;
  int name_length;
  char name[CACHED_NAME_BYTES];
  TupleDesc row_type;
} call_cache;

static bool chinese_table_installed = false;

/* Reads the installed Chinese table into memory that lives as long as the
 * backend and installs it. The library reads as many entries as the header
 * says, so the file must be exactly that long; anything else is refused
 * before the library sees it. */
static void install_chinese_table(void) {
  FILE *file;
  char *path;
  size_t found;
  unsigned char *bytes;
  unsigned char *kept;
  size_t length;
  int16 years;

  path = palloc(PATH_BYTES);
  found = tessaly_data_file(CHINESE_TABLE_NAME, path, PATH_BYTES);
  if (found == 0 || found >= PATH_BYTES) {
    tessaly_data_places(CHINESE_TABLE_NAME, path, PATH_BYTES);
    ereport(ERROR, (errcode(ERRCODE_UNDEFINED_FILE),
                    errmsg("the Chinese year table %s is not installed with the Tessaly library",
                           CHINESE_TABLE_NAME),
                    errdetail("It is not in %s.", path),
                    errhint("It is installed with the library, in PREFIX/share/tessaly.")));
  }
  file = AllocateFile(path, PG_BINARY_R);
  if (file == NULL) {
    int error = errno;

    ereport(ERROR,
            (errcode_for_file_access(),
             errmsg("could not open the Chinese year table \"%s\": %s", path, strerror(error)),
             errhint("The table is installed with the Tessaly library.")));
  }
  bytes = palloc(CHINESE_TABLE_MAX_BYTES + 1);
  length = fread(bytes, 1, CHINESE_TABLE_MAX_BYTES + 1, file);
  FreeFile(file);
  years = length >= 4 ? (int16)(uint16)(bytes[0] | (bytes[1] << 8)) : 0;
  if (years < 1 || length != 4 + 3 * (size_t)years)
    ereport(ERROR, (errcode(ERRCODE_DATA_CORRUPTED),
                    errmsg("the Chinese year table \"%s\" is malformed", path),
                    errdetail("It holds %zu bytes.", length)));
  kept = MemoryContextAlloc(TopMemoryContext, length);
  memcpy(kept, bytes, length);
  pfree(bytes);
  tessaly_use_chinese_table(kept);
  chinese_table_installed = true;
}

/* "gregorian, julian, ..., persian-modern", for error hints. */
static char *calendar_names(void) {
  StringInfoData names;
  int32 count = tessaly_calendar_count();
  int32 number;

  initStringInfo(&names);
  for (number = 1; number <= count; ++number)
    appendStringInfo(&names, "%s%s", number > 1 ? ", " : "", tessaly_calendar_name(number));
  return names.data;
}

/* The calendar number of a text argument, by name, alias or number; an
 * unknown calendar is an error. A calendar whose years come from a table
 * gets the installed table first. */
static int32 lookup_calendar(const char *name) {
  int32 number = tessaly_calendar_number(name);

  if (number == 0 && name[0] != '\0') {
    /* A name of more than one calendar says which ones it could be. */
    char problem[1024];

    tessaly_calendar_name_problem(name, problem, sizeof problem);
    if (problem[0] == '"')
      ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("%s", problem)));
  }
  if (number == 0) {
    /* A long text is quoted by its beginning, cut between characters. */
    int length = (int)strlen(name);
    int quoted = pg_mbcliplen(name, length, CACHED_NAME_BYTES);

    ereport(ERROR,
            (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
             errmsg("unknown calendar \"%.*s%s\"", quoted, name, quoted < length ? "..." : ""),
             errhint("The calendars are %s, or their numbers 1 to %d.", calendar_names(),
                     tessaly_calendar_count())));
  }
  if (!chinese_table_installed && !tessaly_calendar_years(number, NULL, NULL))
    install_chinese_table();
  return number;
}

/* Every calendar that needs a year table gets the installed one: for the
 * calls that cover all calendars at once. */
static void install_every_table(void) {
  int32 count = tessaly_calendar_count();
  int32 number;

  for (number = 1; number <= count && !chinese_table_installed; ++number)
    if (!tessaly_calendar_years(number, NULL, NULL))
      install_chinese_table();
}

static call_cache *cache_of(FunctionCallInfo fcinfo) {
  if (fcinfo->flinfo->fn_extra == NULL)
    fcinfo->flinfo->fn_extra = MemoryContextAllocZero(fcinfo->flinfo->fn_mcxt, sizeof(call_cache));
  return (call_cache *)fcinfo->flinfo->fn_extra;
}

/* The calendar argument of a call, remembered per call site: a column
 * converted to one calendar looks its name up once. */
static int32 calendar_arg(FunctionCallInfo fcinfo, int argno) {
  text *arg = PG_GETARG_TEXT_PP(argno);
  const char *bytes = VARDATA_ANY(arg);
  int length = (int)VARSIZE_ANY_EXHDR(arg);
  call_cache *cache = cache_of(fcinfo);
  int32 number;

  if (cache->number != 0 && cache->name_length == length &&
      memcmp(cache->name, bytes, (size_t)length) == 0)
    return cache->number;
  number = lookup_calendar(text_to_cstring(arg));
  if (length <= CACHED_NAME_BYTES) {
    memcpy(cache->name, bytes, (size_t)length);
    cache->name_length = length;
    cache->number = number;
  }
  return number;
}

/* Whether a date of the calendar exists, as the command decides it: a date
 * that converts to a day number and back unchanged exists; any other is
 * checked against its year's layout, which also accepts the dates that the
 * library converts to day numbers only (the last years of a Chinese table). */
static bool date_exists(int32 number, int32 year, int32 month, int32 day, int32 *day_number) {
  int32 back_day = 0, back_month = 0, back_year = 0;
  char problem[8];

  *day_number = dmy_to_day(day, month, year, number - 1);
  day_to_dmy(*day_number, &back_day, &back_month, &back_year, (uint32)(number - 1));
  if (back_day == day && back_month == month && back_year == year)
    return true;
  return tessaly_date_problem(number, year, month, day, problem, sizeof problem) == 0;
}

PG_FUNCTION_INFO_V1(tessaly_to);
PG_FUNCTION_INFO_V1(tessaly_to_years);
PG_FUNCTION_INFO_V1(tessaly_date_year);
PG_FUNCTION_INFO_V1(tessaly_date_month);
PG_FUNCTION_INFO_V1(tessaly_date_day);
PG_FUNCTION_INFO_V1(tessaly_date_ordinary_month);
PG_FUNCTION_INFO_V1(tessaly_date_leap_month);
PG_FUNCTION_INFO_V1(tessaly_date_paksha);
PG_FUNCTION_INFO_V1(tessaly_date_tithi);
PG_FUNCTION_INFO_V1(tessaly_date_adhika_day);
PG_FUNCTION_INFO_V1(tessaly_from_tithi);
PG_FUNCTION_INFO_V1(tessaly_valid_tithi);
PG_FUNCTION_INFO_V1(tessaly_date_problem_tithi);
PG_FUNCTION_INFO_V1(tessaly_from_written);
PG_FUNCTION_INFO_V1(tessaly_valid_written);
PG_FUNCTION_INFO_V1(tessaly_date_problem_written);
PG_FUNCTION_INFO_V1(tessaly_native_month_name_text);
PG_FUNCTION_INFO_V1(tessaly_written_date_text);
PG_FUNCTION_INFO_V1(tessaly_year_name_text);
PG_FUNCTION_INFO_V1(tessaly_holidays_in);
PG_FUNCTION_INFO_V1(tessaly_calendar_has_holidays_of);
PG_FUNCTION_INFO_V1(tessaly_from);
PG_FUNCTION_INFO_V1(tessaly_valid);
PG_FUNCTION_INFO_V1(tessaly_date_problem_text);
PG_FUNCTION_INFO_V1(tessaly_month_name_text);
PG_FUNCTION_INFO_V1(tessaly_month_short_name_text);
PG_FUNCTION_INFO_V1(tessaly_calendars);
PG_FUNCTION_INFO_V1(tessaly_holidays_all);
PG_FUNCTION_INFO_V1(tessaly_holidays_of);

/* The date of a day in a calendar, and its month as people number it;
 * false where the calendar has no date for it (and for infinite days). */
typedef struct calendar_date {
  int32 year, month, day, ordinary_month;
  int leap_month;
  /* The Hindu lunisolar calendars: the day as people write it. */
  bool tithis;
  int32 paksha, tithi;
  int adhika_day;
} calendar_date;

static bool date_of_day(DateADT date, int32 number, calendar_date *d) {
  d->day = -1;
  d->month = d->year = 0;
  if (DATE_NOT_FINITE(date))
    return false;
  /* Finite dates are Julian day numbers 0 to 2147483493: no overflow. */
  day_to_dmy(date + POSTGRES_EPOCH_JDATE, &d->day, &d->month, &d->year, (uint32)(number - 1));
  if (d->day == -1)
    return false;
  d->ordinary_month = tessaly_ordinary_month(number, d->year, d->month, &d->leap_month);
  d->tithis = tessaly_calendar_has_tithis(number) &&
              tessaly_tithi_of(number, d->year, d->month, d->day, NULL, NULL, &d->paksha, &d->tithi,
                               &d->adhika_day);
  return true;
}

/* years: 'era', or 'gregorian' for a calendar counted by the Gregorian year
 * in which its years begin: the offset to add to a year as written. */
static int32 year_offset(int32 number, text *years) {
  char *form = text_to_cstring(years);
  int32 offset = 0;

  if (strcmp(form, "era") == 0)
    return 0;
  if (strcmp(form, "gregorian") != 0)
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                    errmsg("years must be 'era' or 'gregorian', not \"%s\"", form)));
  if (!tessaly_gregorian_year_offset(number, &offset))
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                    errmsg("years 'gregorian' is for the calendars whose years are counted by the "
                           "Gregorian year in which they begin (the Chinese, Korean and "
                           "Vietnamese); %s counts years of its own era",
                           tessaly_calendar_name(number))));
  return offset;
}

/* months: 'position' or 'ordinary'. */
static bool ordinary_months(text *months) {
  char *form = text_to_cstring(months);

  if (strcmp(form, "ordinary") == 0)
    return true;
  if (strcmp(form, "position") != 0)
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                    errmsg("months must be 'position' or 'ordinary', not \"%s\"", form)));
  return false;
}

/* A tessaly_date row; the fields of the months as people number them where
 * the installed type has them. */
static Datum date_row(FunctionCallInfo fcinfo, const calendar_date *d, int32 offset) {
  call_cache *cache = cache_of(fcinfo);
  Datum values[8];
  /* No field is NULL: a row of a date IS NOT NULL (the tithi fields are 0
   * and false in the calendars without tithis). */
  bool nulls[8] = {false, false, false, false, false, false, false, false};

  if (cache->row_type == NULL) {
    TupleDesc row_type;
    MemoryContext old;

    if (get_call_result_type(fcinfo, NULL, &row_type) != TYPEFUNC_COMPOSITE)
      ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
                      errmsg("tessaly_to must return the composite type tessaly_date")));
    old = MemoryContextSwitchTo(fcinfo->flinfo->fn_mcxt);
    cache->row_type = BlessTupleDesc(CreateTupleDescCopy(row_type));
    MemoryContextSwitchTo(old);
  }
  /* Era years of the tables are 16-bit: no overflow. */
  values[0] = Int32GetDatum(d->year - offset);
  values[1] = Int32GetDatum(d->month);
  values[2] = Int32GetDatum(d->day);
  values[3] = Int32GetDatum(d->ordinary_month);
  values[4] = BoolGetDatum(d->leap_month != 0);
  values[5] = Int32GetDatum(d->tithis ? d->paksha : 0);
  values[6] = Int32GetDatum(d->tithis ? d->tithi : 0);
  values[7] = BoolGetDatum(d->tithis && d->adhika_day != 0);
  /* A type of fewer fields (the extension's first version: three) takes
   * the first ones. */
  return HeapTupleGetDatum(heap_form_tuple(cache->row_type, values, nulls));
}

/* tessaly_to(date, calendar) -> (year, month, day, ordinary_month,
 * leap_month), NULL where the calendar has no date for the day (and for
 * infinite dates). */
Datum tessaly_to(PG_FUNCTION_ARGS) {
  DateADT date = PG_GETARG_DATEADT(0);
  int32 number = calendar_arg(fcinfo, 1);
  calendar_date d;

  if (!date_of_day(date, number, &d))
    PG_RETURN_NULL();
  PG_RETURN_DATUM(date_row(fcinfo, &d, 0));
}

/* tessaly_to(date, calendar, years). */
Datum tessaly_to_years(PG_FUNCTION_ARGS) {
  DateADT date = PG_GETARG_DATEADT(0);
  int32 number = calendar_arg(fcinfo, 1);
  int32 offset = year_offset(number, PG_GETARG_TEXT_PP(2));
  calendar_date d;

  if (!date_of_day(date, number, &d))
    PG_RETURN_NULL();
  PG_RETURN_DATUM(date_row(fcinfo, &d, offset));
}

/* One field of the date of a day, NULL where the calendar has none. */
enum date_field {
  field_year,
  field_month,
  field_day,
  field_ordinary_month,
  field_leap_month,
  field_paksha,
  field_tithi,
  field_adhika_day
};

static Datum date_field_of(FunctionCallInfo fcinfo, enum date_field field) {
  DateADT date = PG_GETARG_DATEADT(0);
  int32 number = calendar_arg(fcinfo, 1);
  calendar_date d;

  if (!date_of_day(date, number, &d))
    PG_RETURN_NULL();
  switch (field) {
  case field_year:
    PG_RETURN_INT32(d.year);
  case field_month:
    PG_RETURN_INT32(d.month);
  case field_day:
    PG_RETURN_INT32(d.day);
  case field_ordinary_month:
    PG_RETURN_INT32(d.ordinary_month);
  case field_leap_month:
    PG_RETURN_BOOL(d.leap_month != 0);
  case field_paksha:
    PG_RETURN_INT32(d.tithis ? d.paksha : 0);
  case field_tithi:
    PG_RETURN_INT32(d.tithis ? d.tithi : 0);
  case field_adhika_day:
    PG_RETURN_BOOL(d.tithis && d.adhika_day != 0);
  }
  PG_RETURN_NULL();
}

Datum tessaly_date_year(PG_FUNCTION_ARGS) {
  return date_field_of(fcinfo, field_year);
}
Datum tessaly_date_month(PG_FUNCTION_ARGS) {
  return date_field_of(fcinfo, field_month);
}
Datum tessaly_date_day(PG_FUNCTION_ARGS) {
  return date_field_of(fcinfo, field_day);
}
Datum tessaly_date_ordinary_month(PG_FUNCTION_ARGS) {
  return date_field_of(fcinfo, field_ordinary_month);
}
Datum tessaly_date_leap_month(PG_FUNCTION_ARGS) {
  return date_field_of(fcinfo, field_leap_month);
}
Datum tessaly_date_paksha(PG_FUNCTION_ARGS) {
  return date_field_of(fcinfo, field_paksha);
}
Datum tessaly_date_tithi(PG_FUNCTION_ARGS) {
  return date_field_of(fcinfo, field_tithi);
}
Datum tessaly_date_adhika_day(PG_FUNCTION_ARGS) {
  return date_field_of(fcinfo, field_adhika_day);
}

/* tessaly_from(year, month, day, calendar) -> date, NULL for a date that
 * does not exist or that lies outside PostgreSQL's dates. */
Datum tessaly_from(PG_FUNCTION_ARGS) {
  int32 year = PG_GETARG_INT32(0);
  int32 month = PG_GETARG_INT32(1);
  int32 day = PG_GETARG_INT32(2);
  int32 number = calendar_arg(fcinfo, 3);
  int32 day_number;
  int64 date;

  if (!date_exists(number, year, month, day, &day_number))
    PG_RETURN_NULL();
  date = (int64)day_number - POSTGRES_EPOCH_JDATE;
  if (!IS_VALID_DATE(date))
    PG_RETURN_NULL();
  PG_RETURN_DATEADT((DateADT)date);
}

/* tessaly_valid(year, month, day, calendar) -> whether the date exists. */
Datum tessaly_valid(PG_FUNCTION_ARGS) {
  int32 number = calendar_arg(fcinfo, 3);
  int32 day_number;

  PG_RETURN_BOOL(
      date_exists(number, PG_GETARG_INT32(0), PG_GETARG_INT32(1), PG_GETARG_INT32(2), &day_number));
}

/* A date as written in the arguments year, month, day (0 to 2), months (4),
 * leap_month (5) and years (6): its year in the calendar's era and its
 * month position (0 where the year has no such month). False where the
 * year as written has no 32-bit era year. */
typedef struct written_date {
  int32 year, month, day;
  int32 given_month;
  bool ordinary, leap;
} written_date;

static bool read_written(FunctionCallInfo fcinfo, int32 number, written_date *w) {
  int64 year = (int64)PG_GETARG_INT32(0) + year_offset(number, PG_GETARG_TEXT_PP(6));

  w->given_month = PG_GETARG_INT32(1);
  w->day = PG_GETARG_INT32(2);
  w->ordinary = ordinary_months(PG_GETARG_TEXT_PP(4));
  w->leap = PG_GETARG_BOOL(5);
  if (w->leap && !w->ordinary)
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                    errmsg("leap_month is for months 'ordinary': positions need none")));
  if (year < PG_INT32_MIN || year > PG_INT32_MAX)
    return false;
  w->year = (int32)year;
  w->month = w->ordinary ? tessaly_month_position(number, w->year, w->given_month, w->leap)
                         : w->given_month;
  return true;
}

/* tessaly_from(year, month, day, calendar, months, leap_month, years). */
Datum tessaly_from_written(PG_FUNCTION_ARGS) {
  int32 number = calendar_arg(fcinfo, 3);
  written_date w;
  int32 day_number;
  int64 date;

  if (!read_written(fcinfo, number, &w) || w.month == 0 ||
      !date_exists(number, w.year, w.month, w.day, &day_number))
    PG_RETURN_NULL();
  date = (int64)day_number - POSTGRES_EPOCH_JDATE;
  if (!IS_VALID_DATE(date))
    PG_RETURN_NULL();
  PG_RETURN_DATEADT((DateADT)date);
}

/* tessaly_valid(year, month, day, calendar, months, leap_month, years). */
Datum tessaly_valid_written(PG_FUNCTION_ARGS) {
  int32 number = calendar_arg(fcinfo, 3);
  written_date w;
  int32 day_number;

  PG_RETURN_BOOL(read_written(fcinfo, number, &w) && w.month != 0 &&
                 date_exists(number, w.year, w.month, w.day, &day_number));
}

/* The support library's texts are snprintf-style: a first try in a buffer
 * that fits every name and message it has, a second of the exact size. */
static text *support_text(size_t (*writer)(int32, int32, int32, int32, char *, size_t),
                          int32 number, int32 a, int32 b, int32 c) {
  char buffer[256];
  size_t length = writer(number, a, b, c, buffer, sizeof buffer);
  char *longer;
  text *result;

  if (length == 0)
    return NULL;
  if (length < sizeof buffer)
    return cstring_to_text_with_len(buffer, (int)length);
  longer = palloc(length + 1);
  writer(number, a, b, c, longer, length + 1);
  result = cstring_to_text_with_len(longer, (int)length);
  pfree(longer);
  return result;
}

static size_t write_date_problem(int32 number, int32 year, int32 month, int32 day, char *out,
                                 size_t size) {
  return tessaly_date_problem(number, year, month, day, out, size);
}

static size_t write_month_name(int32 number, int32 year, int32 month, int32 unused, char *out,
                               size_t size) {
  (void)unused;
  return tessaly_month_name(number, year, month, out, size);
}

static size_t write_month_short_name(int32 number, int32 year, int32 month, int32 unused, char *out,
                                     size_t size) {
  (void)unused;
  return tessaly_month_short_name(number, year, month, out, size);
}

/* tessaly_date_problem(year, month, day, calendar) -> why the date does not
 * exist, in the command's words; NULL when it does. */
Datum tessaly_date_problem_text(PG_FUNCTION_ARGS) {
  int32 number = calendar_arg(fcinfo, 3);
  text *problem = support_text(write_date_problem, number, PG_GETARG_INT32(0), PG_GETARG_INT32(1),
                               PG_GETARG_INT32(2));

  if (problem == NULL)
    PG_RETURN_NULL();
  PG_RETURN_TEXT_P(problem);
}

/* tessaly_month_name(year, month, calendar) -> the name of month position
 * `month` in that year ("Adar I", "Leap month 4"), NULL for a position the
 * year does not have. */
Datum tessaly_month_name_text(PG_FUNCTION_ARGS) {
  int32 number = calendar_arg(fcinfo, 2);
  text *name = support_text(write_month_name, number, PG_GETARG_INT32(0), PG_GETARG_INT32(1), 0);

  if (name == NULL)
    PG_RETURN_NULL();
  PG_RETURN_TEXT_P(name);
}

Datum tessaly_month_short_name_text(PG_FUNCTION_ARGS) {
  int32 number = calendar_arg(fcinfo, 2);
  text *name =
      support_text(write_month_short_name, number, PG_GETARG_INT32(0), PG_GETARG_INT32(1), 0);

  if (name == NULL)
    PG_RETURN_NULL();
  PG_RETURN_TEXT_P(name);
}

/* tessaly_date_problem(year, month, day, calendar, months, leap_month,
 * years) -> the problem in the words of the form it is written in. */
Datum tessaly_date_problem_written(PG_FUNCTION_ARGS) {
  int32 number = calendar_arg(fcinfo, 3);
  written_date w;
  char buffer[512];
  size_t length;

  if (!read_written(fcinfo, number, &w))
    PG_RETURN_TEXT_P(cstring_to_text("the year does not fit 32 bits as a year of the "
                                     "calendar's era"));
  if (w.ordinary)
    length = tessaly_ordinary_date_problem(number, w.year, w.given_month, w.leap ? 1 : 0, w.day,
                                           buffer, sizeof buffer);
  else
    length = tessaly_date_problem(number, w.year, w.month, w.day, buffer, sizeof buffer);
  if (length == 0)
    PG_RETURN_NULL();
  PG_RETURN_TEXT_P(cstring_to_text_with_len(buffer, (int)Min(length, sizeof buffer - 1)));
}

/* A Hindu lunisolar date as people write it, in the arguments year,
 * month, day (the tithi; 0 to 2), calendar (3), months (4, 'ordinary'),
 * paksha (5), leap_month (6), adhika_day (7) and years (8): its date of
 * positions, false where it has none (or where the year as written has no
 * 32-bit era year). */
typedef struct tithi_written {
  int32 year, ordinary, tithi, paksha;
  bool leap, adhika_day, era_year;
  int32 month, day; /* the positions, where found */
} tithi_written;

static bool read_tithi_date(FunctionCallInfo fcinfo, int32 number, tithi_written *w) {
  int64 year = (int64)PG_GETARG_INT32(0) + year_offset(number, PG_GETARG_TEXT_PP(8));

  if (!ordinary_months(PG_GETARG_TEXT_PP(4)))
    ereport(ERROR,
            (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
             errmsg("paksha and adhika_day are for months 'ordinary': positions need none")));
  if (!tessaly_calendar_has_tithis(number))
    ereport(ERROR,
            (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
             errmsg("paksha and adhika_day are for a calendar of tithis (hindu-lunar, vikram), "
                    "not %s",
                    tessaly_calendar_name(number))));
  w->ordinary = PG_GETARG_INT32(1);
  w->tithi = PG_GETARG_INT32(2);
  w->paksha = PG_GETARG_INT32(5);
  w->leap = PG_GETARG_BOOL(6);
  w->adhika_day = PG_GETARG_BOOL(7);
  w->era_year = year >= PG_INT32_MIN && year <= PG_INT32_MAX;
  w->year = w->era_year ? (int32)year : 0;
  return w->era_year && tessaly_tithi_date(number, w->year, w->ordinary, w->leap ? 1 : 0, w->paksha,
                                           w->tithi, w->adhika_day ? 1 : 0, &w->month, &w->day);
}

/* tessaly_from(year, month, day, calendar, 'ordinary', paksha, leap_month,
 * adhika_day, years): the day of a date as people write it. */
Datum tessaly_from_tithi(PG_FUNCTION_ARGS) {
  int32 number = calendar_arg(fcinfo, 3);
  tithi_written w;
  int32 day_number;
  int64 date;

  if (!read_tithi_date(fcinfo, number, &w) ||
      !date_exists(number, w.year, w.month, w.day, &day_number))
    PG_RETURN_NULL();
  date = (int64)day_number - POSTGRES_EPOCH_JDATE;
  if (!IS_VALID_DATE(date))
    PG_RETURN_NULL();
  PG_RETURN_DATEADT((DateADT)date);
}

Datum tessaly_valid_tithi(PG_FUNCTION_ARGS) {
  int32 number = calendar_arg(fcinfo, 3);
  tithi_written w;
  int32 day_number;

  PG_RETURN_BOOL(read_tithi_date(fcinfo, number, &w) &&
                 date_exists(number, w.year, w.month, w.day, &day_number));
}

Datum tessaly_date_problem_tithi(PG_FUNCTION_ARGS) {
  int32 number = calendar_arg(fcinfo, 3);
  tithi_written w;
  char buffer[512];
  size_t length;

  if (read_tithi_date(fcinfo, number, &w))
    PG_RETURN_NULL();
  if (!w.era_year)
    PG_RETURN_TEXT_P(cstring_to_text("the year does not fit 32 bits as a year of the "
                                     "calendar's era"));
  length = tessaly_tithi_problem(number, w.year, w.ordinary, w.leap ? 1 : 0, w.paksha, w.tithi,
                                 w.adhika_day ? 1 : 0, buffer, sizeof buffer);
  if (length == 0)
    PG_RETURN_NULL();
  PG_RETURN_TEXT_P(cstring_to_text_with_len(buffer, (int)Min(length, sizeof buffer - 1)));
}

/* The locale argument: 'native' (or '') for the calendar's own, 'en', or
 * the calendar's own tag, each with a numbering system after -u-nu- or
 * none. */
static char *locale_arg(text *locale, int32 number) {
  char *tag = text_to_cstring(locale);
  const char *own = tessaly_native_locale(number);
  const char *extension = strstr(tag, "-u-nu-");
  size_t base = extension != NULL ? (size_t)(extension - tag) : strlen(tag);

  if (base == 0 || (base == 6 && pg_strncasecmp(tag, "native", 6) == 0) ||
      (base == 2 && pg_strncasecmp(tag, "en", 2) == 0) ||
      (base == strlen(own) && pg_strncasecmp(tag, own, base) == 0))
    return tag;
  ereport(ERROR,
          (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
           errmsg("locale \"%s\": %s is written here in '%s' (its own, also 'native') or 'en', "
                  "optionally with a numbering system such as '-u-nu-latn'",
                  tag, tessaly_calendar_name(number), own)));
  return tag;
}

/* A text of the support library's names, or NULL for an empty one. */
static text *native_text(size_t length, const char *buffer, size_t size) {
  return length == 0 ? NULL : cstring_to_text_with_len(buffer, (int)Min(length, size - 1));
}

/* tessaly_month_name(year, month, calendar, locale) -> the month's name in
 * the calendar's own script. */
Datum tessaly_native_month_name_text(PG_FUNCTION_ARGS) {
  int32 number = calendar_arg(fcinfo, 2);
  char *locale = locale_arg(PG_GETARG_TEXT_PP(3), number);
  char buffer[256];
  text *name = native_text(tessaly_native_month_name(number, PG_GETARG_INT32(0), PG_GETARG_INT32(1),
                                                     locale, buffer, sizeof buffer),
                           buffer, sizeof buffer);

  if (name == NULL)
    PG_RETURN_NULL();
  PG_RETURN_TEXT_P(name);
}

/* tessaly_written_date(year, month, day, calendar, locale, months,
 * leap_month, years) -> the date as its calendar's users write it. */
Datum tessaly_written_date_text(PG_FUNCTION_ARGS) {
  int32 number = calendar_arg(fcinfo, 3);
  char *locale = locale_arg(PG_GETARG_TEXT_PP(4), number);
  int64 year = (int64)PG_GETARG_INT32(0) + year_offset(number, PG_GETARG_TEXT_PP(7));
  bool ordinary = ordinary_months(PG_GETARG_TEXT_PP(5));
  bool leap = PG_GETARG_BOOL(6);
  int32 month = PG_GETARG_INT32(1);
  char buffer[256];
  text *written;

  if (year < PG_INT32_MIN || year > PG_INT32_MAX)
    PG_RETURN_NULL();
  if (ordinary)
    month = tessaly_month_position(number, (int32)year, month, leap ? 1 : 0);
  else if (leap)
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                    errmsg("leap_month is for months 'ordinary': positions need none")));
  written = native_text(tessaly_native_date(number, (int32)year, month, PG_GETARG_INT32(2), locale,
                                            buffer, sizeof buffer),
                        buffer, sizeof buffer);
  if (written == NULL)
    PG_RETURN_NULL();
  PG_RETURN_TEXT_P(written);
}

/* tessaly_year_name(year, calendar, locale, years) -> the year's name in
 * the sixty-year cycle. */
Datum tessaly_year_name_text(PG_FUNCTION_ARGS) {
  int32 number = calendar_arg(fcinfo, 1);
  char *locale = locale_arg(PG_GETARG_TEXT_PP(2), number);
  int64 year = (int64)PG_GETARG_INT32(0) + year_offset(number, PG_GETARG_TEXT_PP(3));
  char buffer[64];
  text *name;

  if (year < PG_INT32_MIN || year > PG_INT32_MAX)
    PG_RETURN_NULL();
  name = native_text(tessaly_native_year_name(number, (int32)year, locale, buffer, sizeof buffer),
                     buffer, sizeof buffer);
  if (name == NULL)
    PG_RETURN_NULL();
  PG_RETURN_TEXT_P(name);
}

/* tessaly_calendars() -> (number, name, title, first_year, last_year), one
 * row per calendar; the years are those of the installed table for a
 * calendar that takes its years from one. */
Datum tessaly_calendars(PG_FUNCTION_ARGS) {
  ReturnSetInfo *rsinfo = (ReturnSetInfo *)fcinfo->resultinfo;
  int32 count = tessaly_calendar_count();
  int32 number;

  InitMaterializedSRF(fcinfo, 0);
  for (number = 1; number <= count; ++number) {
    Datum values[5];
    bool nulls[5] = {false, false, false, false, false};
    int32 first = 0, last = 0;

    if (!chinese_table_installed && !tessaly_calendar_years(number, NULL, NULL))
      install_chinese_table();
    values[0] = Int32GetDatum(number);
    values[1] = CStringGetTextDatum(tessaly_calendar_name(number));
    values[2] = CStringGetTextDatum(tessaly_calendar_title(number));
    if (tessaly_calendar_years(number, &first, &last)) {
      values[3] = Int32GetDatum(first);
      values[4] = Int32GetDatum(last);
    } else {
      nulls[3] = nulls[4] = true;
      values[3] = values[4] = (Datum)0;
    }
    tuplestore_putvalues(rsinfo->setResult, rsinfo->setDesc, values, nulls);
  }
  return (Datum)0;
}

/* The rows of tessaly_holidays: key, name, calendar, year, month, day, date
 * (NULL outside PostgreSQL's dates), days, region. */
static void put_holidays(FunctionCallInfo fcinfo, int32 gregorian_year, int32 number,
                         uint32 flags) {
  ReturnSetInfo *rsinfo = (ReturnSetInfo *)fcinfo->resultinfo;
  static const char *const regions[] = {"everywhere", "diaspora", "israel"};
  size_t count;
  size_t i;
  tessaly_holiday *holidays;

  InitMaterializedSRF(fcinfo, 0);
  if (number != 0 && !tessaly_calendar_has_holidays(number))
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                    errmsg("%s has no holidays of its own", tessaly_calendar_name(number)),
                    errhint("tessaly_holidays(year) lists the holidays of every calendar that "
                            "has them.")));
  count = tessaly_holidays(gregorian_year, number, flags, NULL, 0);
  if (count == 0)
    return;
  holidays = palloc(sizeof(tessaly_holiday) * count);
  count = Min(count, tessaly_holidays(gregorian_year, number, flags, holidays, count));
  for (i = 0; i < count; ++i) {
    const tessaly_holiday *h = &holidays[i];
    const char *calendar = tessaly_calendar_name(h->number);
    int64 date = (int64)h->day_number - POSTGRES_EPOCH_JDATE;
    Datum values[9];
    bool nulls[9] = {false, false, false, false, false, false, false, false, false};

    values[0] = CStringGetTextDatum(h->key);
    values[1] = CStringGetTextDatum(h->name);
    values[2] = calendar != NULL ? CStringGetTextDatum(calendar) : (Datum)0;
    nulls[2] = calendar == NULL;
    values[3] = Int32GetDatum(h->year);
    values[4] = Int32GetDatum(h->month);
    values[5] = Int32GetDatum(h->day);
    values[6] = IS_VALID_DATE(date) ? DateADTGetDatum((DateADT)date) : (Datum)0;
    nulls[6] = !IS_VALID_DATE(date);
    values[7] = Int32GetDatum(h->days);
    values[8] = h->where >= 0 && h->where <= 2 ? CStringGetTextDatum(regions[h->where]) : (Datum)0;
    nulls[8] = !(h->where >= 0 && h->where <= 2);
    tuplestore_putvalues(rsinfo->setResult, rsinfo->setDesc, values, nulls);
  }
  pfree(holidays);
}

/* tessaly_holidays(gregorian_year) -> the holidays of every calendar that
 * has them, falling in that Gregorian year, in order. */
Datum tessaly_holidays_all(PG_FUNCTION_ARGS) {
  install_every_table();
  put_holidays(fcinfo, PG_GETARG_INT32(0), 0, 0);
  return (Datum)0;
}

/* tessaly_holidays(gregorian_year, calendar) -> those of one calendar. */
Datum tessaly_holidays_of(PG_FUNCTION_ARGS) {
  int32 number = calendar_arg(fcinfo, 1);

  put_holidays(fcinfo, PG_GETARG_INT32(0), number, 0);
  return (Datum)0;
}

/* tessaly_calendar_has_holidays(calendar) -> whether it has holidays of its
 * own. */
Datum tessaly_calendar_has_holidays_of(PG_FUNCTION_ARGS) {
  PG_RETURN_BOOL(tessaly_calendar_has_holidays(calendar_arg(fcinfo, 0)) != 0);
}

/* tessaly_holidays(gregorian_year, calendar, region) -> those of one
 * calendar as kept in one region: 'diaspora' or 'israel'. */
Datum tessaly_holidays_in(PG_FUNCTION_ARGS) {
  int32 number = calendar_arg(fcinfo, 1);
  char *region = text_to_cstring(PG_GETARG_TEXT_PP(2));
  uint32 flags = 0;

  if (strcmp(region, "diaspora") == 0)
    flags = TESSALY_HOLIDAY_DIASPORA;
  else if (strcmp(region, "israel") == 0)
    flags = TESSALY_HOLIDAY_ISRAEL;
  else
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                    errmsg("region must be 'diaspora' or 'israel', not \"%s\"", region)));
  put_holidays(fcinfo, PG_GETARG_INT32(0), number, flags);
  return (Datum)0;
}

/* Japanese era dates: a view of the Gregorian calendar from 1873 on, through
 * the support library. PostgreSQL dates are days from 2000-01-01, Unix days
 * 10957 later. */
#define UNIX_DAY_OF_POSTGRES_EPOCH 10957

PG_FUNCTION_INFO_V1(tessaly_to_japanese_row);
PG_FUNCTION_INFO_V1(tessaly_from_japanese_named);
PG_FUNCTION_INFO_V1(tessaly_from_japanese_numbered);
PG_FUNCTION_INFO_V1(tessaly_japanese_text_of);
PG_FUNCTION_INFO_V1(tessaly_read_japanese_text);
PG_FUNCTION_INFO_V1(tessaly_japanese_problem_named);
PG_FUNCTION_INFO_V1(tessaly_japanese_problem_numbered);
PG_FUNCTION_INFO_V1(tessaly_japanese_eras);

/* The Unix day of a finite date; false for an infinite one. Finite dates
 * are Julian day numbers 0 to 2147483493, whose Unix days fit. */
static bool unix_day_of(DateADT date, int32 *unix_day) {
  if (DATE_NOT_FINITE(date))
    return false;
  *unix_day = date + UNIX_DAY_OF_POSTGRES_EPOCH;
  return true;
}

/* A Unix day as a date, NULL where PostgreSQL has none. */
static bool date_of_unix_day(int32 unix_day, DateADT *date) {
  int64 days = (int64)unix_day - UNIX_DAY_OF_POSTGRES_EPOCH;

  if (!IS_VALID_DATE(days))
    return false;
  *date = (DateADT)days;
  return true;
}

/* The era of a text argument: a name in any form ("令和", "R", "Reiwa",
 * "Showa"), 0 for none. */
static int32 era_arg(FunctionCallInfo fcinfo, int argno) {
  return tessaly_japanese_era_number(text_to_cstring(PG_GETARG_TEXT_PP(argno)));
}

/* A form by name: kanji, letter or romaji; anything else is an error. */
static int form_arg(FunctionCallInfo fcinfo, int argno) {
  static const char *const forms[] = {"kanji", "letter", "romaji"};
  const char *name = text_to_cstring(PG_GETARG_TEXT_PP(argno));
  int form;

  for (form = 0; form < 3; ++form)
    if (strcmp(name, forms[form]) == 0)
      return form;
  ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                  errmsg("unknown form of Japanese era dates \"%s\"", name),
                  errhint("The forms are kanji (令和8年12月25日), letter (R8.12.25) and romaji "
                          "(Reiwa 8-12-25).")));
  return 0;
}

/* tessaly_to_japanese(date) -> (era, era_name, year, month, day), NULL
 * before 1873. */
Datum tessaly_to_japanese_row(PG_FUNCTION_ARGS) {
  call_cache *cache = cache_of(fcinfo);
  int32 unix_day, era = 0, year = 0, month = 0, day = 0;
  Datum values[5];
  bool nulls[5] = {false, false, false, false, false};

  if (!unix_day_of(PG_GETARG_DATEADT(0), &unix_day))
    PG_RETURN_NULL();
  tessaly_to_japanese(1, &unix_day, &era, &year, &month, &day);
  if (era == 0)
    PG_RETURN_NULL();
  if (cache->row_type == NULL) {
    TupleDesc row_type;
    MemoryContext old;

    if (get_call_result_type(fcinfo, NULL, &row_type) != TYPEFUNC_COMPOSITE)
      ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
                      errmsg("tessaly_to_japanese must return the type tessaly_japanese_date")));
    old = MemoryContextSwitchTo(fcinfo->flinfo->fn_mcxt);
    cache->row_type = BlessTupleDesc(CreateTupleDescCopy(row_type));
    MemoryContextSwitchTo(old);
  }
  values[0] = Int32GetDatum(era);
  values[1] = CStringGetTextDatum(tessaly_japanese_era_name(era, TESSALY_JAPANESE_ROMAJI));
  values[2] = Int32GetDatum(year);
  values[3] = Int32GetDatum(month);
  values[4] = Int32GetDatum(day);
  PG_RETURN_DATUM(HeapTupleGetDatum(heap_form_tuple(cache->row_type, values, nulls)));
}

static Datum from_japanese(FunctionCallInfo fcinfo, int32 era) {
  int32 year = PG_GETARG_INT32(1), month = PG_GETARG_INT32(2), day = PG_GETARG_INT32(3);
  int32 unix_day = TESSALY_JAPANESE_NO_DAY;
  DateADT date;

  tessaly_from_japanese(1, &era, &year, &month, &day, &unix_day);
  if (unix_day == TESSALY_JAPANESE_NO_DAY || !date_of_unix_day(unix_day, &date))
    PG_RETURN_NULL();
  PG_RETURN_DATEADT(date);
}

/* tessaly_from_japanese(era, year, month, day) -> date, NULL for what is
 * not an era date (Shōwa 65, an unknown era). */
Datum tessaly_from_japanese_named(PG_FUNCTION_ARGS) {
  return from_japanese(fcinfo, era_arg(fcinfo, 0));
}

Datum tessaly_from_japanese_numbered(PG_FUNCTION_ARGS) {
  return from_japanese(fcinfo, PG_GETARG_INT32(0));
}

/* tessaly_japanese_text(date, form) -> the date written in the form, NULL
 * before 1873. */
Datum tessaly_japanese_text_of(PG_FUNCTION_ARGS) {
  int form = form_arg(fcinfo, 1);
  int32 unix_day;
  char record[TESSALY_JAPANESE_TEXT_SIZE];

  if (!unix_day_of(PG_GETARG_DATEADT(0), &unix_day))
    PG_RETURN_NULL();
  if (tessaly_japanese_texts(1, &unix_day, form, record, sizeof record) == 0)
    PG_RETURN_NULL();
  PG_RETURN_TEXT_P(cstring_to_text(record));
}

/* tessaly_read_japanese(text) -> the date of an era date in any form, NULL
 * for a text that is not one. */
Datum tessaly_read_japanese_text(PG_FUNCTION_ARGS) {
  text *arg = PG_GETARG_TEXT_PP(0);
  int32 unix_day = TESSALY_JAPANESE_NO_DAY;
  DateADT date;

  tessaly_read_japanese_texts(1, VARDATA_ANY(arg), VARSIZE_ANY_EXHDR(arg), &unix_day);
  if (unix_day == TESSALY_JAPANESE_NO_DAY || !date_of_unix_day(unix_day, &date))
    PG_RETURN_NULL();
  PG_RETURN_DATEADT(date);
}

static size_t write_japanese_problem(int32 era, int32 year, int32 month, int32 day, char *out,
                                     size_t size) {
  return tessaly_japanese_era_problem(era, year, month, day, out, size);
}

static Datum japanese_problem(FunctionCallInfo fcinfo, int32 era) {
  text *problem = support_text(write_japanese_problem, era, PG_GETARG_INT32(1), PG_GETARG_INT32(2),
                               PG_GETARG_INT32(3));

  if (problem == NULL)
    PG_RETURN_NULL();
  PG_RETURN_TEXT_P(problem);
}

/* tessaly_japanese_problem(era, year, month, day) -> why it is not an era
 * date; NULL when it is one. */
Datum tessaly_japanese_problem_named(PG_FUNCTION_ARGS) {
  const char *name = text_to_cstring(PG_GETARG_TEXT_PP(0));
  char buffer[256];
  size_t length = tessaly_japanese_era_name_problem(name, buffer, sizeof buffer);

  if (length > 0) {
    char *longer = palloc(length + 1);

    tessaly_japanese_era_name_problem(name, longer, length + 1);
    PG_RETURN_TEXT_P(cstring_to_text(longer));
  }
  return japanese_problem(fcinfo, tessaly_japanese_era_number(name));
}

Datum tessaly_japanese_problem_numbered(PG_FUNCTION_ARGS) {
  return japanese_problem(fcinfo, PG_GETARG_INT32(0));
}

/* tessaly_japanese_eras() -> (number, name, kanji, letter, first_day,
 * last_day), the last day NULL for the era that has not ended. */
Datum tessaly_japanese_eras(PG_FUNCTION_ARGS) {
  ReturnSetInfo *rsinfo = (ReturnSetInfo *)fcinfo->resultinfo;
  int32 count = tessaly_japanese_era_count();
  int32 era;

  InitMaterializedSRF(fcinfo, 0);
  for (era = 1; era <= count; ++era) {
    Datum values[6];
    bool nulls[6] = {false, false, false, false, false, false};
    int32 last = tessaly_japanese_era_last_day(era);
    DateADT first_date = 0, last_date = 0;

    values[0] = Int32GetDatum(era);
    values[1] = CStringGetTextDatum(tessaly_japanese_era_name(era, TESSALY_JAPANESE_ROMAJI));
    values[2] = CStringGetTextDatum(tessaly_japanese_era_name(era, TESSALY_JAPANESE_KANJI));
    values[3] = CStringGetTextDatum(tessaly_japanese_era_name(era, TESSALY_JAPANESE_LETTER));
    nulls[4] = !date_of_unix_day(tessaly_japanese_era_first_day(era), &first_date);
    values[4] = DateADTGetDatum(first_date);
    nulls[5] = last == TESSALY_JAPANESE_NO_DAY || !date_of_unix_day(last, &last_date);
    values[5] = DateADTGetDatum(last_date);
    tuplestore_putvalues(rsinfo->setResult, rsinfo->setDesc, values, nulls);
  }
  return (Datum)0;
}
