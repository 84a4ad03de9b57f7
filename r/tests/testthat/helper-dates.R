# The year, month and day of to_calendar's frame, without the months as
# people number them beside them.
ymd <- function(frame) frame[c("year", "month", "day")]
