/*
 * The R package's native side: .Call entry points over the installed Tessaly
 * library and its support library. Columns go through the library's vector
 * calls in blocks; calendar names, validation and month names come from the
 * support library, so the package knows no calendar of its own.
 *
 * Every entry point checks the types and lengths of what it is given itself
 * (the R functions check them first, with friendlier messages, but these
 * can be called directly), and raises R errors for anything else. Buffers
 * come from R_alloc, so an error leaves nothing behind.
 */
/* madvise, where the system has it. */
#define _DEFAULT_SOURCE

#include <errno.h>
#include <limits.h>
#include <math.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <R.h>
#include <R_ext/Rdynload.h>
#include <Rinternals.h>

#include <tessaly.h>
#include <tessaly_support.h>

#include "errors.h"
#include "japanese_r.h"

/* The Chinese year table the package installs, from the library's own
 * installation, which the support library finds relative to itself. */
#define CHINESE_TABLE_NAME "chinese-4282-4942.bin"

/* Room for a path, or the places a file was looked for. */
#define PATH_BYTES 8192

/* A table holds at most 32767 years of 3 bytes after its 4-byte header. */
#define CHINESE_TABLE_MAX_BYTES (4 + 3 * 32767)

/* Elements per call of the library: small enough for the buffers to stay in
 * cache, large enough for the calls' own cost not to count. */
#define BLOCK 4096

/* Dates checked per call of the support library: each call lays out the
 * years its dates name once, so larger blocks lay out fewer. */
#define CHECK_BLOCK 65536

/* Day number of 1 January 1970, the origin of Unix days and of R's Dates. */
#define UNIX_EPOCH_DAY_NUMBER 2440588

static unsigned char *chinese_table = NULL;

/* Declared in errors.h for the package's other C files. */
_Noreturn void raise_error(const char *kind, const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  char probe[1];
  const int length = vsnprintf(probe, sizeof probe, format, arguments);
  va_end(arguments);
  char *message = R_alloc(length > 0 ? (size_t)length + 1 : 1, 1);
  message[0] = '\0';
  if (length > 0) {
    va_start(arguments, format);
    vsnprintf(message, (size_t)length + 1, format, arguments);
    va_end(arguments);
  }
  SEXP namespace = PROTECT(R_FindNamespace(PROTECT(Rf_mkString("tessaly"))));
  SEXP text = PROTECT(Rf_ScalarString(Rf_mkCharCE(message, CE_UTF8)));
  SEXP kind_text = PROTECT(Rf_mkString(kind));
  SEXP call = PROTECT(Rf_lang3(Rf_install("abort"), text, kind_text));
  Rf_eval(call, namespace);
  UNPROTECT(5);
  Rf_error("%s", message); /* abort() does not return */
}

/* Reads the installed Chinese table and installs it. The library reads as
 * many entries as the header says, so the file must be exactly that long;
 * anything else is refused before the library sees it. */
static void install_chinese_table(void) {
  char *path = R_alloc(PATH_BYTES, 1);
  size_t found = tessaly_data_file(CHINESE_TABLE_NAME, path, PATH_BYTES);
  if (found == 0 || found >= PATH_BYTES) {
    tessaly_data_places(CHINESE_TABLE_NAME, path, PATH_BYTES);
    raise_error(LIBRARY_ERROR,
                "the Chinese year table %s is not installed with the Tessaly library: not in %s",
                CHINESE_TABLE_NAME, path);
  }
  FILE *file = fopen(path, "rb");
  if (file == NULL) {
    raise_error(LIBRARY_ERROR, "could not open the Chinese year table \"%s\": %s", path,
                strerror(errno));
  }
  unsigned char *bytes = (unsigned char *)R_alloc(CHINESE_TABLE_MAX_BYTES + 1, 1);
  size_t length = fread(bytes, 1, CHINESE_TABLE_MAX_BYTES + 1, file);
  fclose(file);
  int years = length >= 4 ? (int16_t)(uint16_t)(bytes[0] | (bytes[1] << 8)) : 0;
  if (years < 1 || length != 4 + 3 * (size_t)years) {
    raise_error(LIBRARY_ERROR, "the Chinese year table \"%s\" is malformed (%d bytes)", path,
                (int)length);
  }
  unsigned char *kept = (unsigned char *)malloc(length);
  if (kept == NULL) {
    raise_error(LIBRARY_ERROR, "out of memory for the Chinese year table");
  }
  memcpy(kept, bytes, length);
  tessaly_use_chinese_table(kept);
  chinese_table = kept;
}

/* "gregorian, julian, ..., persian-modern" into a buffer of R_alloc. */
static const char *calendar_names(void) {
  int32_t count = tessaly_calendar_count();
  size_t size = 1;
  for (int32_t number = 1; number <= count; ++number) {
    size += strlen(tessaly_calendar_name(number)) + 2;
  }
  char *names = R_alloc(size, 1);
  names[0] = '\0';
  for (int32_t number = 1; number <= count; ++number) {
    if (number > 1) {
      strcat(names, ", ");
    }
    strcat(names, tessaly_calendar_name(number));
  }
  return names;
}

/* The calendar number of an R value: one name (or alias, or number in
 * decimal) or one whole number. A calendar whose years come from a table
 * gets the installed table first. */
static int32_t calendar_arg(SEXP calendar) {
  int32_t number = 0;
  if (Rf_length(calendar) != 1) {
    raise_error(VALUE_ERROR, "`calendar` must be one calendar name or number, not %d values",
                Rf_length(calendar));
  }
  if (TYPEOF(calendar) == STRSXP) {
    SEXP name = STRING_ELT(calendar, 0);
    if (name == NA_STRING) {
      raise_error(VALUE_ERROR, "`calendar` must not be NA");
    }
    if (Rf_getCharCE(name) == CE_BYTES) {
      raise_error(VALUE_ERROR, "`calendar` is bytes of no known encoding, not a calendar name");
    }
    const char *text = Rf_translateCharUTF8(name);
    number = tessaly_calendar_number(text);
    if (number == 0 && text[0] != '\0') {
      /* A name of more than one calendar says which ones it could be. */
      char problem[1024];
      tessaly_calendar_name_problem(text, problem, sizeof problem);
      if (problem[0] == '"') {
        raise_error(VALUE_ERROR, "%s", problem);
      }
    }
    if (number == 0) {
      /* A long text is quoted by its beginning, cut between characters. */
      const size_t length = strlen(text);
      int quoted = length > 64 ? 64 : (int)length;
      while (quoted > 0 && ((unsigned char)text[quoted] & 0xC0) == 0x80) {
        --quoted;
      }
      raise_error(VALUE_ERROR,
                  "unknown calendar \"%.*s%s\"; the calendars are %s, or their numbers 1 to %d "
                  "(see calendars())",
                  quoted, text, (size_t)quoted < length ? "..." : "", calendar_names(),
                  tessaly_calendar_count());
    }
  } else if (TYPEOF(calendar) == INTSXP || TYPEOF(calendar) == REALSXP) {
    double value = Rf_asReal(calendar);
    if (ISNAN(value)) {
      raise_error(VALUE_ERROR, "`calendar` must not be NA");
    }
    if (!(value >= 1 && value <= tessaly_calendar_count() && value == floor(value))) {
      raise_error(VALUE_ERROR,
                  "unknown calendar number %g; the calendars are numbers 1 to %d (see calendars())",
                  value, tessaly_calendar_count());
    }
    number = (int32_t)value;
  } else {
    raise_error(TYPE_ERROR, "`calendar` must be a calendar name or number, not of type %s",
                Rf_type2char((SEXPTYPE)TYPEOF(calendar)));
  }
  if (chinese_table == NULL && !tessaly_calendar_years(number, NULL, NULL)) {
    install_chinese_table();
  }
  return number;
}

/* How doubles become 32-bit values: whole numbers only, or floored (Dates,
 * which R floors wherever it shows them). */
enum reading { whole_numbers, floored_days };

/* Elements start to start + count - 1 of an integer or double column (its
 * only element throughout, for a column of length 1) as 32-bit values, with
 * missing[k] set for NA and for values that do not fit (and left alone
 * otherwise, so that columns can share it). */
static void read_block(SEXP x, R_xlen_t start, int32_t count, enum reading how, const char *what,
                       int32_t *restrict out, char *restrict missing) {
  const R_xlen_t step = XLENGTH(x) == 1 ? 0 : 1;
  if (TYPEOF(x) == INTSXP) {
    const int *restrict in = INTEGER(x) + start * step;
    if (step == 0) {
      for (int32_t k = 0; k < count; ++k) {
        out[k] = in[0];
        missing[k] |= (char)(in[0] == NA_INTEGER);
      }
      return;
    }
    for (int32_t k = 0; k < count; ++k) {
      out[k] = in[k];
      missing[k] |= (char)(in[k] == NA_INTEGER);
    }
    return;
  }
  const double *in = REAL(x) + start * step;
  for (int32_t k = 0; k < count; ++k) {
    const double value = in[k * step];
    /* NaN fails both comparisons. */
    const int fits = value >= -2147483648.0 && value < 2147483648.0;
    int32_t whole = fits ? (int32_t)value : 0;
    if (how == floored_days) {
      whole -= (int32_t)(fits && (double)whole > value);
    } else if (fits ? (double)whole != value : isfinite(value) && value != floor(value)) {
      raise_error(VALUE_ERROR, "`%s` must hold whole numbers, not %g (element %.0f)", what, value,
                  (double)((start + k) * step) + 1);
    }
    out[k] = whole;
    missing[k] |= (char)!fits;
  }
}

/* Columns of millions of elements are fresh memory that the system maps in
 * page by page as they are first written, which can cost as much as the
 * conversion. Where the system offers it, ask for large pages instead. */
static void prefer_large_pages(void *start, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  const uintptr_t large = (uintptr_t)2 << 20;
  if (bytes >= 2 * large) {
    uintptr_t first = ((uintptr_t)start + large - 1) & ~(large - 1);
    uintptr_t end = ((uintptr_t)start + bytes) & ~(large - 1);
    if (end > first) {
      (void)madvise((void *)first, end - first, MADV_HUGEPAGE);
    }
  }
#else
  (void)start;
  (void)bytes;
#endif
}

static SEXP fresh_vector(SEXPTYPE type, R_xlen_t n) {
  SEXP x = Rf_allocVector(type, n);
  if (type == INTSXP || type == LGLSXP) {
    prefer_large_pages(INTEGER(x), (size_t)n * sizeof(int));
  } else if (type == REALSXP) {
    prefer_large_pages(REAL(x), (size_t)n * sizeof(double));
  }
  return x;
}

static void check_numbers(SEXP x, const char *what) {
  if (TYPEOF(x) != INTSXP && TYPEOF(x) != REALSXP) {
    raise_error(TYPE_ERROR, "`%s` must be numeric, not of type %s", what,
                Rf_type2char((SEXPTYPE)TYPEOF(x)));
  }
}

/* The common length of columns that are each that long or of length 1. */
static R_xlen_t common_length(SEXP year, SEXP month, SEXP day) {
  R_xlen_t lengths[3] = {XLENGTH(year), XLENGTH(month), XLENGTH(day)};
  R_xlen_t n = 1;
  for (int k = 0; k < 3; ++k) {
    if (lengths[k] != 1) {
      if (n != 1 && lengths[k] != n) {
        raise_error(VALUE_ERROR,
                    "year, month and day must have one length, or length 1 (lengths %.0f, %.0f "
                    "and %.0f)",
                    (double)lengths[0], (double)lengths[1], (double)lengths[2]);
      }
      n = lengths[k];
    }
  }
  return n;
}

/* What a year as written adds to get the calendar's own: the offset of a
 * calendar counted by the Gregorian year in which its years begin, for
 * years = "gregorian"; 0 otherwise. */
static int32_t year_offset(int32_t number, SEXP gregorian_years_value) {
  int32_t offset = 0;
  if (Rf_asLogical(gregorian_years_value) != TRUE) {
    return 0;
  }
  if (!tessaly_gregorian_year_offset(number, &offset)) {
    raise_error(
        VALUE_ERROR,
        "years = \"gregorian\" is for the calendars whose years are counted by the "
        "Gregorian year in which they begin (the Chinese, Korean and Vietnamese); %s counts "
        "years of its own era",
        tessaly_calendar_name(number));
  }
  return offset;
}

/* to_calendar: days (Unix days or day numbers) to year, month and day
 * columns, with each month as people number it (ordinary_month and
 * leap_month), NA where the input is NA or the calendar has no date for
 * it. */
SEXP tessaly_r_to_calendar(SEXP x, SEXP calendar_value, SEXP day_numbers_value, SEXP dates_value,
                           SEXP gregorian_years_value) {
  if (TYPEOF(x) != INTSXP && TYPEOF(x) != REALSXP) {
    raise_error(TYPE_ERROR, "`x` must be a Date or an integer vector of days, not of type %s",
                Rf_type2char((SEXPTYPE)TYPEOF(x)));
  }
  const int32_t number = calendar_arg(calendar_value);
  const int32_t offset = year_offset(number, gregorian_years_value);
  const int day_numbers = Rf_asLogical(day_numbers_value) == TRUE;
  const int dates = Rf_asLogical(dates_value) == TRUE;
  const R_xlen_t n = XLENGTH(x);

  /* The Hindu lunisolar calendars give each day as people write it too. */
  const int tithis = tessaly_calendar_has_tithis(number);
  SEXP result = PROTECT(Rf_allocVector(VECSXP, tithis ? 8 : 5));
  SEXP year = fresh_vector(INTSXP, n);
  SET_VECTOR_ELT(result, 0, year);
  SEXP month = fresh_vector(INTSXP, n);
  SET_VECTOR_ELT(result, 1, month);
  SEXP day = fresh_vector(INTSXP, n);
  SET_VECTOR_ELT(result, 2, day);
  SEXP ordinary = fresh_vector(INTSXP, n);
  SET_VECTOR_ELT(result, 3, ordinary);
  SEXP leap = fresh_vector(LGLSXP, n);
  SET_VECTOR_ELT(result, 4, leap);
  int *years = INTEGER(year), *months = INTEGER(month), *days_out = INTEGER(day);
  int *ordinary_months = INTEGER(ordinary), *leap_months = LOGICAL(leap);

  /* Unix days in an integer column go to the library in place; anything else
   * through a block buffer. */
  const int in_place = TYPEOF(x) == INTSXP && !day_numbers;
  int32_t *buffer = in_place ? NULL : (int32_t *)R_alloc(BLOCK, sizeof(int32_t));
  char *missing = in_place ? NULL : R_alloc(BLOCK, 1);
  for (R_xlen_t start = 0; start < n; start += BLOCK) {
    const int32_t count = (int32_t)(n - start < BLOCK ? n - start : BLOCK);
    const int32_t *unix_days;
    if (in_place) {
      unix_days = INTEGER(x) + start;
    } else {
      memset(missing, 0, (size_t)count);
      read_block(x, start, count, dates ? floored_days : whole_numbers, "x", buffer, missing);
      if (day_numbers) {
        for (int32_t k = 0; k < count; ++k) {
          const int64_t value = (int64_t)buffer[k] - UNIX_EPOCH_DAY_NUMBER;
          missing[k] |= (char)(value < INT32_MIN);
          buffer[k] = value < INT32_MIN ? 0 : (int32_t)value;
        }
      }
      unix_days = buffer;
    }
    to_calendar(unix_days, &count, &number, days_out + start, months + start, years + start);
    for (int32_t k = 0; k < count; ++k) {
      const int is_missing = in_place ? unix_days[k] == NA_INTEGER : missing[k];
      if (is_missing) {
        days_out[start + k] = -1; /* failed, as the library marks it */
        months[start + k] = 0;
      }
    }
    if ((start / BLOCK) % 256 == 255) {
      R_CheckUserInterrupt();
    }
  }
  /* The months as people number them, in one call over the column: each
   * year the column names is laid out once. A failed element's month 0
   * has none. */
  unsigned char *leap_flags = n > 0 ? (unsigned char *)R_alloc((size_t)n, 1) : NULL;
  if (n > 0) {
    tessaly_ordinary_months(number, (size_t)n, years, months, ordinary_months, leap_flags);
  }
  if (tithis) {
    SEXP paksha = fresh_vector(INTSXP, n);
    SET_VECTOR_ELT(result, 5, paksha);
    SEXP tithi = fresh_vector(INTSXP, n);
    SET_VECTOR_ELT(result, 6, tithi);
    SEXP adhika = fresh_vector(LGLSXP, n);
    SET_VECTOR_ELT(result, 7, adhika);
    unsigned char *adhika_flags = n > 0 ? (unsigned char *)R_alloc((size_t)n, 1) : NULL;
    if (n > 0) {
      tessaly_tithis(number, (size_t)n, years, months, days_out, INTEGER(paksha), INTEGER(tithi),
                     adhika_flags);
    }
    for (R_xlen_t i = 0; i < n; ++i) {
      const int failed = days_out[i] == -1;
      INTEGER(paksha)[i] = failed ? NA_INTEGER : INTEGER(paksha)[i];
      INTEGER(tithi)[i] = failed ? NA_INTEGER : INTEGER(tithi)[i];
      LOGICAL(adhika)[i] = failed ? NA_LOGICAL : adhika_flags[i];
    }
  }
  for (R_xlen_t i = 0; i < n; ++i) {
    if (days_out[i] == -1) {
      years[i] = months[i] = days_out[i] = ordinary_months[i] = NA_INTEGER;
      leap_months[i] = NA_LOGICAL;
    } else {
      leap_months[i] = leap_flags[i];
      /* Era years of the tables are 16-bit: no overflow. */
      years[i] -= offset;
    }
  }
  UNPROTECT(1);
  return result;
}

/* How the dates given to from_calendar, valid_date and date_problem are
 * written: months as positions or as people number them (with leap flags,
 * an R logical column or one value), years in the era or counted by the
 * Gregorian year in which they begin (the offset to add). */
typedef struct written_form {
  int ordinary;
  SEXP leap;
  int32_t offset;
  /* A calendar of tithis in the ordinary form: the day is the tithi of a
   * paksha (an R numeric column or one value), perhaps its adhika day. */
  int tithis;
  SEXP paksha, adhika_day;
} written_form;

static written_form written_form_of(int32_t number, SEXP ordinary_value, SEXP leap_value,
                                    SEXP gregorian_years_value, SEXP paksha_value,
                                    SEXP adhika_value) {
  written_form form = {Rf_asLogical(ordinary_value) == TRUE,
                       leap_value,
                       year_offset(number, gregorian_years_value),
                       0,
                       paksha_value,
                       adhika_value};
  if (TYPEOF(leap_value) != LGLSXP) {
    raise_error(TYPE_ERROR,
                "`leap_month` must be TRUE or FALSE, or a logical vector, not of type %s",
                Rf_type2char((SEXPTYPE)TYPEOF(leap_value)));
  }
  form.tithis = form.ordinary && tessaly_calendar_has_tithis(number);
  const int given = paksha_value != R_NilValue || Rf_asLogical(adhika_value) != FALSE ||
                    XLENGTH(adhika_value) != 1;
  if (given && !form.tithis) {
    raise_error(VALUE_ERROR,
                "`paksha` and `adhika_day` are for months = \"ordinary\" in a calendar of tithis "
                "(hindu-lunar, vikram), not %s",
                tessaly_calendar_name(number));
  }
  if (form.tithis && paksha_value == R_NilValue) {
    raise_error(VALUE_ERROR,
                "%s dates in the ordinary form are written as people write them: the day is the "
                "tithi of a paksha; give `paksha` (1 Shukla, 2 Krishna) and, for the second day "
                "of a tithi that holds two sunrises, `adhika_day`",
                tessaly_calendar_name(number));
  }
  if (form.tithis) {
    check_numbers(paksha_value, "paksha");
    if (TYPEOF(adhika_value) != LGLSXP) {
      raise_error(TYPE_ERROR,
                  "`adhika_day` must be TRUE or FALSE, or a logical vector, not of type %s",
                  Rf_type2char((SEXPTYPE)TYPEOF(adhika_value)));
    }
  }
  return form;
}

/* The flags of a logical column or one value, for elements start to
 * start + count - 1, missing[k] set for NA. */
static void read_flags(SEXP flags, R_xlen_t start, int32_t count, unsigned char *out,
                       char *missing) {
  const R_xlen_t length = XLENGTH(flags);
  for (int32_t k = 0; k < count; ++k) {
    const int value = length == 0 ? FALSE : LOGICAL(flags)[length == 1 ? 0 : start + k];
    missing[k] |= (char)(value == NA_LOGICAL);
    out[k] = (unsigned char)(value == TRUE);
  }
}

/* A block of dates in the people's form to positions: each element's
 * month and day, 0 where there is no such day. */
static void tithi_positions(int32_t number, const written_form *form, R_xlen_t start, int32_t count,
                            const int32_t *years, int32_t *months, int32_t *days,
                            const unsigned char *leap, char *missing) {
  int32_t *paksha = (int32_t *)R_alloc((size_t)count, sizeof(int32_t));
  unsigned char *adhika = (unsigned char *)R_alloc((size_t)count, 1);
  read_block(form->paksha, start, count, whole_numbers, "paksha", paksha, missing);
  read_flags(form->adhika_day, start, count, adhika, missing);
  tessaly_tithi_dates(number, (size_t)count, years, months, leap, paksha, days, adhika, months,
                      days);
}

/* The leap flags of elements start to start + count - 1, missing[k] set for
 * NA. */
static void read_leap_block(const written_form *form, R_xlen_t start, int32_t count,
                            unsigned char *leap, char *missing) {
  read_flags(form->leap, start, count, leap, missing);
}

/* Years as written to the calendar's own, NA where they leave 32 bits. */
static void shift_years(int32_t *years, int32_t count, int32_t offset, char *missing) {
  for (int32_t k = 0; offset != 0 && k < count; ++k) {
    const int64_t year = (int64_t)years[k] + offset;
    missing[k] |= (char)(year < INT32_MIN || year > INT32_MAX);
    years[k] = year < INT32_MIN || year > INT32_MAX ? 0 : (int32_t)year;
  }
}

/* The dates of elements start to start + count - 1 as written: years,
 * months and days, the years shifted to the calendar's own count. */
static void read_written_dates(SEXP year, SEXP month, SEXP day, const written_form *form,
                               R_xlen_t start, int32_t count, int32_t *years, int32_t *months,
                               int32_t *days, char *missing) {
  read_block(year, start, count, whole_numbers, "year", years, missing);
  read_block(month, start, count, whole_numbers, "month", months, missing);
  read_block(day, start, count, whole_numbers, "day", days, missing);
  shift_years(years, count, form->offset, missing);
}

/* What from_calendar and valid_date share: each date's Unix day (into
 * `dates`, NA where it does not exist), or whether it exists (into `valid`,
 * NA for an NA among the inputs). The support library checks each block of
 * dates as it converts them: a date that converts to a day and back
 * unchanged exists, and any other is checked against its year's layout,
 * which also accepts the dates that the library converts to days only (the
 * last years of a Chinese table). */
static void convert_dates(SEXP year, SEXP month, SEXP day, int32_t number, const written_form *form,
                          R_xlen_t n, double *dates, int *valid) {
  int32_t *buffers = (int32_t *)R_alloc(4 * CHECK_BLOCK, sizeof(int32_t));
  int32_t *years = buffers, *months = buffers + CHECK_BLOCK, *days = buffers + 2 * CHECK_BLOCK;
  int32_t *unix_days = buffers + 3 * CHECK_BLOCK;
  unsigned char *problems = (unsigned char *)R_alloc(CHECK_BLOCK, 1);
  unsigned char *leap = (unsigned char *)R_alloc(CHECK_BLOCK, 1);
  char *missing = R_alloc(CHECK_BLOCK, 1);

  for (R_xlen_t start = 0; start < n; start += CHECK_BLOCK) {
    const int32_t count = (int32_t)(n - start < CHECK_BLOCK ? n - start : CHECK_BLOCK);
    memset(missing, 0, (size_t)count);
    read_written_dates(year, month, day, form, start, count, years, months, days, missing);
    if (form->tithis) {
      read_leap_block(form, start, count, leap, missing);
      tithi_positions(number, form, start, count, years, months, days, leap, missing);
      tessaly_check_dates(number, (size_t)count, years, months, days, unix_days, problems);
    } else if (form->ordinary) {
      read_leap_block(form, start, count, leap, missing);
      tessaly_check_ordinary_dates(number, (size_t)count, years, months, leap, days, unix_days,
                                   problems);
    } else {
      tessaly_check_dates(number, (size_t)count, years, months, days, unix_days, problems);
    }
    for (int32_t k = 0; k < count; ++k) {
      const int exists = missing[k] ? NA_LOGICAL : problems[k] == TESSALY_DATE_OK;
      if (dates != NULL) {
        dates[start + k] = exists == TRUE ? (double)unix_days[k] : NA_REAL;
      } else {
        valid[start + k] = exists;
      }
    }
    if ((start / CHECK_BLOCK) % 16 == 15) {
      R_CheckUserInterrupt();
    }
  }
}

/* The common length of the date columns and the leap flags. */
static R_xlen_t written_length(SEXP year, SEXP month, SEXP day, const written_form *form) {
  R_xlen_t n = common_length(year, month, day);
  const SEXP extra[3] = {form->leap, form->tithis ? form->paksha : R_NilValue,
                         form->tithis ? form->adhika_day : R_NilValue};
  const char *names[3] = {"leap_month", "paksha", "adhika_day"};
  for (int k = 0; k < 3 && form->ordinary; ++k) {
    const R_xlen_t length = extra[k] == R_NilValue ? 1 : XLENGTH(extra[k]);
    if (length > 1 && length != n && n != 1) {
      raise_error(VALUE_ERROR, "`%s` must have the dates' length (%.0f) or length 1, not %.0f",
                  names[k], (double)n, (double)length);
    }
    n = length > 1 && n == 1 ? length : n;
  }
  return n;
}

/* from_calendar: dates to a Date column, NA for dates that do not exist. */
SEXP tessaly_r_from_calendar(SEXP year, SEXP month, SEXP day, SEXP calendar_value,
                             SEXP ordinary_value, SEXP leap_value, SEXP gregorian_years_value,
                             SEXP paksha_value, SEXP adhika_value) {
  check_numbers(year, "year");
  check_numbers(month, "month");
  check_numbers(day, "day");
  const int32_t number = calendar_arg(calendar_value);
  const written_form form = written_form_of(number, ordinary_value, leap_value,
                                            gregorian_years_value, paksha_value, adhika_value);
  const R_xlen_t n = written_length(year, month, day, &form);
  SEXP out = PROTECT(fresh_vector(REALSXP, n));
  convert_dates(year, month, day, number, &form, n, REAL(out), NULL);
  Rf_classgets(out, Rf_mkString("Date"));
  UNPROTECT(1);
  return out;
}

/* valid_date: whether each date exists; NA for NA input. */
SEXP tessaly_r_valid_date(SEXP year, SEXP month, SEXP day, SEXP calendar_value, SEXP ordinary_value,
                          SEXP leap_value, SEXP gregorian_years_value, SEXP paksha_value,
                          SEXP adhika_value) {
  check_numbers(year, "year");
  check_numbers(month, "month");
  check_numbers(day, "day");
  const int32_t number = calendar_arg(calendar_value);
  const written_form form = written_form_of(number, ordinary_value, leap_value,
                                            gregorian_years_value, paksha_value, adhika_value);
  const R_xlen_t n = written_length(year, month, day, &form);
  SEXP out = PROTECT(fresh_vector(LGLSXP, n));
  convert_dates(year, month, day, number, &form, n, NULL, LOGICAL(out));
  UNPROTECT(1);
  return out;
}

/* The support library's texts are snprintf-style: a first try in a buffer
 * that fits every name and message it has, a second of the exact size. NA
 * for an empty text. */
typedef size_t text_fn(int32_t number, int32_t a, int32_t b, int32_t c, char *out, size_t size);

static SEXP support_text(text_fn *write_text, int32_t number, int32_t a, int32_t b, int32_t c) {
  char buffer[256];
  size_t length = write_text(number, a, b, c, buffer, sizeof buffer);
  if (length == 0) {
    return NA_STRING;
  }
  if (length < sizeof buffer) {
    return Rf_mkCharLenCE(buffer, (int)length, CE_UTF8);
  }
  char *longer = R_alloc(length + 1, 1);
  write_text(number, a, b, c, longer, length + 1);
  return Rf_mkCharLenCE(longer, (int)length, CE_UTF8);
}

static size_t write_date_problem(int32_t number, int32_t year, int32_t month, int32_t day,
                                 char *out, size_t size) {
  return tessaly_date_problem(number, year, month, day, out, size);
}

static size_t write_month_name(int32_t number, int32_t year, int32_t month, int32_t unused,
                               char *out, size_t size) {
  (void)unused;
  return tessaly_month_name(number, year, month, out, size);
}

static size_t write_month_short_name(int32_t number, int32_t year, int32_t month, int32_t unused,
                                     char *out, size_t size) {
  (void)unused;
  return tessaly_month_short_name(number, year, month, out, size);
}

/* The support library's texts that take more than numbers: a problem in
 * ordinary form, and the names in a calendar's own script. */
enum text_kind { ordinary_problem, tithi_problem, native_month, native_date, native_year };
typedef struct text_request {
  enum text_kind kind;
  int32_t number, year, month, day;
  int leap;
  const char *locale;
  int32_t paksha; /* of a date in the people's form, its day the tithi */
  int adhika_day;
} text_request;

static size_t write_request(const text_request *r, char *out, size_t size) {
  switch (r->kind) {
  case ordinary_problem:
    return tessaly_ordinary_date_problem(r->number, r->year, r->month, r->leap, r->day, out, size);
  case tithi_problem:
    return tessaly_tithi_problem(r->number, r->year, r->month, r->leap, r->paksha, r->day,
                                 r->adhika_day, out, size);
  case native_month:
    return tessaly_native_month_name(r->number, r->year, r->month, r->locale, out, size);
  case native_date:
    return tessaly_native_date(r->number, r->year, r->month, r->day, r->locale, out, size);
  case native_year:
    return tessaly_native_year_name(r->number, r->year, r->locale, out, size);
  }
  return 0;
}

static SEXP requested_text(const text_request *r) {
  char buffer[256];
  size_t length = write_request(r, buffer, sizeof buffer);
  if (length == 0) {
    return NA_STRING;
  }
  if (length < sizeof buffer) {
    return Rf_mkCharLenCE(buffer, (int)length, CE_UTF8);
  }
  char *longer = R_alloc(length + 1, 1);
  write_request(r, longer, length + 1);
  return Rf_mkCharLenCE(longer, (int)length, CE_UTF8);
}

/* The locale argument: NULL for the calendar's own, or one tag the support
 * library knows for the calendar. */
static const char *locale_arg(SEXP locale, int32_t number) {
  if (locale == R_NilValue) {
    return "";
  }
  if (TYPEOF(locale) != STRSXP || XLENGTH(locale) != 1 || STRING_ELT(locale, 0) == NA_STRING) {
    raise_error(TYPE_ERROR, "`locale` must be NULL or one locale tag such as \"he\"");
  }
  const char *tag = Rf_translateCharUTF8(STRING_ELT(locale, 0));
  /* The calendar's own tag or "en" (any case), with a numbering system
   * after "-u-nu-" or none; "" and "native" are its own. */
  const char *own = tessaly_native_locale(number);
  const char *extension = strstr(tag, "-u-nu-");
  const size_t base = extension != NULL ? (size_t)(extension - tag) : strlen(tag);
  const int known = base == 0 || (base == 6 && strncasecmp(tag, "native", 6) == 0) ||
                    (base == 2 && strncasecmp(tag, "en", 2) == 0) ||
                    (base == strlen(own) && strncasecmp(tag, own, base) == 0);
  if (!known) {
    raise_error(VALUE_ERROR,
                "locale \"%s\": %s is written here in \"%s\" (its own, also NULL or \"native\") "
                "or \"en\", optionally with a numbering system such as \"-u-nu-latn\"",
                tag, tessaly_calendar_name(number), own);
  }
  return tag;
}

/* date_problem: why each date does not exist; NA where it does (and for NA
 * input). A value beyond 32 bits is a year, month or day of no calendar. */
SEXP tessaly_r_date_problem(SEXP year, SEXP month, SEXP day, SEXP calendar_value,
                            SEXP ordinary_value, SEXP leap_value, SEXP gregorian_years_value,
                            SEXP paksha_value, SEXP adhika_value) {
  check_numbers(year, "year");
  check_numbers(month, "month");
  check_numbers(day, "day");
  const int32_t number = calendar_arg(calendar_value);
  const written_form form = written_form_of(number, ordinary_value, leap_value,
                                            gregorian_years_value, paksha_value, adhika_value);
  const R_xlen_t n = written_length(year, month, day, &form);
  SEXP out = PROTECT(Rf_allocVector(STRSXP, n));
  int32_t y, m, d;
  for (R_xlen_t i = 0; i < n; ++i) {
    char missing = 0;
    unsigned char leap = 0;
    read_written_dates(year, month, day, &form, i, 1, &y, &m, &d, &missing);
    int32_t paksha = 0;
    unsigned char adhika = 0;
    if (form.ordinary) {
      read_leap_block(&form, i, 1, &leap, &missing);
    }
    if (form.tithis) {
      read_block(form.paksha, i, 1, whole_numbers, "paksha", &paksha, &missing);
      read_flags(form.adhika_day, i, 1, &adhika, &missing);
    }
    SEXP text = NA_STRING;
    if (!missing && form.tithis) {
      const text_request r = {tithi_problem, number, y, m, d, leap, NULL, paksha, adhika};
      text = requested_text(&r);
    } else if (!missing && form.ordinary) {
      const text_request r = {ordinary_problem, number, y, m, d, leap, NULL, 0, 0};
      text = requested_text(&r);
    } else if (!missing) {
      text = support_text(write_date_problem, number, y, m, d);
    }
    SET_STRING_ELT(out, i, text);
  }
  UNPROTECT(1);
  return out;
}

/* month_name: the name of month position `month` in `year`; NA for a
 * position the year does not have. With a locale, in the calendar's own
 * script. */
SEXP tessaly_r_month_name(SEXP year, SEXP month, SEXP calendar_value, SEXP short_value,
                          SEXP locale_value) {
  check_numbers(year, "year");
  check_numbers(month, "month");
  const R_xlen_t n = common_length(year, month, month);
  const int32_t number = calendar_arg(calendar_value);
  const int native = locale_value != R_NilValue;
  const char *locale = native ? locale_arg(locale_value, number) : NULL;
  text_fn *write_text =
      Rf_asLogical(short_value) == TRUE ? write_month_short_name : write_month_name;
  SEXP out = PROTECT(Rf_allocVector(STRSXP, n));
  int32_t y, m;
  for (R_xlen_t i = 0; i < n; ++i) {
    char missing = 0;
    read_block(year, i, 1, whole_numbers, "year", &y, &missing);
    read_block(month, i, 1, whole_numbers, "month", &m, &missing);
    const text_request r = {native_month, number, y, m, 0, 0, locale, 0, 0};
    SET_STRING_ELT(out, i,
                   missing  ? NA_STRING
                   : native ? requested_text(&r)
                            : support_text(write_text, number, y, m, 0));
  }
  UNPROTECT(1);
  return out;
}

/* written_date: each date as its calendar's users write it, in the
 * calendar's own script (or the locale asked for); NA for NA input and for
 * dates that do not exist. */
SEXP tessaly_r_written_date(SEXP year, SEXP month, SEXP day, SEXP calendar_value, SEXP locale_value,
                            SEXP ordinary_value, SEXP leap_value, SEXP gregorian_years_value,
                            SEXP paksha_value, SEXP adhika_value) {
  check_numbers(year, "year");
  check_numbers(month, "month");
  check_numbers(day, "day");
  const int32_t number = calendar_arg(calendar_value);
  const char *locale = locale_arg(locale_value, number);
  const written_form form = written_form_of(number, ordinary_value, leap_value,
                                            gregorian_years_value, paksha_value, adhika_value);
  const R_xlen_t n = written_length(year, month, day, &form);
  SEXP out = PROTECT(Rf_allocVector(STRSXP, n));
  int32_t y, m, d;
  for (R_xlen_t i = 0; i < n; ++i) {
    char missing = 0;
    unsigned char leap = 0;
    read_written_dates(year, month, day, &form, i, 1, &y, &m, &d, &missing);
    if (form.tithis) {
      read_leap_block(&form, i, 1, &leap, &missing);
      tithi_positions(number, &form, i, 1, &y, &m, &d, &leap, &missing);
    } else if (form.ordinary) {
      read_leap_block(&form, i, 1, &leap, &missing);
      m = missing ? 0 : tessaly_month_position(number, y, m, leap);
    }
    const text_request r = {native_date, number, y, m, d, 0, locale, 0, 0};
    SET_STRING_ELT(out, i, missing || m == 0 ? NA_STRING : requested_text(&r));
  }
  UNPROTECT(1);
  return out;
}

/* year_name: the name of each Chinese, Korean or Vietnamese year in the
 * sixty-year cycle; NA for other calendars. */
SEXP tessaly_r_year_name(SEXP year, SEXP calendar_value, SEXP locale_value,
                         SEXP gregorian_years_value) {
  check_numbers(year, "year");
  const int32_t number = calendar_arg(calendar_value);
  const char *locale = locale_arg(locale_value, number);
  const int32_t offset = year_offset(number, gregorian_years_value);
  const R_xlen_t n = XLENGTH(year);
  SEXP out = PROTECT(Rf_allocVector(STRSXP, n));
  int32_t y;
  for (R_xlen_t i = 0; i < n; ++i) {
    char missing = 0;
    read_block(year, i, 1, whole_numbers, "year", &y, &missing);
    shift_years(&y, 1, offset, &missing);
    const text_request r = {native_year, number, y, 0, 0, 0, locale, 0, 0};
    SET_STRING_ELT(out, i, missing ? NA_STRING : requested_text(&r));
  }
  UNPROTECT(1);
  return out;
}

/* calendars: number, name, title, first_year and last_year columns, the
 * years those of the installed table for a calendar that has one. */
SEXP tessaly_r_calendars(void) {
  const int32_t count = tessaly_calendar_count();
  SEXP result = PROTECT(Rf_allocVector(VECSXP, 5));
  SEXP numbers = Rf_allocVector(INTSXP, count);
  SET_VECTOR_ELT(result, 0, numbers);
  SEXP names = Rf_allocVector(STRSXP, count);
  SET_VECTOR_ELT(result, 1, names);
  SEXP titles = Rf_allocVector(STRSXP, count);
  SET_VECTOR_ELT(result, 2, titles);
  SEXP firsts = Rf_allocVector(INTSXP, count);
  SET_VECTOR_ELT(result, 3, firsts);
  SEXP lasts = Rf_allocVector(INTSXP, count);
  SET_VECTOR_ELT(result, 4, lasts);
  for (int32_t number = 1; number <= count; ++number) {
    const R_xlen_t i = number - 1;
    int32_t first = 0, last = 0;
    if (chinese_table == NULL && !tessaly_calendar_years(number, NULL, NULL)) {
      install_chinese_table();
    }
    INTEGER(numbers)[i] = number;
    SET_STRING_ELT(names, i, Rf_mkCharCE(tessaly_calendar_name(number), CE_UTF8));
    SET_STRING_ELT(titles, i, Rf_mkCharCE(tessaly_calendar_title(number), CE_UTF8));
    const int has_years = tessaly_calendar_years(number, &first, &last);
    INTEGER(firsts)[i] = has_years ? first : NA_INTEGER;
    INTEGER(lasts)[i] = has_years ? last : NA_INTEGER;
  }
  UNPROTECT(1);
  return result;
}

/* R calls each entry point with the number of arguments registered; the cast
 * goes through void (*)(void), the type that compilers accept as any
 * function's. */
#define CALL_METHOD(name, arguments)                                                               \
  { #name, (DL_FUNC)(void (*)(void))(name), arguments }

/* holidays: the holidays falling in each Gregorian year (NA years have
 * none), of one calendar or (a NULL calendar) of all: key, name, calendar,
 * year, month, day, the Unix day (a Date on the R side), days and region. */
SEXP tessaly_r_holidays(SEXP year, SEXP calendar_value, SEXP region_value) {
  static const char *const regions[] = {"everywhere", "diaspora", "israel"};
  check_numbers(year, "year");
  uint32_t flags = 0;
  if (region_value != R_NilValue) {
    const char *region = TYPEOF(region_value) == STRSXP && XLENGTH(region_value) == 1 &&
                                 STRING_ELT(region_value, 0) != NA_STRING
                             ? CHAR(STRING_ELT(region_value, 0))
                             : "";
    if (strcmp(region, "diaspora") == 0) {
      flags = TESSALY_HOLIDAY_DIASPORA;
    } else if (strcmp(region, "israel") == 0) {
      flags = TESSALY_HOLIDAY_ISRAEL;
    } else {
      raise_error(VALUE_ERROR, "`region` must be NULL, \"diaspora\" or \"israel\"");
    }
  }
  int32_t number = 0;
  if (calendar_value == R_NilValue) {
    for (int32_t k = 1; k <= tessaly_calendar_count() && chinese_table == NULL; ++k) {
      if (!tessaly_calendar_years(k, NULL, NULL)) {
        install_chinese_table();
      }
    }
  } else {
    number = calendar_arg(calendar_value);
    if (!tessaly_calendar_has_holidays(number)) {
      raise_error(VALUE_ERROR, "%s has no holidays of its own (see calendars())",
                  tessaly_calendar_name(number));
    }
  }
  const R_xlen_t years = XLENGTH(year);
  int32_t *gregorian_years = (int32_t *)R_alloc((size_t)years + 1, sizeof(int32_t));
  char *missing = R_alloc((size_t)years + 1, 1);
  size_t total = 0;
  for (R_xlen_t i = 0; i < years; ++i) {
    missing[i] = 0;
    read_block(year, i, 1, whole_numbers, "year", &gregorian_years[i], &missing[i]);
    if (!missing[i]) {
      total += tessaly_holidays(gregorian_years[i], number, flags, NULL, 0);
    }
  }
  if (total > (size_t)R_XLEN_T_MAX) {
    raise_error(VALUE_ERROR, "too many holidays");
  }
  const R_xlen_t n = (R_xlen_t)total;
  SEXP result = PROTECT(Rf_allocVector(VECSXP, 9));
  const SEXPTYPE types[9] = {STRSXP, STRSXP,  STRSXP, INTSXP, INTSXP,
                             INTSXP, REALSXP, INTSXP, STRSXP};
  for (int column = 0; column < 9; ++column) {
    SET_VECTOR_ELT(result, column, Rf_allocVector(types[column], n));
  }
  R_xlen_t row = 0;
  /* One buffer for every year, grown when a year has more: memory for the
   * years' lists stays that of the longest, however many years. */
  size_t capacity = 64;
  tessaly_holiday *list = (tessaly_holiday *)R_alloc(capacity, sizeof(tessaly_holiday));
  for (R_xlen_t i = 0; i < years && row < n; ++i) {
    if (missing[i]) {
      continue;
    }
    size_t count = tessaly_holidays(gregorian_years[i], number, flags, NULL, 0);
    if (count > capacity) {
      capacity = count > 2 * capacity ? count : 2 * capacity;
      list = (tessaly_holiday *)R_alloc(capacity, sizeof(tessaly_holiday));
    }
    count = tessaly_holidays(gregorian_years[i], number, flags, list, count);
    for (size_t k = 0; k < count && row < n; ++k, ++row) {
      const tessaly_holiday *h = &list[k];
      const char *calendar = tessaly_calendar_name(h->number);
      SET_STRING_ELT(VECTOR_ELT(result, 0), row, Rf_mkCharCE(h->key, CE_UTF8));
      SET_STRING_ELT(VECTOR_ELT(result, 1), row, Rf_mkCharCE(h->name, CE_UTF8));
      SET_STRING_ELT(VECTOR_ELT(result, 2), row,
                     calendar != NULL ? Rf_mkCharCE(calendar, CE_UTF8) : NA_STRING);
      INTEGER(VECTOR_ELT(result, 3))[row] = h->year;
      INTEGER(VECTOR_ELT(result, 4))[row] = h->month;
      INTEGER(VECTOR_ELT(result, 5))[row] = h->day;
      REAL(VECTOR_ELT(result, 6))[row] = (double)h->day_number - UNIX_EPOCH_DAY_NUMBER;
      INTEGER(VECTOR_ELT(result, 7))[row] = h->days;
      SET_STRING_ELT(VECTOR_ELT(result, 8), row,
                     h->where >= 0 && h->where <= 2 ? Rf_mkChar(regions[h->where]) : NA_STRING);
    }
  }
  /* Rows the library did not fill on its second asking stay out. */
  if (row < n) {
    for (int column = 0; column < 9; ++column) {
      SET_VECTOR_ELT(result, column, Rf_xlengthgets(VECTOR_ELT(result, column), row));
    }
  }
  Rf_classgets(VECTOR_ELT(result, 6), Rf_mkString("Date"));
  UNPROTECT(1);
  return result;
}

static const R_CallMethodDef call_methods[] = {
    CALL_METHOD(tessaly_r_to_calendar, 5),   CALL_METHOD(tessaly_r_from_calendar, 9),
    CALL_METHOD(tessaly_r_valid_date, 9),    CALL_METHOD(tessaly_r_date_problem, 9),
    CALL_METHOD(tessaly_r_month_name, 5),    CALL_METHOD(tessaly_r_written_date, 10),
    CALL_METHOD(tessaly_r_year_name, 4),     CALL_METHOD(tessaly_r_calendars, 0),
    CALL_METHOD(tessaly_r_holidays, 3),      CALL_METHOD(tessaly_r_to_japanese, 2),
    CALL_METHOD(tessaly_r_from_japanese, 4), CALL_METHOD(tessaly_r_japanese_text, 3),
    CALL_METHOD(tessaly_r_read_japanese, 1), CALL_METHOD(tessaly_r_japanese_problem, 4),
    CALL_METHOD(tessaly_r_japanese_eras, 0), {NULL, NULL, 0}};

void R_init_tessaly(DllInfo *info) {
  R_registerRoutines(info, NULL, call_methods, NULL, NULL);
  R_useDynamicSymbols(info, FALSE);
  R_forceSymbols(info, TRUE);
}

/* The library keeps only a pointer to the table: it is uninstalled before
 * the package's memory goes. */
void R_unload_tessaly(DllInfo *info) {
  (void)info;
  if (chinese_table != NULL) {
    tessaly_use_chinese_table(NULL);
    free(chinese_table);
    chinese_table = NULL;
  }
}
