\name{written_date}
\alias{written_date}
\alias{year_name}
\title{Dates in a Calendar's Own Script}
\description{
  \code{written_date} writes each date as the calendar's users write it,
  with the month names, eras and long date patterns of the Unicode CLDR
  (shipped with the library): Hebrew with Hebrew numerals, Arabic for the
  Islamic and Coptic calendars with Arabic-Indic digits, Persian, Amharic,
  Chinese, Korean, Vietnamese, Hindi, Thai and Traditional Chinese.
  \code{year_name} gives the name of a Chinese, Korean or Vietnamese year in
  the sixty-year cycle.
}
\usage{
written_date(year, month, day, calendar, locale = NULL,
             months = c("position", "ordinary"), leap_month = FALSE,
             years = c("era", "gregorian"), paksha = NULL, adhika_day = FALSE)
year_name(year, calendar, locale = NULL, years = c("era", "gregorian"))
}
\arguments{
  \item{year, month, day}{numeric vectors of one length (or length 1,
    recycled) holding whole numbers, as for \code{\link{from_calendar}}.}
  \item{calendar}{one calendar name or number, as for
    \code{\link{to_calendar}}.}
  \item{locale}{\code{NULL} or \code{"native"} for the calendar's own script
    (\code{"he"}, \code{"ar"}, \code{"zh-Hant"}, ...), \code{"en"} for the
    English names, or the calendar's own tag with a numbering system for
    its numbers: \code{"ar-u-nu-latn"} (the digits 0 to 9),
    \code{"hi-u-nu-deva"}, \code{"th-u-nu-thai"}.}
  \item{months, leap_month, years, paksha, adhika_day}{how the dates are
    written, as for \code{\link{from_calendar}}.}
}
\value{
  A character vector (UTF-8), \code{NA} where an input is \code{NA}, the
  date does not exist or (\code{year_name}) the calendar has no cycle of
  years.
}
\examples{
written_date(5784, 7, 5, "hebrew")
written_date(1445, 9, 5, "islamic")
written_date(1445, 9, 5, "islamic", locale = "ar-u-nu-latn")
year_name(2025, "chinese", years = "gregorian")
}
