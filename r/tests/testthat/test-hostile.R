# Hostile input: whatever R hands over gives a result, NA where there is no
# date, or an error of the package's classes (tessaly_type_error,
# tessaly_value_error, both tessaly_error); nothing crashes, and memory
# stays bounded however many calls.

expect_tessaly_error <- function(expr, class, pattern = NULL) {
  condition <- tryCatch(expr, error = function(e) e)
  expect_s3_class(condition, c(class, "tessaly_error"), exact = FALSE)
  expect_true(inherits(condition, "tessaly_error"))
  if (!is.null(pattern)) expect_match(conditionMessage(condition), pattern)
}

test_that("NA, NaN, infinities and values beyond 32 bits are missing days", {
  x <- c(0, NA, NaN, Inf, -Inf, 2^31, -2^31 - 1, 1e300, -0)
  missing <- c(FALSE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, FALSE)
  for (calendar in c("gregorian", "hebrew", "chinese", "persian")) {
    expect_identical(is.na(to_calendar(x, calendar)$year), missing, info = calendar)
    expect_identical(is.na(to_calendar(structure(x, class = "Date"), calendar)$day), missing)
  }
  expect_identical(is.na(to_calendar(c(0L, NA_integer_, .Machine$integer.max), "hebrew")$day),
                   c(FALSE, TRUE, TRUE))
  expect_identical(is.na(to_calendar(c(NA, NA), "hebrew")$day), c(TRUE, TRUE))
  # Back: any missing or unusable part makes the date missing.
  parts <- c(NA, NaN, Inf, -Inf, 2^31, 1e300)
  for (k in seq_along(parts)) {
    expect_identical(from_calendar(c(2024, parts[k]), 1, 1, "gregorian"),
                     as.Date(c("2024-01-01", NA)), info = k)
    expect_identical(from_calendar(2024, c(1, parts[k]), 1, "gregorian"),
                     as.Date(c("2024-01-01", NA)), info = k)
    expect_identical(valid_date(2024, 1, c(1, parts[k]), "hebrew"), c(TRUE, NA), info = k)
    expect_identical(date_problem(2024, c(2, parts[k]), 30, "gregorian")[2], NA_character_)
  }
  expect_identical(month_name(c(5784, NA), c(NA, 7), "hebrew"), c(NA_character_, NA_character_))
  expect_identical(nrow(holidays(c(NA, NaN, Inf))), 0L)
})

test_that("the largest and smallest integers give no date and no crash", {
  extremes <- c(-.Machine$integer.max, .Machine$integer.max, 0, 1, 13, 14)
  grid <- expand.grid(year = extremes, month = extremes, day = extremes)
  for (calendar in calendars()$name) {
    days <- from_calendar(grid$year, grid$month, grid$day, calendar)
    expect_length(days, nrow(grid))
    valid <- valid_date(grid$year, grid$month, grid$day, calendar)
    expect_identical(is.na(days), !valid, info = calendar)
    problems <- date_problem(grid$year, grid$month, grid$day, calendar)
    expect_identical(is.na(problems), valid, info = calendar)
    expect_type(month_name(grid$year, grid$month, calendar), "character")
  }
  for (year in c(-5884323, -5884322, 5874897, 5874898, -.Machine$integer.max)) {
    expect_s3_class(holidays(year), "data.frame")
  }
})

test_that("zero-length columns give zero-length results", {
  expect_identical(nrow(to_calendar(integer(), "chinese")), 0L)
  expect_identical(nrow(to_calendar(structure(numeric(), class = "Date"), "hebrew")), 0L)
  expect_identical(from_calendar(integer(), integer(), integer(), "hebrew"), as.Date(character()))
  expect_identical(from_calendar(numeric(), 1, 1, "hebrew"), as.Date(character()))
  expect_identical(valid_date(integer(), 1, 1, "hebrew"), logical())
  expect_identical(date_problem(integer(), 1, 1, "hebrew"), character())
  expect_identical(month_name(integer(), 1, "hebrew"), character())
  expect_identical(nrow(holidays(integer())), 0L)
})

test_that("wrong types are type errors and wrong values value errors", {
  day <- as.Date("2024-03-15")
  bytes <- rawToChar(as.raw(c(0x68, 0xff)))
  Encoding(bytes) <- "bytes"
  type_errors <- list(
    function() to_calendar("2024-03-15", "hebrew"),
    function() to_calendar(factor("2024-03-15"), "hebrew"),
    function() to_calendar(list(1), "hebrew"),
    function() to_calendar(1i, "hebrew"),
    function() to_calendar(as.raw(1), "hebrew"),
    function() to_calendar(day, TRUE),
    function() to_calendar(day, list("hebrew")),
    function() to_calendar(day, factor("hebrew")),
    function() from_calendar(factor(2024), 1, 1, "gregorian"),
    function() from_calendar(2024, "1", 1, "gregorian"),
    function() from_calendar(2024, 1, day, "gregorian"),
    function() valid_date(2024, 1, NULL, "gregorian"),
    function() month_name(2024, 1, "hebrew", short = "yes"),
    function() holidays("2024"),
    function() holidays(2024, calendar = TRUE)
  )
  for (k in seq_along(type_errors)) {
    expect_tessaly_error(type_errors[[k]](), "tessaly_type_error")
  }
  value_errors <- list(
    function() to_calendar(day, "klingon"),
    function() to_calendar(day, ""),
    function() to_calendar(day, strrep("\u4e2d", 10000)),
    function() to_calendar(day, bytes),
    function() to_calendar(day, 0),
    function() to_calendar(day, -1),
    function() to_calendar(day, 1e10),
    function() to_calendar(day, Inf),
    function() to_calendar(day, NaN),
    function() to_calendar(day, NA_character_),
    function() to_calendar(day, c("hebrew", "islamic")),
    function() to_calendar(day, character()),
    function() to_calendar(1.5, "hebrew"),
    function() to_calendar(1L, "hebrew", unit = "weeks"),
    function() to_calendar(day, "hebrew", unit = "day-number"),
    function() to_calendar(Sys.time(), "hebrew", unit = "day-number"),
    function() from_calendar(1:3, 1:2, 1, "gregorian"),
    function() from_calendar(2024, 1, 1.5, "gregorian"),
    function() month_name(1:2, 1:3, "gregorian"),
    function() holidays(2024.5)
  )
  for (k in seq_along(value_errors)) {
    expect_tessaly_error(value_errors[[k]](), "tessaly_value_error")
  }
  # The native entry points raise the same classes when called directly.
  call <- function(name, ...) .Call(get(paste0("C_", name), asNamespace("tessaly")), ...)
  expect_tessaly_error(call("tessaly_r_to_calendar", "x", "hebrew", FALSE, FALSE, FALSE),
                       "tessaly_type_error")
  expect_tessaly_error(call("tessaly_r_from_calendar", 1:3, 1:2, 1L, "hebrew", FALSE, FALSE, FALSE,
                            NULL, FALSE), "tessaly_value_error", "one length")
  expect_tessaly_error(call("tessaly_r_month_name", 1L, 1L, "klingon", FALSE, NULL),
                       "tessaly_value_error", "unknown calendar")
  expect_tessaly_error(call("tessaly_r_holidays", 2024L, 99L, NULL), "tessaly_value_error")
})

test_that("classes, attributes and names of the input do not matter", {
  x <- structure(c(a = 19797L, b = 0L), extra = "kept out")
  expect_identical(to_calendar(x, "hebrew"), to_calendar(c(19797L, 0L), "hebrew"))
  years <- structure(c(5784, 5785), dim = NULL, names = c("p", "q"))
  expect_identical(unname(from_calendar(years, 1, 1, "hebrew")),
                   from_calendar(c(5784, 5785), 1, 1, "hebrew"))
  expect_identical(to_calendar(as.Date(NA), "hebrew")$year, NA_integer_)
})

test_that("long columns convert in blocks and memory stays bounded", {
  n <- 10^7
  days <- seq.int(-5 * 10^6, length.out = n)
  result <- to_calendar(days, "hebrew")
  expect_identical(nrow(result), as.integer(n))
  picks <- c(1, 4096, 4097, n / 2, n)
  expect_identical(to_calendar(days[picks], "hebrew"), result[picks, , drop = FALSE],
                   ignore_attr = TRUE)
  back <- from_calendar(result$year, result$month, result$day, "hebrew")
  expect_identical(as.integer(unclass(back)), days)
  rm(result, back)
  resident <- function() {
    status <- tryCatch(readLines("/proc/self/status"), error = function(e) character())
    line <- grep("^VmRSS:", status, value = TRUE)
    if (length(line) == 0) NA_real_ else as.numeric(gsub("[^0-9]", "", line)) / 1024
  }
  skip_if(is.na(resident()), "no /proc/self/status")
  small <- seq.int(-10^6, length.out = 2 * 10^6)
  sizes <- numeric()
  for (round in 1:12) {
    converted <- to_calendar(small, "chinese")
    invisible(valid_date(converted$year, converted$month, converted$day, "chinese"))
    invisible(holidays(1900:2100))
    invisible(tryCatch(to_calendar(small, "klingon"), error = function(e) NULL))
    rm(converted)
    invisible(gc())
    sizes[round] <- resident()
  }
  # Megabytes: after the first rounds the process holds no more.
  expect_lt(sizes[12] - sizes[4], 64)
})
