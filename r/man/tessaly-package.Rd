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
\examples{
x <- as.Date(c("2024-03-15", "1969-07-20"))
to_calendar(x, "hebrew")
from_calendar(5785, 8, 15, "hebrew")
}
