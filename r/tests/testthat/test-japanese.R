# Japanese era dates against an independent rendering of every day of 1873
# to 2100: the eras' first days and the Gregorian year of each era's year 1.

era_starts <- as.Date(c("1873-01-01", "1912-07-30", "1926-12-25", "1989-01-08", "2019-05-01"))
year_ones <- c(1868L, 1912L, 1926L, 1989L, 2019L)
letters_of_eras <- c("M", "T", "S", "H", "R")

test_that("every day of 1873 to 2100, both ways and in every form", {
  days <- seq(as.Date("1873-01-01"), as.Date("2100-12-31"), by = "day")
  era <- findInterval(as.numeric(days), as.numeric(era_starts))
  year <- as.integer(format(days, "%Y")) - year_ones[era] + 1L
  month <- as.integer(format(days, "%m"))
  day <- as.integer(format(days, "%d"))
  result <- to_japanese(days)
  expect_identical(result$era, era)
  expect_identical(result$year, year)
  expect_identical(result$month, month)
  expect_identical(result$day, day)
  expect_identical(result$era_name[c(1, length(days))], c("Meiji", "Reiwa"))
  expect_identical(from_japanese(result$era, result$year, result$month, result$day), days)
  letter <- paste0(letters_of_eras[era], year, ".", month, ".", day)
  expect_identical(japanese_text(days, "letter"), letter)
  for (form in c("kanji", "letter", "romaji")) {
    expect_identical(read_japanese(japanese_text(days, form)), days, info = form)
  }
})

test_that("the written forms, names of eras and refusals", {
  expect_identical(japanese_text(as.Date("2019-05-01")), "\u4ee4\u548c\u5143\u5e745\u67081\u65e5")
  expect_identical(japanese_text(as.Date("1989-01-07"), "romaji"), "Sh\u014dwa 64-01-07")
  expect_identical(japanese_text(c(0L, -40000L, NA), "letter"), c("S45.1.1", NA, NA))
  expect_identical(from_japanese(c("\u4ee4\u548c", "R", "reiwa", "5"), 8, 12, 25),
                   as.Date(c("2026-12-25", "2026-12-25", "2026-12-25", NA)))
  expect_identical(from_japanese(5L, 8, 12, 25), as.Date("2026-12-25"))
  expect_identical(from_japanese(c("Showa", "Kyoho", NA), c(65, 1, 1), 1, 1),
                   as.Date(c(NA, NA, NA)))
  expect_identical(read_japanese(c("R8.12.25", "S65.1.1", NA, "nonsense")),
                   as.Date(c("2026-12-25", NA, NA, NA)))
  expect_match(japanese_problem("S", 65, 1, 1), "Sh\u014dwa ended on 7 January 1989")
  expect_identical(japanese_problem("R", 1, 5, 1), NA_character_)
  expect_match(japanese_problem(5, 1, 4, 30), "Reiwa began on 1 May 2019")
  expect_identical(to_japanese(as.Date("1872-12-31"))$era, NA_integer_)
  eras <- japanese_eras()
  expect_identical(eras$letter, letters_of_eras)
  expect_identical(eras$first_day, era_starts)
  expect_identical(eras$last_day, c(era_starts[-1] - 1, NA))
})

test_that("wrong arguments are errors that name them", {
  expect_error(to_japanese("2024-01-01"), "`x` must be a Date")
  expect_error(japanese_text(0, "kana"), "should be one of")
  expect_error(from_japanese(list(5), 1, 1, 1), "`era` must be")
  expect_error(from_japanese(5, 1:2, 1:3, 1), "must have one length")
  expect_error(from_japanese(5, 1.5, 1, 1), "whole numbers")
  expect_error(read_japanese(1), "`text` must be a character vector")
  expect_identical(from_japanese(5, 2^31, 1, 1), as.Date(NA))
  expect_identical(nrow(to_japanese(integer())), 0L)
})
