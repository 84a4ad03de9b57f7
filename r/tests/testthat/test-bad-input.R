# Wrong types, lengths and calendars are R errors with clear messages; none
# reaches the library.

test_that("wrong types of x", {
  expect_error(to_calendar("2024-03-15", "hebrew"), "`x` must be a Date or an integer vector")
  expect_error(to_calendar(factor(1:3), "hebrew"), "class factor")
  expect_error(to_calendar(list(1), "hebrew"), "type list")
  expect_error(to_calendar(Sys.time(), "hebrew", unit = "day-number"), "a date-time")
  expect_error(to_calendar(1i, "hebrew"), "type complex")
  expect_error(to_calendar(TRUE, "hebrew"), "type logical")
  expect_error(to_calendar(NULL, "hebrew"), "type NULL")
  expect_error(to_calendar(1.5, "hebrew"), "whole numbers, not 1.5")
  expect_error(to_calendar(as.Date("2024-01-01"), "hebrew", unit = "day-number"), "`unit`")
  expect_error(to_calendar(1L, "hebrew", unit = "julian"), "should be one of")
})

test_that("wrong calendars", {
  day <- as.Date("2024-03-15")
  expect_error(to_calendar(day, "klingon"), "unknown calendar \"klingon\"; the calendars are gregorian, julian")
  expect_error(to_calendar(day, ""), "unknown calendar \"\"")
  expect_error(to_calendar(day, strrep("x", 100000)), "unknown calendar \"x{64}\\.\\.\\.\"")
  expect_error(to_calendar(day, strrep("\u00e9", 100)),
               paste0("unknown calendar \"", strrep("\u00e9", 32), "\\.\\.\\.\""))
  expect_error(to_calendar(day, 0), "unknown calendar number 0")
  expect_error(to_calendar(day, 99L), "unknown calendar number 99")
  expect_error(to_calendar(day, 1.5), "unknown calendar number 1.5")
  expect_error(to_calendar(day, c("hebrew", "islamic")), "one calendar name or number, not 2 values")
  expect_error(to_calendar(day, character()), "not 0 values")
  expect_error(to_calendar(day, NA_character_), "must not be NA")
  expect_error(to_calendar(day, NA), "must be a calendar name or number")
  expect_error(to_calendar(day, NA_real_), "must not be NA")
  expect_error(to_calendar(day, list("hebrew")), "type list")
  expect_error(from_calendar(2024, 1, 1, factor("hebrew")), "class factor")
  expect_error(month_name(2024, 1, "klingon"), "unknown calendar")
  expect_error(valid_date(2024, 1, 1, 10^10), "unknown calendar number")
})

test_that("wrong types and lengths of dates", {
  expect_error(from_calendar("2024", 1, 1, "gregorian"), "`year` must be numeric, not of type character")
  expect_error(from_calendar(2024, list(1), 1, "gregorian"), "`month` must be numeric")
  expect_error(from_calendar(2024, 1, as.Date("2024-01-01"), "gregorian"), "`day` must be numeric, not an object of class Date")
  expect_error(from_calendar(2024, 1, 1.5, "gregorian"), "`day` must hold whole numbers, not 1.5")
  expect_error(from_calendar(1:3, 1:2, 1, "gregorian"),
               "year, month, day must have one length, or length 1 \\(lengths 3, 2, 1\\)")
  expect_error(from_calendar(integer(), 1:2, 1, "gregorian"), "lengths 0, 2, 1")
  expect_error(month_name(1:2, 1:3, "gregorian"), "year, month must have one length")
  expect_error(month_name(2024, 1, "gregorian", short = NA), "`short` must be TRUE or FALSE")
  expect_error(date_problem(2024, 1, TRUE, "gregorian"), "`day` must be numeric")
})

test_that("the native entry points check what they are given themselves", {
  call <- function(name, ...) .Call(get(paste0("C_", name), asNamespace("tessaly")), ...)
  expect_error(call("tessaly_r_to_calendar", "x", "hebrew", FALSE, FALSE, FALSE), "must be a Date")
  expect_error(call("tessaly_r_to_calendar", 1L, NULL, FALSE, FALSE, FALSE), "not 0 values")
  expect_error(call("tessaly_r_to_calendar", 1L, list(1), FALSE, FALSE, FALSE), "type list")
  expect_error(call("tessaly_r_from_calendar", 1:3, 1:2, 1L, "hebrew", FALSE, FALSE, FALSE, NULL, FALSE), "one length")
  expect_error(call("tessaly_r_from_calendar", NULL, 1L, 1L, "hebrew", FALSE, FALSE, FALSE, NULL, FALSE), "must be numeric")
  expect_error(call("tessaly_r_month_name", 1L, "a", "hebrew", FALSE, NULL), "must be numeric")
  expect_error(call("tessaly_r_date_problem", 1L, 1L, 1L, NA_character_, FALSE, FALSE, FALSE, NULL, FALSE), "must not be NA")
  expect_identical(call("tessaly_r_to_calendar", 0L, 1L, NA, NULL, NA)[[1]], 1970L)
})
