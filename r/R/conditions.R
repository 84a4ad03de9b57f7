# The package's errors are conditions with classes, as R handlers expect:
# every one is a "tessaly_error", and one of
#   "tessaly_type_error"     an argument of the wrong type (a character
#                            vector for days, a factor for a year);
#   "tessaly_value_error"    a value that cannot be used (an unknown
#                            calendar, numbers that are not whole, columns
#                            of different lengths, NA for a calendar);
#   "tessaly_library_error"  the installed library cannot do what is asked
#                            (its Chinese year table is missing or broken).
# The same three kinds are TypeError, ValueError and LibraryError in Python.
# The native side raises them through abort() too.
abort <- function(message, class) {
  stop(structure(class = c(class, "tessaly_error", "error", "condition"),
                 list(message = message, call = NULL)))
}
