# Japanese era dates (Reiwa 8-12-25 and its other forms): a view of the
# Gregorian calendar from 1 January 1873 (Meiji 6) on. Eras, names, forms
# and messages come from the support library, through one .Call each.

japanese_forms <- c(kanji = 0L, letter = 1L, romaji = 2L)

days_of <- function(x) {
  if (inherits(x, "Date")) {
    return(list(days = if (is.double(x)) unclass(x) else as.double(unclass(x)), dates = TRUE))
  }
  if (is.logical(x) && all(is.na(x))) {
    return(list(days = as.integer(x), dates = FALSE))
  }
  if (is.object(x) || !(is.integer(x) || is.double(x))) {
    abort(paste0("`x` must be a Date or an integer vector of Unix days, not ", describe(x)),
          "tessaly_type_error")
  }
  list(days = x, dates = FALSE)
}

check_era <- function(era) {
  if (!(is.character(era) || is.numeric(era) || (is.logical(era) && all(is.na(era)))) ||
      is.object(era)) {
    abort(paste0("`era` must be era numbers or names, not ", describe(era)), "tessaly_type_error")
  }
}

era_dates <- function(era, year, month, day) {
  check_era(era)
  check_numeric(year, "year")
  check_numeric(month, "month")
  check_numeric(day, "day")
  check_lengths(list(era = era, year = year, month = month, day = day))
  list(if (is.logical(era)) as.integer(era) else era, numbers(year), numbers(month), numbers(day))
}

to_japanese <- function(x) {
  given <- days_of(x)
  as_data_frame(.Call(C_tessaly_r_to_japanese, given$days, given$dates),
                c("era", "era_name", "year", "month", "day"))
}

from_japanese <- function(era, year, month, day) {
  columns <- era_dates(era, year, month, day)
  .Call(C_tessaly_r_from_japanese, columns[[1]], columns[[2]], columns[[3]], columns[[4]])
}

japanese_problem <- function(era, year, month, day) {
  columns <- era_dates(era, year, month, day)
  .Call(C_tessaly_r_japanese_problem, columns[[1]], columns[[2]], columns[[3]], columns[[4]])
}

japanese_text <- function(x, form = c("kanji", "letter", "romaji")) {
  form <- match.arg(form)
  given <- days_of(x)
  .Call(C_tessaly_r_japanese_text, given$days, given$dates, japanese_forms[[form]])
}

read_japanese <- function(text) {
  if (is.logical(text) && all(is.na(text))) text <- as.character(text)
  if (!is.character(text) || is.object(text)) {
    abort(paste0("`text` must be a character vector, not ", describe(text)), "tessaly_type_error")
  }
  .Call(C_tessaly_r_read_japanese, text)
}

japanese_eras <- function() {
  as_data_frame(.Call(C_tessaly_r_japanese_eras),
                c("number", "name", "kanji", "letter", "first_day", "last_day"))
}
