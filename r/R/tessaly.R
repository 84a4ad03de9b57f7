# The R functions: argument checks with R's own words, then one .Call each.
# Every conversion, name and message comes from the Tessaly libraries.

to_calendar <- function(x, calendar, unit = c("unix", "day-number")) {
  unit <- match.arg(unit)
  dates <- inherits(x, "Date")
  if (dates) {
    if (!missing(unit) && unit != "unix") {
      stop("`unit` applies to integer days; a Date is a day of its own", call. = FALSE)
    }
    if (!is.double(x)) x <- as.double(x)
  } else if (is.logical(x) && all(is.na(x))) {
    x <- as.integer(x)
  } else if (is.object(x) || !(is.integer(x) || is.double(x))) {
    stop("`x` must be a Date or an integer vector of days, not ", describe(x), call. = FALSE)
  }
  check_calendar(calendar)
  columns <- .Call(C_tessaly_r_to_calendar, x, calendar, unit == "day-number", dates)
  as_data_frame(columns, c("year", "month", "day"))
}

from_calendar <- function(year, month, day, calendar) {
  check_dates(year, month, day)
  check_calendar(calendar)
  .Call(C_tessaly_r_from_calendar, numbers(year), numbers(month), numbers(day), calendar)
}

valid_date <- function(year, month, day, calendar) {
  check_dates(year, month, day)
  check_calendar(calendar)
  .Call(C_tessaly_r_valid_date, numbers(year), numbers(month), numbers(day), calendar)
}

date_problem <- function(year, month, day, calendar) {
  check_dates(year, month, day)
  check_calendar(calendar)
  .Call(C_tessaly_r_date_problem, numbers(year), numbers(month), numbers(day), calendar)
}

month_name <- function(year, month, calendar, short = FALSE) {
  check_numeric(year, "year")
  check_numeric(month, "month")
  check_lengths(list(year = year, month = month))
  check_calendar(calendar)
  if (!is.logical(short) || length(short) != 1L || is.na(short)) {
    stop("`short` must be TRUE or FALSE", call. = FALSE)
  }
  .Call(C_tessaly_r_month_name, numbers(year), numbers(month), calendar, short)
}

calendars <- function() {
  as_data_frame(.Call(C_tessaly_r_calendars),
                c("number", "name", "title", "first_year", "last_year"))
}

holidays <- function(year, calendar = NULL) {
  check_numeric(year, "year")
  if (!is.null(calendar)) check_calendar(calendar)
  as_data_frame(.Call(C_tessaly_r_holidays, numbers(year), calendar),
                c("key", "name", "calendar", "year", "month", "day", "date", "days", "region"))
}

# A data frame from equal-length columns, without data.frame()'s copies.
as_data_frame <- function(columns, names) {
  names(columns) <- names
  structure(columns, class = "data.frame", row.names = .set_row_names(length(columns[[1L]])))
}

describe <- function(x) {
  if (is.object(x)) {
    paste0("an object of class ", paste(class(x), collapse = "/"))
  } else {
    paste0("of type ", typeof(x))
  }
}

check_calendar <- function(calendar) {
  if (!(is.character(calendar) || is.numeric(calendar)) || is.object(calendar)) {
    stop("`calendar` must be a calendar name or number, not ", describe(calendar),
         call. = FALSE)
  }
  if (length(calendar) != 1L) {
    stop("`calendar` must be one calendar name or number, not ", length(calendar), " values",
         call. = FALSE)
  }
  if (is.na(calendar)) {
    stop("`calendar` must not be NA", call. = FALSE)
  }
}

check_numeric <- function(x, what) {
  if (!(is.numeric(x) || (is.logical(x) && all(is.na(x)))) || is.object(x)) {
    stop("`", what, "` must be numeric, not ", describe(x), call. = FALSE)
  }
}

check_lengths <- function(columns) {
  lengths <- lengths(columns)
  if (length(unique(lengths[lengths != 1L])) > 1L) {
    stop(paste(names(columns), collapse = ", "), " must have one length, or length 1 (lengths ",
         paste(lengths, collapse = ", "), ")", call. = FALSE)
  }
}

check_dates <- function(year, month, day) {
  check_numeric(year, "year")
  check_numeric(month, "month")
  check_numeric(day, "day")
  check_lengths(list(year = year, month = month, day = day))
}

# Integer or double as they are (the native side reads both); all-NA logical
# as integer NA.
numbers <- function(x) if (is.logical(x)) as.integer(x) else x
