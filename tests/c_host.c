/* A C11 host: the header compiles as C, and every export links and answers. */
#include <stdio.h>
#include <string.h>

#include "tessaly.h"

/* Calls the library from plain C and compares its answers with fixed values. A failed CHECK prints
   its expression and adds to failures without stopping, and main turns the count into the exit
   status. The array calls reuse the same day, month and year buffers, so each result must be
   checked before the next call. */
static int failures = 0;
#define CHECK(cond)                                                                                \
  do {                                                                                             \
    if (!(cond)) {                                                                                 \
      fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #cond);                                   \
      ++failures;                                                                                  \
    }                                                                                              \
  } while (0)

int main(void) {
  /* Days count from 1 January 1970: 2440588 - 141428 = 2299160, the last Julian day before the
     Gregorian calendar took over. */
  const int32_t unix_days[2] = {0, -141428};
  const int32_t n = 2, gregorian = 1, joined = 7;
  int32_t day[2], month[2], year[2], back[2];

  to_calendar(unix_days, &n, &gregorian, day, month, year);
  CHECK(day[0] == 1 && month[0] == 1 && year[0] == 1970);
  to_calendar(unix_days, &n, &joined, day, month, year);
  CHECK(day[1] == 4 && month[1] == 10 && year[1] == 1582);
  from_calendar(back, &n, &joined, day, month, year);
  CHECK(back[0] == 0 && back[1] == -141428);

  /* Single-date calls number calendars from 0, so Gregorian is 0 here but 1 above. */
  CHECK(dmy_to_day(1, 1, 1970, 0) == 2440588);
  int32_t d = 0, m = 0, y = 0;
  day_to_dmy(2456926, &d, &m, &y, 2);
  CHECK(d == 1 && m == 1 && y == 5775);

  CHECK(persian_modern_jd0(1) == 1948320);

  static const unsigned char table[] = {0x02, 0x00, 0x34, 0x12, 0x55, 0x95, 0x69, 0x55, 0x95, 0x69};
  set_chinese_calendar_data(table);
  CHECK(dmy_to_day(1, 1, 4660, 7) == 2459987);
  /* Must follow the conversion above, which lays out the year this reports on. */
  CHECK(get_chinese_intercalary_month() == 5);
  set_chinese_calendar_data(NULL);

  CHECK(strcmp(month_names[0], "Jan") == 0);
  CHECK(strcmp(set_month_name(12, NULL), "Dec") == 0);
  CHECK(set_month_name(14, "x") == NULL);

  if (failures == 0) {
    puts("ok");
  }
  return failures == 0 ? 0 : 1;
}
