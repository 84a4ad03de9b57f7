/* The .Call entry points of japanese_r.c, registered in tessaly_r.c. */
#ifndef TESSALY_R_JAPANESE_H
#define TESSALY_R_JAPANESE_H

#include <Rinternals.h>

SEXP tessaly_r_to_japanese(SEXP x, SEXP dates);
SEXP tessaly_r_from_japanese(SEXP era, SEXP year, SEXP month, SEXP day);
SEXP tessaly_r_japanese_text(SEXP x, SEXP dates, SEXP form);
SEXP tessaly_r_read_japanese(SEXP text);
SEXP tessaly_r_japanese_problem(SEXP era, SEXP year, SEXP month, SEXP day);
SEXP tessaly_r_japanese_eras(void);

#endif
