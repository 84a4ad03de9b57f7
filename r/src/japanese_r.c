/*
 * Japanese era dates for R: .Call entry points over the support library's
 * column calls. Eras, their names, the written forms and the messages are
 * the support library's; this file only moves R vectors in and out, in
 * blocks. The R functions (R/japanese.R) check types and lengths first;
 * these check them again, since they can be called directly.
 */
#include <math.h>
#include <stdint.h>
#include <string.h>

#include <R.h>
#include <Rinternals.h>

#include <tessaly.h>
#include <tessaly_support.h>

#include "errors.h"
#include "japanese_r.h"

#define BLOCK 4096

/* Element i of an integer or double column (its only element throughout,
 * for a column of length 1) as a 32-bit value; *missing set for NA and for
 * values that do not fit. Doubles that are Dates are floored, as R floors
 * them wherever it shows them; other doubles must be whole. */
static int32_t element(SEXP x, R_xlen_t i, int floored, const char *what, int *missing) {
  const R_xlen_t at = XLENGTH(x) == 1 ? 0 : i;
  if (TYPEOF(x) == INTSXP) {
    const int value = INTEGER(x)[at];
    *missing |= value == NA_INTEGER;
    return value == NA_INTEGER ? 0 : value;
  }
  const double value = REAL(x)[at];
  const double whole = floored ? floor(value) : value;
  /* NaN fails every comparison. */
  if (!(whole >= -2147483648.0 && whole < 2147483648.0)) {
    *missing = 1;
    return 0;
  }
  if (whole != floor(whole)) {
    raise_error(VALUE_ERROR, "`%s` must hold whole numbers, not %g (element %.0f)", what, value,
                (double)at + 1);
  }
  return (int32_t)whole;
}

static void check_numbers(SEXP x, const char *what) {
  if (TYPEOF(x) != INTSXP && TYPEOF(x) != REALSXP) {
    raise_error(TYPE_ERROR, "`%s` must be numeric, not of type %s", what,
                Rf_type2char((SEXPTYPE)TYPEOF(x)));
  }
}

/* The common length of columns that are each that long or of length 1. */
static R_xlen_t common_length(SEXP *columns, int count) {
  R_xlen_t n = 1;
  for (int k = 0; k < count; ++k) {
    const R_xlen_t length = XLENGTH(columns[k]);
    if (length != 1) {
      if (n != 1 && length != n) {
        raise_error(VALUE_ERROR, "era, year, month and day must have one length, or length 1");
      }
      n = length;
    }
  }
  for (int k = 0; k < count; ++k) {
    if (XLENGTH(columns[k]) == 0) {
      return 0;
    }
  }
  return n;
}

/* Element i of an era column: a number, or a name in any form ("令和", "R",
 * "Reiwa", "Showa"); 0 for a name of no era, *missing for NA. */
static int32_t era_element(SEXP era, R_xlen_t i, int *missing) {
  if (TYPEOF(era) != STRSXP) {
    return element(era, i, 0, "era", missing);
  }
  SEXP name = STRING_ELT(era, XLENGTH(era) == 1 ? 0 : i);
  if (name == NA_STRING) {
    *missing = 1;
    return 0;
  }
  return tessaly_japanese_era_number(Rf_translateCharUTF8(name));
}

static void check_era(SEXP era) {
  if (TYPEOF(era) != STRSXP) {
    check_numbers(era, "era");
  }
}

static SEXP utf8(const char *text) {
  return Rf_mkCharCE(text, CE_UTF8);
}

SEXP tessaly_r_to_japanese(SEXP x, SEXP dates_value) {
  check_numbers(x, "x");
  const int dates = Rf_asLogical(dates_value) == TRUE;
  const R_xlen_t n = XLENGTH(x);
  SEXP result = PROTECT(Rf_allocVector(VECSXP, 5));
  SEXP columns[4];
  for (int k = 0; k < 4; ++k) {
    columns[k] = Rf_allocVector(INTSXP, n);
    SET_VECTOR_ELT(result, k == 0 ? 0 : k + 1, columns[k]);
  }
  SEXP names = Rf_allocVector(STRSXP, n);
  SET_VECTOR_ELT(result, 1, names);
  int32_t *buffers = (int32_t *)R_alloc(5 * BLOCK, sizeof(int32_t));
  int32_t *days = buffers, *out[4] = {buffers + BLOCK, buffers + 2 * BLOCK, buffers + 3 * BLOCK,
                                      buffers + 4 * BLOCK};
  char *missing = R_alloc(BLOCK, 1);
  for (R_xlen_t start = 0; start < n; start += BLOCK) {
    const size_t count = (size_t)(n - start < BLOCK ? n - start : BLOCK);
    for (size_t k = 0; k < count; ++k) {
      int gone = 0;
      days[k] = element(x, start + (R_xlen_t)k, dates, "x", &gone);
      missing[k] = (char)gone;
    }
    tessaly_to_japanese(count, days, out[0], out[1], out[2], out[3]);
    for (size_t k = 0; k < count; ++k) {
      const int none = missing[k] || out[0][k] == 0;
      for (int c = 0; c < 4; ++c) {
        INTEGER(columns[c])[start + (R_xlen_t)k] = none ? NA_INTEGER : out[c][k];
      }
      SET_STRING_ELT(names, start + (R_xlen_t)k,
                     none ? NA_STRING
                          : utf8(tessaly_japanese_era_name(out[0][k], TESSALY_JAPANESE_ROMAJI)));
    }
  }
  UNPROTECT(1);
  return result;
}

SEXP tessaly_r_from_japanese(SEXP era, SEXP year, SEXP month, SEXP day) {
  check_era(era);
  check_numbers(year, "year");
  check_numbers(month, "month");
  check_numbers(day, "day");
  SEXP inputs[4] = {era, year, month, day};
  const R_xlen_t n = common_length(inputs, 4);
  SEXP out = PROTECT(Rf_allocVector(REALSXP, n));
  int32_t *buffers = (int32_t *)R_alloc(5 * BLOCK, sizeof(int32_t));
  int32_t *columns[4] = {buffers, buffers + BLOCK, buffers + 2 * BLOCK, buffers + 3 * BLOCK};
  int32_t *days = buffers + 4 * BLOCK;
  char *missing = R_alloc(BLOCK, 1);
  static const char *const names[4] = {"era", "year", "month", "day"};
  for (R_xlen_t start = 0; start < n; start += BLOCK) {
    const size_t count = (size_t)(n - start < BLOCK ? n - start : BLOCK);
    for (size_t k = 0; k < count; ++k) {
      int gone = 0;
      const R_xlen_t i = start + (R_xlen_t)k;
      columns[0][k] = era_element(era, i, &gone);
      for (int c = 1; c < 4; ++c) {
        columns[c][k] = element(inputs[c], i, 0, names[c], &gone);
      }
      missing[k] = (char)gone;
    }
    tessaly_from_japanese(count, columns[0], columns[1], columns[2], columns[3], days);
    for (size_t k = 0; k < count; ++k) {
      REAL(out)
      [start + (R_xlen_t) k] =
          missing[k] || days[k] == TESSALY_JAPANESE_NO_DAY ? NA_REAL : (double)days[k];
    }
  }
  Rf_classgets(out, Rf_mkString("Date"));
  UNPROTECT(1);
  return out;
}

SEXP tessaly_r_japanese_text(SEXP x, SEXP dates_value, SEXP form_value) {
  check_numbers(x, "x");
  const int dates = Rf_asLogical(dates_value) == TRUE;
  const int form = Rf_asInteger(form_value);
  if (form < TESSALY_JAPANESE_KANJI || form > TESSALY_JAPANESE_ROMAJI) {
    raise_error(VALUE_ERROR, "`form` must be 0 (kanji), 1 (letter) or 2 (romaji)");
  }
  const R_xlen_t n = XLENGTH(x);
  SEXP out = PROTECT(Rf_allocVector(STRSXP, n));
  int32_t *days = (int32_t *)R_alloc(BLOCK, sizeof(int32_t));
  char *missing = R_alloc(BLOCK, 1);
  char *records = R_alloc(BLOCK, TESSALY_JAPANESE_TEXT_SIZE);
  for (R_xlen_t start = 0; start < n; start += BLOCK) {
    const size_t count = (size_t)(n - start < BLOCK ? n - start : BLOCK);
    for (size_t k = 0; k < count; ++k) {
      int gone = 0;
      days[k] = element(x, start + (R_xlen_t)k, dates, "x", &gone);
      missing[k] = (char)gone;
    }
    /* Records of the full size always end in a NUL. */
    tessaly_japanese_texts(count, days, form, records, TESSALY_JAPANESE_TEXT_SIZE);
    for (size_t k = 0; k < count; ++k) {
      const char *text = records + k * TESSALY_JAPANESE_TEXT_SIZE;
      SET_STRING_ELT(out, start + (R_xlen_t)k,
                     missing[k] || text[0] == '\0' ? NA_STRING : utf8(text));
    }
  }
  UNPROTECT(1);
  return out;
}

SEXP tessaly_r_read_japanese(SEXP text) {
  if (TYPEOF(text) != STRSXP) {
    raise_error(TYPE_ERROR, "`text` must be a character vector, not of type %s",
                Rf_type2char((SEXPTYPE)TYPEOF(text)));
  }
  const R_xlen_t n = XLENGTH(text);
  SEXP out = PROTECT(Rf_allocVector(REALSXP, n));
  for (R_xlen_t i = 0; i < n; ++i) {
    SEXP element_text = STRING_ELT(text, i);
    int32_t year = 0, month = 0, day = 0;
    if (element_text == NA_STRING ||
        !tessaly_japanese_read(Rf_translateCharUTF8(element_text), &year, &month, &day, NULL, 0)) {
      REAL(out)[i] = NA_REAL;
      continue;
    }
    const int32_t count = 1, gregorian = TESSALY_GREGORIAN;
    int32_t unix_day = 0;
    from_calendar(&unix_day, &count, &gregorian, &day, &month, &year);
    REAL(out)[i] = (double)unix_day;
  }
  Rf_classgets(out, Rf_mkString("Date"));
  UNPROTECT(1);
  return out;
}

/* Why each era date is not one; NA where it is (and for NA input). */
SEXP tessaly_r_japanese_problem(SEXP era, SEXP year, SEXP month, SEXP day) {
  check_era(era);
  check_numbers(year, "year");
  check_numbers(month, "month");
  check_numbers(day, "day");
  SEXP inputs[4] = {era, year, month, day};
  const R_xlen_t n = common_length(inputs, 4);
  SEXP out = PROTECT(Rf_allocVector(STRSXP, n));
  static const char *const names[4] = {"era", "year", "month", "day"};
  for (R_xlen_t i = 0; i < n; ++i) {
    int gone = 0;
    int32_t values[4];
    values[0] = era_element(era, i, &gone);
    for (int c = 1; c < 4; ++c) {
      values[c] = element(inputs[c], i, 0, names[c], &gone);
    }
    if (gone) {
      SET_STRING_ELT(out, i, NA_STRING);
      continue;
    }
    char buffer[512];
    /* A name that is no era's says so; an era number the support library
     * does not have, too. */
    SEXP name = TYPEOF(era) == STRSXP ? STRING_ELT(era, XLENGTH(era) == 1 ? 0 : i) : NA_STRING;
    const size_t length =
        values[0] == 0 && name != NA_STRING
            ? tessaly_japanese_era_name_problem(Rf_translateCharUTF8(name), buffer, sizeof buffer)
            : tessaly_japanese_era_problem(values[0], values[1], values[2], values[3], buffer,
                                           sizeof buffer);
    SET_STRING_ELT(out, i, length == 0 ? NA_STRING : utf8(buffer));
  }
  UNPROTECT(1);
  return out;
}

SEXP tessaly_r_japanese_eras(void) {
  const int32_t count = tessaly_japanese_era_count();
  SEXP result = PROTECT(Rf_allocVector(VECSXP, 6));
  SEXP numbers = Rf_allocVector(INTSXP, count);
  SET_VECTOR_ELT(result, 0, numbers);
  SEXP texts[3];
  for (int k = 0; k < 3; ++k) {
    texts[k] = Rf_allocVector(STRSXP, count);
    SET_VECTOR_ELT(result, k + 1, texts[k]);
  }
  SEXP first = Rf_allocVector(REALSXP, count);
  SET_VECTOR_ELT(result, 4, first);
  SEXP last = Rf_allocVector(REALSXP, count);
  SET_VECTOR_ELT(result, 5, last);
  static const int forms[3] = {TESSALY_JAPANESE_ROMAJI, TESSALY_JAPANESE_KANJI,
                               TESSALY_JAPANESE_LETTER};
  for (int32_t era = 1; era <= count; ++era) {
    const R_xlen_t i = era - 1;
    INTEGER(numbers)[i] = era;
    for (int k = 0; k < 3; ++k) {
      SET_STRING_ELT(texts[k], i, utf8(tessaly_japanese_era_name(era, forms[k])));
    }
    const int32_t last_day = tessaly_japanese_era_last_day(era);
    REAL(first)[i] = (double)tessaly_japanese_era_first_day(era);
    REAL(last)[i] = last_day == TESSALY_JAPANESE_NO_DAY ? NA_REAL : (double)last_day;
  }
  Rf_classgets(first, Rf_mkString("Date"));
  Rf_classgets(last, Rf_mkString("Date"));
  UNPROTECT(1);
  return result;
}
