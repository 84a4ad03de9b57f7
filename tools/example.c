/* Prints a few dates converted by the library: a small tour of its calls. */
#include <stdio.h>

#include "tessaly.h"

static void print_date(const char *label, int32_t day_number, uint32_t calendar) {
  int32_t day = 0, month = 0, year = 0;
  day_to_dmy(day_number, &day, &month, &year, calendar);
  if (day == -1) {
    printf("  %-18s (outside this calendar's range)\n", label);
  } else {
    printf("  %-18s %5d-%02d-%02d\n", label, year, month, day);
  }
}

int main(void) {
  /* Today's three samples: the Unix epoch, the Gregorian reform, and a date
     of the present. */
  const int32_t unix_days[3] = {0, -141427, 20442};
  const int32_t count = 3;
  const int32_t gregorian_number = 1, joined_number = 7;
  int32_t day[3], month[3], year[3];

  to_calendar(unix_days, &count, &gregorian_number, day, month, year);
  printf("Gregorian dates of Unix days 0, -141427 and 20442:\n");
  for (int i = 0; i < 3; ++i) {
    printf("  %7d -> %d-%02d-%02d\n", unix_days[i], year[i], month[i], day[i]);
  }

  to_calendar(unix_days, &count, &joined_number, day, month, year);
  printf("The same days in the reform-joined calendar:\n");
  for (int i = 0; i < 3; ++i) {
    printf("  %7d -> %d-%02d-%02d\n", unix_days[i], year[i], month[i], day[i]);
  }

  const int32_t day_number = dmy_to_day(15, 3, 2024, 0);
  printf("15 March 2024 is day number %d; the same day in other calendars:\n", day_number);
  print_date("Julian", day_number, 1);
  print_date("Hebrew", day_number, 2);
  print_date("Islamic", day_number, 3);
  print_date("French Republican", day_number, 4);
  print_date("Persian", day_number, 5);
  print_date("Persian (2820)", day_number, 8);
  print_date("Chinese", day_number, 7);

  printf("Month 3 is called \"%s\".\n", set_month_name(3, NULL));
  return 0;
}
