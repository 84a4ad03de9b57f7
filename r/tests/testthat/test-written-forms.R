# Dates in the terms people write them: months as people number them, years
# by the Gregorian year they begin in, date-times, names in each calendar's
# own script, and the holidays of every calendar.

test_that("every conversion gives the months as people number them", {
  days <- as.Date(c("2024-02-14", "2024-03-15", NA, "2025-07-25"))
  hebrew <- to_calendar(days, "hebrew")
  expect_identical(names(hebrew), c("year", "month", "day", "ordinary_month", "leap_month"))
  expect_identical(hebrew$month, c(6L, 7L, NA, 11L))
  expect_identical(hebrew$ordinary_month, c(6L, 6L, NA, 10L))
  expect_identical(hebrew$leap_month, c(TRUE, FALSE, NA, FALSE))
  chinese <- to_calendar(days, "chinese", years = "gregorian")
  expect_identical(chinese$year, c(2024L, 2024L, NA, 2025L))
  expect_identical(chinese$ordinary_month, c(1L, 2L, NA, 6L))
  expect_identical(chinese$leap_month, c(FALSE, FALSE, NA, TRUE))
  expect_error(to_calendar(days, "hebrew", years = "gregorian"), "counts years of its own era")
})

test_that("dates in ordinary form come back to their days", {
  set.seed(22)
  days <- as.Date("1900-01-01") + sample(0:73000, 20000, replace = TRUE)
  for (calendar in c("hebrew", "chinese", "gregorian", "coptic")) {
    for (years in if (calendar == "chinese") c("era", "gregorian") else "era") {
      dates <- to_calendar(days, calendar, years = years)
      back <- from_calendar(dates$year, dates$ordinary_month, dates$day, calendar,
                            months = "ordinary", leap_month = dates$leap_month, years = years)
      expect_identical(back, days, info = paste(calendar, years))
    }
  }
  # The 15th of the 8th lunar month of 2025, after a leap sixth month.
  expect_identical(from_calendar(2025, 8, 15, "chinese", months = "ordinary",
                                 years = "gregorian"), as.Date("2025-10-06"))
  expect_identical(from_calendar(4662, 8, 15, "chinese"), as.Date("2025-09-06"))
  expect_identical(from_calendar(2025, 8, 15, "korean", months = "ordinary",
                                 years = "gregorian"), as.Date("2025-10-06"))
  expect_identical(from_calendar(c(5784, 5785), 6, 1, "hebrew", months = "ordinary",
                                 leap_month = TRUE), as.Date(c("2024-02-10", NA)))
  expect_identical(valid_date(5784, 6, 30, "hebrew", months = "ordinary",
                              leap_month = c(TRUE, FALSE, NA)), c(TRUE, FALSE, NA))
  expect_identical(date_problem(5785, 6, 1, "hebrew", months = "ordinary", leap_month = TRUE),
                   paste("leap month 6 does not exist in 5785, a year without a leap month;",
                         "its months are 1 to 12"))
  expect_match(date_problem(2025, 8, 15, "chinese"), "the year that began in 2025 is 4662")
  expect_error(from_calendar(5784, 6, 1, "hebrew", leap_month = TRUE), "months = \"ordinary\"")
  expect_error(from_calendar(5784, 6, 1, "hebrew", months = "ordinary", leap_month = 1),
               "`leap_month` must be TRUE or FALSE")
  expect_error(from_calendar(1:3, 6, 1, "hebrew", months = "ordinary", leap_month = c(TRUE, FALSE)),
               "`leap_month` must have the dates' length")
})

test_that("date-times are the days of their wall clock", {
  tokyo <- as.POSIXct(c("2024-03-15 23:30", "2024-03-16 00:10", NA), tz = "Asia/Tokyo")
  expect_identical(ymd(to_calendar(tokyo, "gregorian")),
                   data.frame(year = c(2024L, 2024L, NA), month = c(3L, 3L, NA),
                              day = c(15L, 16L, NA)))
  expect_identical(to_calendar(as.POSIXlt(tokyo), "hebrew"), to_calendar(tokyo, "hebrew"))
  expect_identical(to_calendar(as.POSIXct("1969-12-31 23:59:59", tz = "UTC"), "gregorian")$day,
                   31L)
})

test_that("dates and names in each calendar's own script", {
  expect_identical(written_date(5784, 7, 5, "hebrew"), "ה׳ באדר ב׳ תשפ״ד")
  expect_identical(written_date(1445, 9, 5, "islamic"), "٥ رمضان ١٤٤٥ هـ")
  expect_identical(written_date(c(1445, 1446), 9, 5, "islamic", locale = "ar-u-nu-latn"),
                   c("5 رمضان 1445 هـ", "5 رمضان 1446 هـ"))
  expect_identical(written_date(2025, 6, 15, "chinese", months = "ordinary", leap_month = TRUE,
                                years = "gregorian"), "2025乙巳年闰六月十五")
  expect_identical(written_date(c(5785, NA), 7, 5, "hebrew"), c(NA_character_, NA))
  expect_identical(month_name(5784, 6:7, "hebrew", locale = "native"), c("אדר א׳", "אדר ב׳"))
  expect_identical(year_name(2025, "chinese", years = "gregorian"), "乙巳")
  expect_identical(year_name(4662, "chinese", locale = "en"), "Yisi")
  expect_identical(year_name(5784, "hebrew"), NA_character_)
  expect_error(written_date(5784, 7, 5, "hebrew", locale = "ar"), "written here in \"he\"")
  expect_error(month_name(5784, 6, "hebrew", short = TRUE, locale = "he"), "give `short` or")
})

test_that("names of more than one calendar, and holidays everywhere", {
  expect_error(to_calendar(0L, "hijri"), "\"hijri\" is used for more than one calendar")
  expect_identical(to_calendar(0L, "islamic-civil"), to_calendar(0L, "islamic"))
  eid <- holidays(2025, "umm-al-qura")
  expect_identical(eid$date[eid$key == "eid-al-fitr"], as.Date("2025-03-30"))
  ethiopic <- holidays(2023:2025, "ethiopic")
  expect_identical(ethiopic$date[ethiopic$key %in% c("enkutatash", "meskel", "genna")],
                   as.Date(c("2023-01-07", "2023-09-12", "2023-09-28", "2024-01-07", "2024-09-11",
                             "2024-09-27", "2025-01-07", "2025-09-11", "2025-09-27")))
  expect_error(holidays(2025, "minguo"), "minguo has no holidays of its own")
  israel <- holidays(2025, "hebrew", region = "israel")
  expect_identical(sort(unique(israel$region)), c("everywhere", "israel"))
  expect_error(holidays(2025, "hebrew", region = "jerusalem"), "`region` must be")
})
