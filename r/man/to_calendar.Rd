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
to_calendar(x, calendar, unit = c("unix", "day-number"))
from_calendar(year, month, day, calendar)
}
\arguments{
  \item{x}{a \code{Date} vector, or an integer (or whole-numbered) vector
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
}
\value{
  \code{to_calendar}: a data frame of integer columns \code{year},
  \code{month} and \code{day}, one row per element of \code{x}, all three
  \code{NA} where \code{x} is \code{NA} or the calendar has no date for the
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
}
