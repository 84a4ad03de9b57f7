# Days to dates and back, against dates known from other sources.

test_that("one day in every calendar, and back", {
  day <- as.Date("2024-03-15")
  cases <- data.frame(
    calendar = c("gregorian", "julian", "hebrew", "islamic", "french-republican",
                 "persian", "julian-gregorian", "chinese", "persian-modern"),
    year = c(2024L, 2024L, 5784L, 1445L, 232L, 1402L, 2024L, 4661L, 1402L),
    month = c(3L, 3L, 7L, 9L, 6L, 12L, 3L, 2L, 12L),
    day = c(15L, 2L, 5L, 5L, 25L, 25L, 15L, 6L, 25L))
  for (i in seq_len(nrow(cases))) {
    calendar <- cases$calendar[i]
    expect_identical(ymd(to_calendar(day, calendar)), data.frame(year = cases$year[i],
      month = cases$month[i], day = cases$day[i]), info = calendar)
    expect_identical(from_calendar(cases$year[i], cases$month[i], cases$day[i], calendar), day,
                     info = calendar)
  }
})

test_that("Dates, Unix days and day numbers name the same days", {
  days <- as.Date(c("1969-07-20", "1970-01-01", "2024-03-15", "1582-10-15", "-0044-03-15"))
  unix <- as.integer(unclass(days))
  expected <- to_calendar(days, "hebrew")
  expect_identical(to_calendar(unix, "hebrew"), expected)
  expect_identical(to_calendar(as.double(unix), "hebrew"), expected)
  expect_identical(to_calendar(unix + 2440588L, "hebrew", unit = "day-number"), expected)
  # A Date within a day is that day, as R shows it.
  expect_identical(to_calendar(days + 0.75, "hebrew"), expected)
  expect_identical(ymd(to_calendar(structure(-0.5, class = "Date"), "gregorian")),
                   data.frame(year = 1969L, month = 12L, day = 31L))
})

test_that("calendars by name, alias, number and in any case", {
  day <- as.Date("2024-03-15")
  hebrew <- to_calendar(day, "hebrew")
  expect_identical(to_calendar(day, "Jewish"), hebrew)
  expect_identical(to_calendar(day, 3), hebrew)
  expect_identical(to_calendar(day, 3L), hebrew)
  expect_identical(to_calendar(day, "3"), hebrew)
  expect_identical(to_calendar(day, " Persian_Modern "), to_calendar(day, "persian-modern"))
})

test_that("the reform-joined calendar and its gap", {
  expect_identical(ymd(to_calendar(as.Date(c("1582-10-14", "1582-10-15")), "julian-gregorian")),
                   data.frame(year = 1582L, month = 10L, day = c(4L, 15L)))
  expect_identical(from_calendar(1582, 10, c(4, 5, 14, 15), "julian-gregorian"),
                   as.Date(c("1582-10-14", NA, NA, "1582-10-15")))
})

test_that("NA in, NA out; a day with no date is NA", {
  expect_identical(ymd(to_calendar(as.Date(c(NA, "2024-03-15")), "islamic")),
                   data.frame(year = c(NA, 1445L), month = c(NA, 9L), day = c(NA, 5L)))
  expect_identical(to_calendar(c(NA_integer_, 0L), "gregorian")$year, c(NA, 1970L))
  expect_identical(to_calendar(c(NaN, Inf, -Inf, 1e10, NA), "gregorian")$day, rep(NA_integer_, 5))
  expect_identical(to_calendar(NA, "gregorian")$day, NA_integer_)
  # The installed Chinese table starts on 1645-01-28; days convert back to
  # 2302-07-28.
  expect_identical(ymd(to_calendar(as.Date(c("1645-01-27", "1645-01-28", "2302-07-28",
                                         "2302-07-29")), "chinese")),
                   data.frame(year = c(NA, 4282L, 4939L, NA), month = c(NA, 1L, 7L, NA),
                              day = c(NA, 1L, 3L, NA)))
  # Day numbers that leave 32 bits as Unix days.
  expect_identical(to_calendar(c(-2147483647L, 2147483647L), "gregorian", "day-number")$year,
                   c(NA, NA_integer_))
  expect_identical(from_calendar(c(NA, 2024), c(1, NA), 1, "gregorian"), as.Date(c(NA, NA)))
})

test_that("the last years of the Chinese table convert to days only", {
  expect_identical(from_calendar(4942, 1, 1, "chinese"), as.Date("2305-01-26"))
  expect_true(valid_date(4942, 1, 1, "chinese"))
  expect_true(is.na(from_calendar(4943, 1, 1, "chinese")))
})

test_that("empty columns and recycling", {
  expect_identical(ymd(to_calendar(as.Date(character()), "hebrew")),
                   data.frame(year = integer(), month = integer(), day = integer()))
  expect_identical(from_calendar(integer(), 1, 1, "hebrew"), as.Date(character()))
  expect_identical(from_calendar(2024, 1, 1:3, "gregorian"),
                   as.Date(c("2024-01-01", "2024-01-02", "2024-01-03")))
})

test_that("Gregorian dates agree with R's own over a wide range", {
  days <- structure(seq(-1000000, 1000000, by = 7), class = "Date")
  converted <- to_calendar(days, "gregorian")
  lt <- as.POSIXlt(days)
  expect_identical(converted$year, lt$year + 1900L)
  expect_identical(converted$month, lt$mon + 1L)
  expect_identical(converted$day, lt$mday)
})

test_that("every day of 1900-2100 comes back in every calendar", {
  days <- seq(as.Date("1900-01-01"), as.Date("2100-12-31"), by = "day")
  for (number in calendars()$number) {
    name <- calendars()$name[number]
    t <- to_calendar(days, number)
    converted <- !is.na(t$year)
    expect_identical(from_calendar(t$year, t$month, t$day, name)[converted], days[converted],
                     info = name)
    expect_true(all(valid_date(t$year, t$month, t$day, name)[converted]), info = name)
    expect_true(all(converted), info = name)
  }
})

test_that("columns of millions convert as their pieces do", {
  # Long columns are fresh memory in large pages; their values must be those
  # of the same days converted a few at a time.
  days <- seq(-1500000L, 1500000L)
  whole <- to_calendar(days, "islamic")
  picked <- c(1L, 2000000L, length(days))
  expect_identical(whole[picked, , drop = FALSE],
                   `rownames<-`(to_calendar(days[picked], "islamic"), picked))
  expect_identical(as.integer(unclass(from_calendar(whole$year, whole$month, whole$day,
                                                    "islamic"))), days)
  expect_identical(valid_date(whole$year, whole$month, whole$day, "islamic"),
                   rep(TRUE, length(days)))
})

test_that("a Date stored as integers is a Date", {
  expect_identical(ymd(to_calendar(structure(19797L, class = "Date"), "hebrew")),
                   data.frame(year = 5784L, month = 7L, day = 5L))
})

test_that("a long column converts in blocks like a short one", {
  days <- c(sample(-800000:800000, 20000), NA, 0L)
  one_by_one <- do.call(rbind, lapply(days[c(1, 4097, 20001, 20002)], to_calendar,
                                      calendar = "persian"))
  all_at_once <- to_calendar(days, "persian")[c(1, 4097, 20001, 20002), ]
  rownames(all_at_once) <- NULL
  expect_identical(all_at_once, one_by_one)
})
