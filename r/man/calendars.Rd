\name{calendars}
\alias{calendars}
\title{The Calendars of the Library}
\description{
  The calendars that \code{\link{to_calendar}} and the other functions
  take, as the library lists them.
}
\usage{
calendars()
}
\value{
  A data frame with a row per calendar: \code{number} and \code{name} (each
  accepted as a \code{calendar} argument), \code{title}, and
  \code{first_year} and \code{last_year}, the years that lay out (for the
  Chinese calendar the years of the installed table).
}
\examples{
calendars()
}
