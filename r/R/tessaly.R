# The R functions: argument checks with R's own words, then one .Call each.
# Every conversion, name and message comes from the Tessaly libraries.

to_calendar <- function(x, calendar, unit = c("unix", "day-number"),
                        years = c("era", "gregorian")) {
  unit <- tryCatch(match.arg(unit), error = function(e) {
    abort(paste0("`unit` ", sub("^'arg' ", "", conditionMessage(e))), "tessaly_value_error")
  })
  years <- choice(years, "years", c("era", "gregorian"))
  if (inherits(x, c("POSIXct", "POSIXlt"))) {
    if (!missing(unit) && unit != "unix") {
      abort("`unit` applies to integer days; a date-time is a day of its own",
            "tessaly_value_error")
    }
    x <- wall_clock_days(x)
  }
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
  columns <- .Call(C_tessaly_r_to_calendar, x, calendar, unit == "day-number", dates,
                   years == "gregorian")
  names <- c("year", "month", "day", "ordinary_month", "leap_month")
  # The Hindu lunisolar calendars: each day as people write it.
  if (length(columns) > 5L) names <- c(names, "paksha", "tithi", "adhika_day")
  as_data_frame(columns, names)
}

from_calendar <- function(year, month, day, calendar, months = c("position", "ordinary"),
                          leap_month = FALSE, years = c("era", "gregorian"), paksha = NULL,
                          adhika_day = FALSE) {
  form <- written_form(year, month, day, calendar, months, leap_month, years, paksha,
                       adhika_day)
  .Call(C_tessaly_r_from_calendar, numbers(year), numbers(month), numbers(day), calendar,
        form$ordinary, form$leap_month, form$gregorian, form$paksha, form$adhika_day)
}

valid_date <- function(year, month, day, calendar, months = c("position", "ordinary"),
                       leap_month = FALSE, years = c("era", "gregorian"), paksha = NULL,
                       adhika_day = FALSE) {
  form <- written_form(year, month, day, calendar, months, leap_month, years, paksha,
                       adhika_day)
  .Call(C_tessaly_r_valid_date, numbers(year), numbers(month), numbers(day), calendar,
        form$ordinary, form$leap_month, form$gregorian, form$paksha, form$adhika_day)
}

date_problem <- function(year, month, day, calendar, months = c("position", "ordinary"),
                         leap_month = FALSE, years = c("era", "gregorian"), paksha = NULL,
                         adhika_day = FALSE) {
  form <- written_form(year, month, day, calendar, months, leap_month, years, paksha,
                       adhika_day)
  .Call(C_tessaly_r_date_problem, numbers(year), numbers(month), numbers(day), calendar,
        form$ordinary, form$leap_month, form$gregorian, form$paksha, form$adhika_day)
}

month_name <- function(year, month, calendar, short = FALSE, locale = NULL) {
  check_numeric(year, "year")
  check_numeric(month, "month")
  check_lengths(list(year = year, month = month))
  check_calendar(calendar)
  if (!is.logical(short) || length(short) != 1L || is.na(short)) {
    abort("`short` must be TRUE or FALSE", "tessaly_type_error")
  }
  if (short && !is.null(locale)) {
    abort("short names are the English ones; give `short` or `locale`", "tessaly_value_error")
  }
  .Call(C_tessaly_r_month_name, numbers(year), numbers(month), calendar, short, locale)
}

written_date <- function(year, month, day, calendar, locale = NULL,
                         months = c("position", "ordinary"), leap_month = FALSE,
                         years = c("era", "gregorian"), paksha = NULL, adhika_day = FALSE) {
  form <- written_form(year, month, day, calendar, months, leap_month, years, paksha,
                       adhika_day)
  .Call(C_tessaly_r_written_date, numbers(year), numbers(month), numbers(day), calendar, locale,
        form$ordinary, form$leap_month, form$gregorian, form$paksha, form$adhika_day)
}

year_name <- function(year, calendar, locale = NULL, years = c("era", "gregorian")) {
  years <- choice(years, "years", c("era", "gregorian"))
  check_numeric(year, "year")
  check_calendar(calendar)
  .Call(C_tessaly_r_year_name, numbers(year), calendar, locale, years == "gregorian")
}

calendars <- function() {
  as_data_frame(.Call(C_tessaly_r_calendars),
                c("number", "name", "title", "first_year", "last_year"))
}

holidays <- function(year, calendar = NULL, region = NULL) {
  check_numeric(year, "year")
  if (!is.null(calendar)) check_calendar(calendar)
  as_data_frame(.Call(C_tessaly_r_holidays, numbers(year), calendar, region),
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

# One of `values` (the default the first), or a value error naming the
# argument.
choice <- function(value, what, values) {
  if (identical(value, values)) {
    return(values[1L])
  }
  if (!is.character(value) || length(value) != 1L || !(value %in% values)) {
    abort(paste0("`", what, "` must be ", paste0("\"", values, "\"", collapse = " or ")),
          "tessaly_value_error")
  }
  value
}

# How the dates given are written: months as positions or as people
# number them (with the leap flags), years in the era or by the Gregorian
# year in which they begin.
written_form <- function(year, month, day, calendar, months, leap_month, years,
                         paksha = NULL, adhika_day = FALSE) {
  check_dates(year, month, day)
  check_calendar(calendar)
  months <- choice(months, "months", c("position", "ordinary"))
  years <- choice(years, "years", c("era", "gregorian"))
  if (!is.logical(leap_month)) {
    abort(paste0("`leap_month` must be TRUE or FALSE, or a logical vector, not ",
                 describe(leap_month)), "tessaly_type_error")
  }
  if (months == "position" && !identical(leap_month, FALSE)) {
    abort("`leap_month` is for months = \"ordinary\": positions need none",
          "tessaly_value_error")
  }
  if (!is.null(paksha)) check_numeric(paksha, "paksha")
  if (!is.logical(adhika_day)) {
    abort(paste0("`adhika_day` must be TRUE or FALSE, or a logical vector, not ",
                 describe(adhika_day)), "tessaly_type_error")
  }
  list(ordinary = months == "ordinary", leap_month = leap_month, gregorian = years == "gregorian",
       paksha = if (is.null(paksha)) NULL else numbers(paksha), adhika_day = adhika_day)
}

# Date-times as the days of their wall clock in their own time zone, as
# as.Date takes a POSIXlt.
wall_clock_days <- function(x) {
  days <- as.Date(as.POSIXlt(x))
  days[is.na(x)] <- NA
  days
}

# Integer or double as they are (the native side reads both); all-NA logical
# as integer NA.
numbers <- function(x) if (is.logical(x)) as.integer(x) else x
