\name{tessaly-package}
\alias{tessaly-package}
\alias{tessaly}
\docType{package}
\title{Dates in Many Calendars}
\description{
  Converts columns of dates between R's \code{Date} and the calendars of the
  Tessaly library, with its validation and month names. Every conversion is
  done by the installed C library; \code{\link{calendars}} lists the
  calendars it has.
}
\details{
  \code{\link{to_calendar}} turns days into year, month and day columns;
  \code{\link{from_calendar}} turns them back into \code{Date}s, \code{NA}
  where a date does not exist; \code{\link{valid_date}} and
  \code{\link{date_problem}} say whether and why; \code{\link{month_name}}
  names months.

  Months are the library's positions 1 to 13 in a year and mean the same in
  both directions: Hebrew month 7 is Adar II (leap years only) and 8 is
  Nisan in every year; French Republican month 13 holds the complementary
  days; a Chinese leap month takes the position after the month it repeats.

  The Chinese calendar needs a year table: the one installed with the
  library (China's, Chinese years 4282 to 4942) is loaded the first time a Chinese
  date is converted.
}
\section{Errors}{
  Errors are conditions of class \code{tessaly_error} and one of
  \code{tessaly_type_error} (an argument of the wrong type, such as a
  character vector of days or a factor of years), \code{tessaly_value_error}
  (a value that cannot be used: an unknown calendar, numbers that are not
  whole, columns of different lengths) and \code{tessaly_library_error} (the
  installed library's Chinese year table is missing or broken), so that
  \code{tryCatch(..., tessaly_value_error = function(e) ...)} tells them
  apart. Missing and infinite values, and values beyond 32 bits, are no
  error: their results are \code{NA}.
}
\examples{
x <- as.Date(c("2024-03-15", "1969-07-20"))
to_calendar(x, "hebrew")
from_calendar(5785, 8, 15, "hebrew")
tryCatch(to_calendar(x, "klingon"),
         tessaly_value_error = function(e) conditionMessage(e))
}
