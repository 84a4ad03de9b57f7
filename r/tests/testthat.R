library(testthat)
library(tessaly)

test_check("tessaly")
