# Holidays come from the support library; what the package adds is the
# columns, the Dates and the table loaded for the Chinese ones.

test_that("the holidays of a year in one calendar", {
  h <- holidays(2025, "hebrew")
  expect_identical(names(h), c("key", "name", "calendar", "year", "month", "day", "date", "days",
                               "region"))
  passover <- h[h$key == "passover", ]
  expect_identical(passover$date, as.Date(c("2025-04-13", "2025-04-13")))
  expect_identical(passover$days, c(8L, 7L))
  expect_identical(passover$region, c("diaspora", "israel"))
  expect_identical(as.list(passover[1, c("year", "month", "day")]),
                   as.list(ymd(to_calendar(as.Date("2025-04-13"), "hebrew"))))
  expect_false(is.unsorted(h$date))
  expect_identical(unique(h$calendar), "hebrew")
})

test_that("every calendar's holidays, each date the day of its calendar date", {
  h <- holidays(2024:2025)
  expect_true(all(c("hebrew", "islamic", "persian", "chinese", "gregorian", "julian") %in%
                  h$calendar))
  expect_identical(h$date[h$key == "spring-festival"], as.Date(c("2024-02-10", "2025-01-29")))
  for (calendar in unique(h$calendar)) {
    rows <- h[h$calendar == calendar, ]
    expect_identical(from_calendar(rows$year, rows$month, rows$day, calendar), rows$date,
                     info = calendar)
  }
  expect_identical(as.integer(format(h$date, "%Y")),
                   rep(c(2024L, 2025L), table(format(h$date, "%Y"))))
})

test_that("years without holidays, and bad arguments", {
  expect_identical(nrow(holidays(c(NA, 2147483647, -2147483648))), 0L)
  expect_identical(nrow(holidays(integer())), 0L)
  expect_s3_class(holidays(integer())$date, "Date")
  expect_error(holidays("2025"), "`year` must be numeric")
  expect_error(holidays(2025.5), "whole numbers")
  expect_error(holidays(2025, "klingon"), "unknown calendar")
  expect_error(holidays(2025, c("hebrew", "islamic")), "not 2 values")
})
