/* A program built against an installed Tessaly, the way a user builds one:
 * the header and library found through the CMake package or pkg-config. */
#include <stdio.h>
#include <string.h>

#include <tessaly.h>

int main(void) {
  const int32_t days[2] = {0, 19797}, n = 2, gregorian = 1;
  int32_t day[2], month[2], year[2], back[2];
  to_calendar(days, &n, &gregorian, day, month, year);
  from_calendar(back, &n, &gregorian, day, month, year);
  int32_t d = 0, m = 0, y = 0;
  day_to_dmy(dmy_to_day(15, 3, 2024, 0), &d, &m, &y, 3);
  const int ok = day[0] == 1 && month[0] == 1 && year[0] == 1970 && back[1] == 19797 && d == 5 &&
                 m == 9 && y == 1445 && persian_modern_jd0(1) == 1948320 &&
                 strcmp(month_names[11], "Dec") == 0 && set_month_name(14, NULL) == NULL;
  set_chinese_calendar_data(NULL);
  printf("%s: %d-%02d-%02d, get_chinese_intercalary_month %d\n", ok ? "ok" : "wrong", year[1],
         month[1], day[1], get_chinese_intercalary_month());
  return ok ? 0 : 1;
}
