# The R package against the C vector calls it wraps: 10^7 random days of
# 1900-2099 through to_calendar (from Dates and from integer Unix days) and
# their dates back through from_calendar, each the best of several runs,
# beside the same columns through the library's vector calls from C
# (c_vector_call.c, compiled here against the installed library).
#
#   Rscript r/bench/bench.R [N [RUNS]]
#
# Needs the installed package and pkg-config finding tessaly-support (as for
# installing the package). from_calendar validates every date, as the
# command does: a C from_calendar and a to_calendar of the result; it is
# compared with both that round trip and the bare from_calendar. "C to new"
# is to_calendar into newly allocated arrays, which R's results always are:
# for the fastest calendars, writing fresh memory costs as much as the
# conversion. The ratios are R's time over the C vector call's.
suppressPackageStartupMessages(library(tessaly))

args <- commandArgs(trailingOnly = TRUE)
n <- if (length(args) >= 1) as.integer(args[1]) else 10000000L
runs <- if (length(args) >= 2) as.integer(args[2]) else 5L
script <- sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE))
here <- dirname(normalizePath(script))

pkg_config <- function(...) system2("pkg-config", c(..., "tessaly-support"), stdout = TRUE)
work <- tempfile("tessaly-bench")
dir.create(work)
on.exit(unlink(work, recursive = TRUE))
helper <- file.path(work, "c_vector_call")
libdir <- pkg_config("--variable=libdir")
status <- system2("cc", c("-O2", "-std=c11", shQuote(file.path(here, "c_vector_call.c")),
                          "-o", shQuote(helper), pkg_config("--cflags", "--libs"),
                          paste0("-Wl,-rpath,", libdir)))
if (status != 0) stop("could not compile c_vector_call.c")
table <- file.path(pkg_config("--variable=prefix"), "share", "tessaly", "chinese-4282-4942.bin")

set.seed(20241215)
days <- sample(as.integer(as.Date("1900-01-01")):as.integer(as.Date("2099-12-31")), n,
               replace = TRUE)
dates <- structure(as.double(days), class = "Date")
days_file <- file.path(work, "days.bin")
writeBin(c(n, days), days_file, size = 4L, endian = "little")

best <- function(f) {
  times <- vapply(seq_len(runs), function(i) {
    gc(FALSE)
    start <- Sys.time()
    f()
    as.numeric(Sys.time() - start, units = "secs")
  }, numeric(1))
  min(times)
}

cat(sprintf("%d random days of 1900-2099, best of %d runs, seconds\n\n", n, runs))
cat(sprintf("%-15s %7s %7s %7s %7s %5s %5s   %7s %7s %7s %5s %5s\n", "calendar", "C to",
            "C to", "R Date", "R int", "ratio", "ratio", "C from", "C valid", "R from", "ratio",
            "ratio"))
cat(sprintf("%-15s %7s %7s %7s %7s %5s %5s   %7s %7s %7s %5s %5s\n", "", "", "new", "", "",
            "Date", "int", "", "from+to", "", "valid", "from"))
for (calendar in c("gregorian", "julian", "hebrew", "islamic", "persian", "chinese",
                   "persian-modern")) {
  c_times <- system2(helper, c(shQuote(days_file), calendar, runs, shQuote(table)),
                     stdout = TRUE)
  c_times <- setNames(as.numeric(sub(".* ", "", c_times)), sub(" .*", "", c_times))
  r_date <- best(function() to_calendar(dates, calendar))
  r_int <- best(function() to_calendar(days, calendar))
  ymd <- to_calendar(days, calendar)
  r_from <- best(function() from_calendar(ymd$year, ymd$month, ymd$day, calendar))
  back <- from_calendar(ymd$year, ymd$month, ymd$day, calendar)
  ok <- !is.na(ymd$year)
  stopifnot(identical(as.integer(unclass(back))[ok], days[ok]))
  cat(sprintf("%-15s %7.4f %7.4f %7.4f %7.4f %5.2f %5.2f   %7.4f %7.4f %7.4f %5.2f %5.2f\n",
              calendar, c_times[["to"]], c_times[["to_new"]], r_date, r_int,
              r_date / c_times[["to"]],
              r_int / c_times[["to"]], c_times[["from"]], c_times[["round_trip"]], r_from,
              r_from / c_times[["round_trip"]], r_from / c_times[["from"]]))
}
