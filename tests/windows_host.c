/*
 * A Windows host that does not link the library: it loads tessaly.dll at run
 * time, looks every export up by name, calls it, and reads the month names
 * through the exported data symbol, as a host process written with any
 * toolchain would.
 */
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

typedef void vector_call(int32_t *, const int32_t *, const int32_t *, int32_t *, int32_t *,
                         int32_t *);
typedef void to_calendar_call(const int32_t *, const int32_t *, const int32_t *, int32_t *,
                              int32_t *, int32_t *);
typedef int32_t dmy_to_day_call(int32_t, int32_t, int32_t, int32_t);
typedef void day_to_dmy_call(int32_t, int32_t *, int32_t *, int32_t *, uint32_t);
typedef void set_chinese_calendar_data_call(const void *);
typedef int32_t get_chinese_intercalary_month_call(void);
typedef const char *set_month_name_call(int, const char *);
typedef int persian_modern_jd0_call(long);

static int failures = 0;
#define CHECK(cond)                                                                                \
  do {                                                                                             \
    if (!(cond)) {                                                                                 \
      fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #cond);                                   \
      ++failures;                                                                                  \
    }                                                                                              \
  } while (0)

/* GetProcAddress returns a generic function pointer; each use casts it to
 * the export's real type. */
static FARPROC lookup(HMODULE library, const char *name) {
  FARPROC address = GetProcAddress(library, name);
  if (address == NULL) {
    fprintf(stderr, "tessaly.dll does not export %s\n", name);
    ++failures;
  }
  return address;
}

#define LOOKUP(type, name) ((type *)(void (*)(void))lookup(library, name))

int main(void) {
  HMODULE library = LoadLibraryA("tessaly.dll");
  if (library == NULL) {
    fprintf(stderr, "LoadLibrary(tessaly.dll) failed: error %lu\n", GetLastError());
    return 1;
  }

  to_calendar_call *to_calendar = LOOKUP(to_calendar_call, "to_calendar");
  vector_call *from_calendar = LOOKUP(vector_call, "from_calendar");
  dmy_to_day_call *dmy_to_day = LOOKUP(dmy_to_day_call, "dmy_to_day");
  day_to_dmy_call *day_to_dmy = LOOKUP(day_to_dmy_call, "day_to_dmy");
  set_chinese_calendar_data_call *set_chinese_calendar_data =
      LOOKUP(set_chinese_calendar_data_call, "set_chinese_calendar_data");
  get_chinese_intercalary_month_call *get_chinese_intercalary_month =
      LOOKUP(get_chinese_intercalary_month_call, "get_chinese_intercalary_month");
  set_month_name_call *set_month_name = LOOKUP(set_month_name_call, "set_month_name");
  persian_modern_jd0_call *persian_gnu = LOOKUP(persian_modern_jd0_call, "_Z18persian_modern_jd0l");
  persian_modern_jd0_call *persian_microsoft =
      LOOKUP(persian_modern_jd0_call, "?persian_modern_jd0@@YAHJ@Z");
  /* month_names is data: its export is the address of the table itself. */
  FARPROC month_names_address = lookup(library, "month_names");
  const char **month_names = NULL;
  memcpy(&month_names, &month_names_address, sizeof month_names);
  if (failures != 0) {
    return 1;
  }

  /* Nothing but the interface is exported. */
  CHECK(GetProcAddress(library, "year_layout") == NULL);
  CHECK(GetProcAddress(library, "persian_modern_jd0") == NULL);

  /* The vector calls, every argument by address. */
  const int32_t unix_days[3] = {0, -141427, -141428};
  const int32_t n = 3, joined = 7, invalid = 1000;
  int32_t day[3], month[3], year[3], back[3];
  to_calendar(unix_days, &n, &joined, day, month, year);
  CHECK(day[0] == 1 && month[0] == 1 && year[0] == 1970);
  CHECK(day[1] == 15 && month[1] == 10 && year[1] == 1582);
  CHECK(day[2] == 4 && month[2] == 10 && year[2] == 1582);
  from_calendar(back, &n, &joined, day, month, year);
  CHECK(back[0] == 0 && back[1] == -141427 && back[2] == -141428);
  to_calendar(unix_days, &n, &invalid, day, month, year);
  CHECK(day[0] == -1 && day[1] == -1 && day[2] == -1);
  from_calendar(back, &n, &invalid, day, month, year);
  CHECK(back[0] == -2440588 && back[2] == -2440588);
  /* Layouts of more than thirteen months: week 1 of ISO 2026 (index 19) began on 29
     December 2025, the last month of Baha'i 182 (index 20) on 2 March 2026. */
  CHECK(dmy_to_day(1, 1, 2026, 19) == 2461039);
  CHECK(dmy_to_day(1, 20, 182, 20) == 2461102);

  /* The scalar calls. */
  CHECK(dmy_to_day(1, 1, 1970, 0) == 2440588);
  CHECK(dmy_to_day(1, 1, 5775, 2) == 2456926);
  int32_t d = 0, m = 0, y = 0;
  day_to_dmy(2456926, &d, &m, &y, 2);
  CHECK(d == 1 && m == 1 && y == 5775);
  day_to_dmy(2440588, &d, &m, &y, 999);
  CHECK(d == -1);
  /* 1 Meskerem 2016 (Ethiopic, index 10) was 12 September 2023. */
  CHECK(dmy_to_day(1, 1, 2016, 10) == 2460200);
  day_to_dmy(2460200, &d, &m, &y, 10);
  CHECK(d == 1 && m == 1 && y == 2016);

  /* long is 32 bits here; both decorations reach the same function. */
  CHECK(sizeof(long) == 4);
  CHECK(persian_gnu == persian_microsoft);
  CHECK(persian_gnu(1) == 1948320);
  CHECK(persian_microsoft(1393) == 2456738 - 1);
  CHECK(persian_gnu(-2147483647L - 1) == 0);

  /* A Chinese table owned by this host, installed and removed. */
  static const unsigned char table[] = {0x02, 0x00, 0x34, 0x12, 0x55, 0x95, 0x69, 0x55, 0x95, 0x69};
  set_chinese_calendar_data(table);
  CHECK(dmy_to_day(1, 1, 4660, 7) == 2459987);
  CHECK(get_chinese_intercalary_month() == 5);
  set_chinese_calendar_data(NULL);
  CHECK(dmy_to_day(1, 1, 4660, 7) == 0);

  /* The exported table and the accessor are the same memory. */
  CHECK(strcmp(month_names[0], "Jan") == 0 && strcmp(month_names[11], "Dec") == 0);
  CHECK(month_names[12] == NULL);
  static const char adar_ii[] = "Adar II";
  CHECK(set_month_name(13, adar_ii) == adar_ii);
  CHECK(month_names[12] == adar_ii);
  CHECK(set_month_name(1, NULL) == month_names[0]);
  CHECK(set_month_name(0, adar_ii) == NULL && set_month_name(14, NULL) == NULL);

  CHECK(FreeLibrary(library));
  if (failures == 0) {
    puts("ok");
  }
  return failures == 0 ? 0 : 1;
}
