# Calendar names, month names and the command's validation messages, all
# from the support library.

test_that("calendars() lists the calendars by number", {
  cals <- calendars()
  expect_identical(names(cals), c("number", "name", "title", "first_year", "last_year"))
  expect_identical(cals$number, seq_len(nrow(cals)))
  expect_identical(cals$name[1:9], c("gregorian", "julian", "hebrew", "islamic",
                                     "french-republican", "persian", "julian-gregorian",
                                     "chinese", "persian-modern"))
  expect_identical(cals[cals$name == "chinese", c("first_year", "last_year")],
                   data.frame(first_year = 4282L, last_year = 4942L, row.names = 8L))
  expect_identical(cals[cals$name == "persian", c("first_year", "last_year")],
                   data.frame(first_year = -1096L, last_year = 2327L, row.names = 6L))
})

test_that("month names of layout positions", {
  expect_identical(month_name(5784, c(6, 7, 8), "hebrew"), c("Adar I", "Adar II", "Nisan"))
  expect_identical(month_name(5785, c(6, 7), "hebrew"), c("Adar", NA))
  expect_identical(month_name(232, 13, "french-republican"), "jours complémentaires")
  expect_identical(Encoding(month_name(232, 1, "french-republican")), "UTF-8")
  expect_identical(month_name(2024, c(0, 1, 12, 13, 14, NA), "gregorian"),
                   c(NA, "January", "December", NA, NA, NA))
  expect_identical(month_name(1445, 9, "islamic", short = TRUE), "Ram")
  expect_identical(month_name(4660, 1:13, "chinese")[c(2, 3, 13)],
                   c("Month 2", "Leap month 2", "Month 12"))
  expect_identical(month_name(4943, 1, "chinese"), NA_character_)
  expect_identical(month_name(.Machine$integer.max, 1, "julian"), NA_character_)
})

test_that("dates that do not exist, and why", {
  cases <- data.frame(
    calendar = c("gregorian", "gregorian", "hebrew", "julian-gregorian", "persian", "chinese"),
    year = c(2024, 2024, 5785, 1582, 2328, 4661),
    month = c(2, 2, 7, 10, 1, 13),
    day = c(29, 30, 15, 10, 1, 1),
    problem = c(NA,
                "day 30 does not exist: month 2 (February) of 2024 has 29 days",
                "month 7 (Adar II) does not exist in 5785, a common year; its months are 1 to 6 and 8 to 13",
                "5 to 14 October 1582 are not dates of the julian-gregorian calendar: 4 October (Julian) was followed by 15 October (Gregorian)",
                "year 2328 is outside the years of the Persian calendar (-1096 to 2327)",
                "month 13 does not exist in 4661, a year without a leap month; its months are 1 to 12"))
  for (i in seq_len(nrow(cases))) {
    with(cases[i, ], {
      expect_identical(date_problem(year, month, day, calendar), problem, info = calendar)
      expect_identical(valid_date(year, month, day, calendar), is.na(problem), info = calendar)
      expect_identical(is.na(from_calendar(year, month, day, calendar)), !is.na(problem),
                       info = calendar)
    })
  }
  expect_identical(date_problem(NA, 1, 1, "gregorian"), NA_character_)
  expect_identical(valid_date(c(NA, 2024), 1, 1, "gregorian"), c(NA, TRUE))
})

test_that("days and months do not run on as the library would run them", {
  expect_identical(from_calendar(1970, 1, 32, "gregorian"), as.Date(NA))
  expect_identical(from_calendar(1970, 0, 1, "gregorian"), as.Date(NA))
  expect_identical(from_calendar(1970, 1, 0, "gregorian"), as.Date(NA))
  expect_identical(from_calendar(c(2147483647, -2147483648), 1, 1, "gregorian"),
                   as.Date(c(NA, NA)))
  expect_identical(from_calendar(1e12, 1, 1, "gregorian"), as.Date(NA))
})

test_that("validation agrees with the conversions over random dates of every calendar", {
  set.seed(15)
  n <- 20000
  for (number in calendars()$number) {
    # Years of days a few centuries around 1970, or where a calendar covers
    # less (a table's years), years of its range.
    years <- to_calendar(sample(-200000:200000, n, replace = TRUE), number)$year
    range <- unlist(calendars()[number, c("first_year", "last_year")])
    spare <- if (any(!is.na(years))) years[!is.na(years)] else seq(range[1], range[2])
    years[is.na(years)] <- spare[sample.int(length(spare), sum(is.na(years)), replace = TRUE)]
    year <- years + sample(-2:2, n, replace = TRUE)
    month <- sample(-1:14, n, replace = TRUE)
    # Days around a month's, a week's for the ISO weeks.
    longest <- if (calendars()$name[number] == "iso-week") 7 else 31
    day <- sample(-1:(longest + 1), n, replace = TRUE)
    valid <- valid_date(year, month, day, number)
    dates <- from_calendar(year, month, day, number)
    problems <- date_problem(year, month, day, number)
    expect_identical(!is.na(dates), valid, info = number)
    expect_identical(is.na(problems), valid, info = number)
    back <- to_calendar(dates[valid], number)
    converts <- !is.na(back$year)
    expect_identical(back$year[converts], as.integer(year[valid][converts]), info = number)
    expect_identical(back$month[converts], as.integer(month[valid][converts]), info = number)
    expect_identical(back$day[converts], as.integer(day[valid][converts]), info = number)
    # Many dates exist (fewer where months are weeks of 7 days).
    expect_true(mean(valid) > 0.15, info = number)
  }
})
