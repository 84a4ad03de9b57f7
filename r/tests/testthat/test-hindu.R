# The Hindu calendars: each day as people write it (paksha, tithi, adhika
# day) beside the month as people number it, both ways over every day of
# 1900 to 2100; the reasons a date in that form is none; the festivals.

test_that("each day as people write it", {
  # Krishna Janmashtami 2025: Shravana (amanta) or Bhadrapada (purnimanta)
  # Krishna Ashtami; the adhika Shravana of 2023 from 18 July.
  days <- as.Date(c("2025-08-16", "2023-07-18", NA))
  lunar <- to_calendar(days, "hindu-lunar")
  expect_identical(names(lunar), c("year", "month", "day", "ordinary_month", "leap_month",
                                   "paksha", "tithi", "adhika_day"))
  expect_identical(lunar$ordinary_month, c(5L, 5L, NA))
  expect_identical(lunar$leap_month, c(FALSE, TRUE, NA))
  expect_identical(lunar$paksha, c(2L, 1L, NA))
  expect_identical(lunar$tithi, c(8L, 1L, NA))
  expect_identical(lunar$adhika_day, c(FALSE, FALSE, NA))
  expect_identical(to_calendar(days[1], "vikram")$ordinary_month, 6L)
  expect_false("paksha" %in% names(to_calendar(days, "tamil")))
})

test_that("every day of 1900 to 2100 comes back from the people's form", {
  days <- seq(as.Date("1900-01-01"), as.Date("2100-12-31"), by = "day")
  for (calendar in c("hindu-lunar", "vikram")) {
    d <- to_calendar(days, calendar)
    back <- from_calendar(d$year, d$ordinary_month, d$tithi, calendar, months = "ordinary",
                          leap_month = d$leap_month, paksha = d$paksha,
                          adhika_day = d$adhika_day)
    expect_identical(back, days, info = calendar)
    expect_gt(sum(d$adhika_day), 1000)
  }
})

test_that("the reasons a date in the people's form is none", {
  expect_identical(from_calendar(1947, 5, 8, "hindu-lunar", months = "ordinary", paksha = 2),
                   as.Date("2025-08-16"))
  expect_identical(valid_date(c(1947, 1904), c(5, 11), c(8, 1), "hindu-lunar",
                              months = "ordinary", paksha = 1), c(TRUE, FALSE))
  expect_match(date_problem(1904, 11, 1, "hindu-lunar", months = "ordinary", paksha = 1),
               "^month 11 \\(Magha\\) does not exist in Shaka 1904, a kshaya year")
  expect_match(date_problem(1947, 5, 8, "hindu-lunar", months = "ordinary", paksha = 2,
                            adhika_day = TRUE), "holds one sunrise: it has no adhika")
  expect_identical(from_calendar(1947, 5, 8, "hindu-lunar", months = "ordinary", paksha = 2,
                                 adhika_day = TRUE), as.Date(NA))
  expect_error(from_calendar(1947, 5, 8, "hindu-lunar", months = "ordinary"), "give `paksha`",
               class = "tessaly_value_error")
  expect_error(from_calendar(5785, 6, 1, "hebrew", months = "ordinary", paksha = 1),
               "are for months = \"ordinary\" in a calendar of tithis",
               class = "tessaly_value_error")
  expect_error(from_calendar(1947, 5, 8, "hindu-lunar", months = "ordinary", paksha = "2"),
               class = "tessaly_type_error")
  expect_error(from_calendar(c(1947, 1947), 5, 8, "hindu-lunar", months = "ordinary",
                             paksha = c(1, 2, 1)), "`paksha` must have the dates' length",
               class = "tessaly_value_error")
})

test_that("months by name and the festivals", {
  expect_identical(month_name(1945, 5, "hindu-lunar"), "Adhika Shravana")
  expect_identical(month_name(2080, c(1, 15), "vikram"), c("Chaitra Shukla", "Chaitra Krishna"))
  h <- holidays(2025, "hindu-lunar")
  expect_identical(h$date[h$key == "janmashtami"], as.Date("2025-08-16"))
  expect_identical(h$date[h$key == "diwali"], as.Date("2025-10-20"))
  tamil <- holidays(2025, "tamil")
  expect_identical(tamil$date[tamil$key == "puthandu"], as.Date("2025-04-14"))
  expect_identical(nrow(holidays(2101, "hindu-lunar")), 0L)
})
