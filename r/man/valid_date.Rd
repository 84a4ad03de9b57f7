\name{valid_date}
\alias{valid_date}
\alias{date_problem}
\title{Whether Dates Exist in a Calendar, and Why Not}
\description{
  \code{valid_date} tells whether each date is a date of the calendar;
  \code{date_problem} says why it is not, in the words of the
  \command{tessaly} command.
}
\usage{
valid_date(year, month, day, calendar, months = c("position", "ordinary"),
           leap_month = FALSE, years = c("era", "gregorian"), paksha = NULL,
           adhika_day = FALSE)
date_problem(year, month, day, calendar, months = c("position", "ordinary"),
             leap_month = FALSE, years = c("era", "gregorian"), paksha = NULL,
             adhika_day = FALSE)
}
\arguments{
  \item{year, month, day}{numeric vectors of one length (or length 1,
    recycled) holding whole numbers.}
  \item{calendar}{one calendar name or number, as for
    \code{\link{to_calendar}}.}
  \item{months, leap_month, years, paksha, adhika_day}{how the dates are
    written, as for \code{\link{from_calendar}}.}
}
\value{
  \code{valid_date}: a logical vector, \code{NA} where an input is
  \code{NA}; whole columns are checked in one call of the library. \code{date_problem}: a character vector, \code{NA} where the
  date exists (or an input is \code{NA}).
}
\seealso{\code{\link{from_calendar}}}
\examples{
valid_date(5785, 7, 15, "hebrew")
date_problem(c(2024, 2023), 2, 29, "gregorian")
date_problem(5785, 6, 1, "hebrew", months = "ordinary", leap_month = TRUE)
}
