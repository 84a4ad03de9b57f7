/*
 * Prints three Unix days as Hebrew dates and one Gregorian date as Islamic; 3 means both, as
 * vector calls count calendars from 1, scalar calls from 0.
 */
#include <stdio.h>
#include <tessaly.h>

int main(void) {
  const int32_t days[3] = {0, 19797, -141428}, n = 3, hebrew = 3;
  int32_t day[3], month[3], year[3];
  to_calendar(days, &n, &hebrew, day, month, year);
  for (int i = 0; i < n; ++i)
    printf("%d-%02d-%02d\n", year[i], month[i], day[i]);

  int32_t d, m, y;
  day_to_dmy(dmy_to_day(15, 3, 2024, 0), &d, &m, &y, 3); /* Gregorian to Islamic */
  printf("%d-%02d-%02d\n", y, m, d);
  return 0;
}
