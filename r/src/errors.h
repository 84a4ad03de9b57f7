/* The classes of the package's errors (r/R/conditions.R), raised from C. */
#ifndef TESSALY_R_ERRORS_H
#define TESSALY_R_ERRORS_H

#define TYPE_ERROR "tessaly_type_error"
#define VALUE_ERROR "tessaly_value_error"
#define LIBRARY_ERROR "tessaly_library_error"

/* Raises an R error of class `kind` (and "tessaly_error") with a message in
 * printf's form, through the package's abort(), so that handlers can tell
 * the kinds apart as the R functions' own errors are told apart. */
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
_Noreturn void
raise_error(const char *kind, const char *format, ...);

#endif
