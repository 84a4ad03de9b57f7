\name{holidays}
\alias{holidays}
\title{Holidays of a Gregorian Year}
\description{
  The main holidays of the calendars that define them (Hebrew, Islamic,
  Umm al-Qura, Persian, Chinese, Korean, Vietnamese, Christian, Ethiopian,
  Coptic, Indian national and French Republican), as the library lists
  them, that fall in each Gregorian year.
}
\usage{
holidays(year, calendar = NULL, region = NULL)
}
\arguments{
  \item{year}{numeric vector of Gregorian years (whole numbers; \code{NA}
    years have none).}
  \item{calendar}{one calendar name or number, as for
    \code{\link{to_calendar}}, or \code{NULL} for every calendar; a
    calendar without holidays of its own is an error.}
  \item{region}{\code{NULL} for both forms of the Hebrew holidays that
    differ between the diaspora and Israel, or \code{"diaspora"} or
    \code{"israel"} for one.}
}
\value{
  A data frame, in date order within each year: \code{key} (a stable ASCII
  key such as \code{"passover"}), \code{name}, \code{calendar} (the calendar
  of the date), \code{year}, \code{month} and \code{day} in that calendar,
  \code{date} (a \code{Date}), \code{days} (how many days it lasts) and
  \code{region}: \code{"everywhere"}, or \code{"diaspora"} and
  \code{"israel"} for the Hebrew holidays whose date or length differ
  between the two, which come once for each. Islamic holidays follow the
  tabular calendar; where months begin with the sighting of the new moon
  they may differ by a day or two.
}
\examples{
holidays(2025, "hebrew")
subset(holidays(2025), calendar == "chinese")
}
