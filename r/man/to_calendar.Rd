\name{to_calendar}
\alias{to_calendar}
\alias{from_calendar}
\title{Convert Days to Dates of a Calendar and Back}
\description{
  \code{to_calendar} gives the year, month and day of each day in a
  calendar; \code{from_calendar} gives the \code{Date} of each date of a
  calendar.
}
\usage{
to_calendar(x, calendar, unit = c("unix", "day-number"),
            years = c("era", "gregorian"))
from_calendar(year, month, day, calendar, months = c("position", "ordinary"),
              leap_month = FALSE, years = c("era", "gregorian"), paksha = NULL,
              adhika_day = FALSE)
}
\arguments{
  \item{x}{a \code{Date} vector, a date-time (\code{POSIXct} or
    \code{POSIXlt}: the day on its wall clock in its own time zone, the time
    of day dropped), or an integer (or whole-numbered) vector
    of days: Unix days (days since 1970-01-01, as \code{unclass} of a
    \code{Date}) or, with \code{unit = "day-number"}, Julian day numbers
    (2440588 is 1970-01-01).}
  \item{calendar}{one calendar: its name as \code{\link{calendars}} lists
    it (any case, \code{-} and \code{_} alike, or an alias such as
    \code{"jewish"}), or its number.}
  \item{unit}{what integer days count: \code{"unix"} or
    \code{"day-number"}. Ignored for \code{Date}s.}
  \item{year, month, day}{numeric vectors of one length (or length 1,
    recycled) holding whole numbers: the year in the calendar's era, the
    month position (1 to 13) and the day of the month.}
  \item{months}{how \code{month} numbers the months: \code{"position"}
    (the library's positions, the default) or \code{"ordinary"} (as people
    number them, with \code{leap_month}).}
  \item{leap_month}{with \code{months = "ordinary"}: a logical vector (or
    one value) saying which months are leap months.}
  \item{years}{\code{"era"} (the default) or, for the Chinese, Korean and
    Vietnamese calendars, \code{"gregorian"}: years counted by the
    Gregorian year in which each begins (2025 for 4662).}
  \item{paksha, adhika_day}{with \code{months = "ordinary"}, for the Hindu
    lunisolar calendars (\code{"hindu-lunar"}, \code{"vikram"}), which
    need them there: dates as people write them, \code{day} the tithi (1
    to 15) of \code{paksha} (1 Shukla, 2 Krishna; a numeric vector or one
    value), \code{adhika_day} (logical) the second day of a tithi that
    holds two sunrises.}
}
\value{
  \code{to_calendar}: a data frame of integer columns \code{year},
  \code{month} (the position) and \code{day}, and each month as people
  number it: \code{ordinary_month} (integer) and \code{leap_month}
  (logical): Hebrew Adar I is the leap month 6 and Adar II month 6, a
  Chinese leap month bears the number of the month it follows, a Hindu
  adhika month that of the month it comes before. The Hindu lunisolar
  calendars add each day as people write it: \code{paksha} (1 Shukla, 2
  Krishna), \code{tithi} (1 to 15) and \code{adhika_day} (logical). One row per
  element of \code{x}, all \code{NA}
  where \code{x} is \code{NA} or the calendar has no date for the
  day (a Chinese day outside the installed table, a day near the ends of
  the 32-bit range). Fractional \code{Date}s count as the day they fall in.

  \code{from_calendar}: a \code{Date} vector, \code{NA} where an input is
  \code{NA} or the date does not exist (30 February, month 7 of a common
  Hebrew year, 5 to 14 October 1582 in the reform-joined calendar), as
  \code{\link{date_problem}} explains.
}
\seealso{\code{\link{calendars}}, \code{\link{valid_date}}, \code{\link{month_name}}}
\examples{
to_calendar(as.Date("2024-03-15"), "islamic")
to_calendar(c(0L, 19797L), "persian")
to_calendar(2460385L, "hebrew", unit = "day-number")

from_calendar(1445, 9, 1:3, "islamic")
from_calendar(2024, 2, 30, "gregorian")  # NA: no such day
# The 15th of the 8th lunar month of 2025, after a leap sixth month
from_calendar(2025, 8, 15, "chinese", months = "ordinary", years = "gregorian")
to_calendar(as.POSIXct("2024-03-15 23:30", tz = "Asia/Tokyo"), "hebrew")
# Krishna Janmashtami 2025: Shravana Krishna Ashtami, Shaka 1947
to_calendar(as.Date("2025-08-16"), "hindu-lunar")
from_calendar(1947, 5, 8, "hindu-lunar", months = "ordinary", paksha = 2)
}
