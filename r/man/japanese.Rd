\name{japanese}
\alias{japanese}
\alias{to_japanese}
\alias{from_japanese}
\alias{japanese_text}
\alias{read_japanese}
\alias{japanese_problem}
\alias{japanese_eras}
\title{Japanese Era Dates}
\description{
  Dates written by the era of the Japanese emperor (令和8年12月25日,
  R8.12.25, Reiwa 8-12-25): a view of the Gregorian calendar from 1 January
  1873 (Meiji 6), when Japan adopted it, with the eras Meiji, Taishō (from
  30 July 1912), Shōwa (25 December 1926), Heisei (8 January 1989) and Reiwa
  (1 May 2019). The month and day are the Gregorian ones; the first year of
  an era is written 元年 in the kanji form. Dates before 1873, when Japan
  used a lunisolar calendar, are not converted.
}
\usage{
to_japanese(x)
from_japanese(era, year, month, day)
japanese_text(x, form = c("kanji", "letter", "romaji"))
read_japanese(text)
japanese_problem(era, year, month, day)
japanese_eras()
}
\arguments{
  \item{x}{a \code{Date} vector, or integer Unix days (days since
    1970-01-01).}
  \item{era}{era numbers (1 Meiji to 5 Reiwa) or names in any form:
    \code{"令和"}, \code{"R"}, \code{"Reiwa"}, \code{"Showa"}, any case.}
  \item{year}{the year of the era (1 is its first year).}
  \item{month, day}{the Gregorian month and day.}
  \item{form}{how dates are written: \code{"kanji"} (令和8年12月25日),
    \code{"letter"} (R8.12.25) or \code{"romaji"} (Reiwa 8-12-25).}
  \item{text}{a character vector of era dates in any of the three forms
    (full-width digits, 元 or 1 for the first year, the letter in either
    case and the name with or without macrons are read too).}
}
\value{
  \code{to_japanese}: a data frame of \code{era}, \code{era_name},
  \code{year}, \code{month} and \code{day}, \code{NA} where a day is
  \code{NA} or has no era date (before 1873).
  \code{from_japanese} and \code{read_japanese}: a \code{Date} vector,
  \code{NA} for what is not an era date (Shōwa 65, Reiwa 1-04-30, 30
  February, an unknown era).
  \code{japanese_text}: a character vector, \code{NA} where a day has no era
  date. \code{japanese_problem}: why each era date is not one, \code{NA}
  where it is. \code{japanese_eras}: a data frame of each era's
  \code{number}, \code{name}, \code{kanji}, \code{letter},
  \code{first_day} and \code{last_day} (\code{NA} for the era that has not
  ended).
}
\examples{
to_japanese(as.Date(c("2019-04-30", "2019-05-01")))
japanese_text(as.Date("2026-12-25"), "romaji")
from_japanese("Showa", 64, 1, 7)
read_japanese(c("R8.12.25", "S65.1.1"))
japanese_problem("S", 65, 1, 1)
}
