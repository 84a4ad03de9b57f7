# The R functions: argument checks with R's own words, then one .Call each.
# Every conversion, name and message comes from the Tessaly libraries.

to_calendar <- function(x, calendar, unit = c("unix", "day-number")) {
  unit <- tryCatch(match.arg(unit), error = function(e) {
    abort(paste0("`unit` ", sub("^'arg' ", "", conditionMessage(e))), "tessaly_value_error")
  })
  dates <- inherits(x, "Date")
  if (dates) {
    if (!missing(unit) && unit != "unix") {
      abort("`unit` applies to integer days; a Date is a day of its own", "tessaly_value_error")
    }
    if (!is.double(x)) x <- as.double(x)
  } else if (is.logical(x) && all(is.na(x))) {
    x <- as.integer(x)
  } else if (is.object(x) || !(is.integer(x) || is.double(x))) {
    abort(paste0("`x` must be a Date or an integer vector of days, not ", describe(x)),
          "tessaly_type_error")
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
    abort("`short` must be TRUE or FALSE", "tessaly_type_error")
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
    abort(paste0("`calendar` must be a calendar name or number, not ", describe(calendar)),
          "tessaly_type_error")
  }
  if (length(calendar) != 1L) {
    abort(paste0("`calendar` must be one calendar name or number, not ", length(calendar),
                 " values"), "tessaly_value_error")
  }
  if (is.na(calendar)) {
    abort("`calendar` must not be NA", "tessaly_value_error")
  }
}

check_numeric <- function(x, what) {
  if (!(is.numeric(x) || (is.logical(x) && all(is.na(x)))) || is.object(x)) {
    abort(paste0("`", what, "` must be numeric, not ", describe(x)), "tessaly_type_error")
  }
}

check_lengths <- function(columns) {
  lengths <- lengths(columns)
  if (length(unique(lengths[lengths != 1L])) > 1L) {
    abort(paste0(paste(names(columns), collapse = ", "),
                 " must have one length, or length 1 (lengths ", paste(lengths, collapse = ", "),
                 ")"), "tessaly_value_error")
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
