\name{month_name}
\alias{month_name}
\title{Month Names of a Calendar}
\description{
  The name of each month position in its year: \code{"Adar I"} in a Hebrew
  leap year, the leap month of a Chinese year, the complementary days of the
  French Republican year.
}
\usage{
month_name(year, month, calendar, short = FALSE, locale = NULL)
}
\arguments{
  \item{year, month}{numeric vectors of one length (or length 1, recycled)
    holding whole numbers.}
  \item{calendar}{one calendar name or number, as for
    \code{\link{to_calendar}}.}
  \item{short}{\code{TRUE} for names of at most five characters.}
  \item{locale}{\code{NULL} for the English names, or the names in the
    calendar's own script, as for \code{\link{written_date}}.}
}
\value{
  A character vector (UTF-8), \code{NA} for a position that the year does
  not have and where an input is \code{NA}.
}
\examples{
month_name(5784, 1:13, "hebrew")
month_name(1445, 9, "islamic", short = TRUE)
month_name(5784, 6:7, "hebrew", locale = "native")
}
