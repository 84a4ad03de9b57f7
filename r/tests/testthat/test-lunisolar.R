# The Korean and Vietnamese calendars, from the tables built into the
# library: no table to install, beside the Chinese calendar.

test_that("Korean and Vietnamese dates by name, alias and number", {
  # Chuseok 2025 (15th of the 8th month, after a leap sixth month: position
  # 9), Seollal 1997 a day after China's new year, Tet 1985 a month before it.
  days <- as.Date(c("2025-10-06", "1997-02-08", "1985-01-21"))
  expect_identical(to_calendar(days, "korean"),
                   data.frame(year = c(4662L, 4634L, 4621L), month = c(9L, 1L, 13L),
                              day = c(15L, 1L, 1L), ordinary_month = c(8L, 1L, 12L),
                              leap_month = c(FALSE, FALSE, FALSE)))
  expect_identical(to_calendar(days, "dangi"), to_calendar(days, 18))
  expect_identical(to_calendar(days[3], "vietnamese"),
                   data.frame(year = 4622L, month = 1L, day = 1L, ordinary_month = 1L,
                              leap_month = FALSE))
  # The leap sixth month of 2025: its first day, 25 July.
  expect_identical(to_calendar(as.Date("2025-07-25"), "korean")[, c("ordinary_month", "leap_month")],
                   data.frame(ordinary_month = 6L, leap_month = TRUE))
  expect_identical(from_calendar(4622, 1, 1, "vietnamese-lunar"), as.Date("1985-01-21"))
  expect_identical(from_calendar(4622, 1, 1, "chinese"), as.Date("1985-02-20"))
  expect_identical(from_calendar(4662, 9, 15, "korean-lunar"), as.Date("2025-10-06"))
})

test_that("every year of the built-in tables lays out, the last one's end too", {
  cals <- calendars()
  expect_identical(cals[cals$name %in% c("korean", "vietnamese"), c("first_year", "last_year")],
                   data.frame(first_year = c(4282L, 4282L), last_year = c(4942L, 4942L),
                              row.names = 18:19))
  expect_identical(to_calendar(as.Date(c("2306-02-13", "2306-02-14")), "vietnamese")$year,
                   c(4942L, NA))
  expect_true(is.na(from_calendar(4943, 1, 1, "korean")))
  expect_true(valid_date(4662, 13, 29, "korean"))
  expect_false(valid_date(4661, 13, 1, "korean"))
  korean <- holidays(2025, "korean")
  expect_identical(korean$date[korean$key %in% c("seollal", "chuseok")],
                   as.Date(c("2025-01-29", "2025-10-06")))
  vietnamese <- holidays(2025, "vietnamese")
  expect_identical(vietnamese$date[vietnamese$key == "tet"], as.Date("2025-01-29"))
})
