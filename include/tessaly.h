/*
 * Tessaly: dates between a continuous day count and many calendars.
 *
 * Two units of day count appear below:
 *   - a day number is the Julian Day Number of the day's noon
 *     (day number 2440588 is 1 January 1970 of the Gregorian calendar);
 *   - a Unix day is a day number minus 2440588 (days since 1 January 1970).
 *
 * Calendars are chosen by a 0-based calendar index in the scalar calls and by
 * a 1-based calendar number (index + 1) in the vector calls: the numbers of
 * enum tessaly_calendar_number below. Any other index or number names no
 * calendar, and every conversion with it fails.
 *
 * Months are positions 1 to 13 in the year's layout and are never renumbered:
 * a Hebrew common year has no month 7, a Chinese year without a leap month
 * has no month 13. Three calendars have more positions: the ISO weeks 1 to 52
 * or 53 (a year of 52 has no week 53), the Baha'i months 1 to 18, 19 for
 * the intercalary days (Ayyam-i-Ha) and 20 for the last month (Ala), and
 * the Vikram year's 13 to 16 (months of full moon to full moon, the two
 * halves of a month standing apart where an adhika month comes between
 * them).
 *
 * Failures are values: a day of -1 from a conversion to a date, a day number
 * of 0 from a conversion to a day number. The library allocates nothing, does
 * no I/O, and never copies or frees what the host hands it.
 */
#ifndef TESSALY_H
#define TESSALY_H

#include <stdint.h>

#if defined(_WIN32) || defined(__CYGWIN__)
#if defined(TESSALY_BUILDING_LIBRARY)
#define TESSALY_API __declspec(dllexport)
#else
#define TESSALY_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define TESSALY_API __attribute__((visibility("default")))
#else
#define TESSALY_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Calendar numbers of the vector calls; the scalar calls take number - 1. */
enum tessaly_calendar_number {
  TESSALY_GREGORIAN = 1,         /* proleptic Gregorian */
  TESSALY_JULIAN = 2,            /* proleptic Julian */
  TESSALY_HEBREW = 3,            /* Hebrew */
  TESSALY_ISLAMIC = 4,           /* tabular Islamic (Friday epoch) */
  TESSALY_FRENCH_REPUBLICAN = 5, /* French Republican */
  TESSALY_PERSIAN = 6,           /* Persian, range-table form (years -1096 to 2327) */
  TESSALY_JULIAN_GREGORIAN = 7,  /* Julian before the reform of October 1582, Gregorian from it */
  TESSALY_CHINESE = 8,           /* Chinese, from a year table the host installs */
  TESSALY_PERSIAN_MODERN = 9,    /* Persian, 2820-year arithmetic form */
  TESSALY_COPTIC = 10,           /* Coptic (Era of the Martyrs) */
  TESSALY_ETHIOPIC = 11,         /* Ethiopic, Amete Mihret era */
  TESSALY_ETHIOPIC_AMETE_ALEM = 12, /* Ethiopic, Amete Alem era (Amete Mihret year + 5500) */
  TESSALY_INDIAN = 13,              /* Indian national (Saka) */
  TESSALY_ISLAMIC_THURSDAY = 14,    /* tabular Islamic (Thursday epoch) */
  TESSALY_UMM_AL_QURA = 15,         /* Umm al-Qura (years 1343 to 1600) */
  TESSALY_THAI_SOLAR = 16,          /* Thai solar (Gregorian year + 543) */
  TESSALY_MINGUO = 17,              /* Minguo (Gregorian year - 1911) */
  TESSALY_KOREAN = 18,              /* Korean lunisolar, built-in table (years 4282 to 4942) */
  TESSALY_VIETNAMESE = 19,          /* Vietnamese lunisolar, built-in table (years 4282 to 4942) */
  TESSALY_ISO_WEEK = 20,            /* ISO 8601 week dates: week-numbering year, week, weekday */
  TESSALY_BAHAI = 21,               /* Baha'i (Badi'), years to 1221 BE (March 3065) */
  TESSALY_HINDU_LUNAR = 22,         /* Hindu lunisolar, amanta, Shaka years 1821 to 2022 */
  TESSALY_VIKRAM = 23,              /* Vikram Samvat, purnimanta, years 1956 to 2157 */
  TESSALY_TAMIL = 24                /* Tamil solar, Shaka years 1821 to 2022 */
};

/*
 * Converts *n Unix days to dates of calendar number *calendar.
 * For each element i: day[i], month[i], year[i]. A failed element has
 * day[i] == -1; its month[i] is 0, and year[i] is the year the search last
 * tried (0 when the calendar number is invalid or the day number does not
 * fit). *n of 0 or below reads and writes nothing.
 */
TESSALY_API void to_calendar(const int32_t *days, const int32_t *n, const int32_t *calendar,
                             int32_t *day, int32_t *month, int32_t *year);

/*
 * Converts *n dates of calendar number *calendar to Unix days.
 * Dates are not validated: a day past the end of its month runs on into the
 * following months, a day of 0 or below runs back, a month of 0 or below is
 * month 1. An element that cannot be converted gets -2440588 (day number 0).
 */
TESSALY_API void from_calendar(int32_t *days, const int32_t *n, const int32_t *calendar,
                               const int32_t *day, const int32_t *month, const int32_t *year);

/*
 * The day number of a date of calendar index `calendar`, or 0 when
 * the year cannot be laid out, the month is above 13, or the result does not
 * fit in 32 bits. Day number 0 is also a real date (1 January 4713 BC,
 * Julian); the two are not told apart.
 */
TESSALY_API int32_t dmy_to_day(int32_t day, int32_t month, int32_t year, int32_t calendar);

/*
 * The date of a day number in calendar index `calendar`. Writes -1
 * to *day on failure; then *month is unwritten, and *year is unwritten for an
 * index that names no calendar and otherwise holds the year the search last tried.
 */
TESSALY_API void day_to_dmy(int32_t day_number, int32_t *day, int32_t *month, int32_t *year,
                            uint32_t calendar);

/*
 * Installs the host's Chinese year table (calendar index 7), or uninstalls it
 * with a null pointer. The table is not copied: the host keeps it alive and
 * unchanged while conversions may read it. Layout, little-endian:
 *   offset 0: int16 year_count; offset 2: int16 first_year;
 *   offset 4: year_count entries of 3 bytes, one per year from first_year:
 *     bits 0-12  bit i set: month slot i+1 has 30 days, else 29;
 *     bits 13-23 X: X % 14 is the month the leap month follows (0: none),
 *                   X / 14 the new year's offset in days from the nominal
 *                   day 365*y + y/4 + 757862 (truncating division).
 * Not thread-safe: the host serialises it with Chinese conversions.
 */
TESSALY_API void set_chinese_calendar_data(const void *table);

/*
 * The leap month of the Chinese year laid out last: 0 for none (or none laid
 * out yet), else its month position 2 to 13, or 14 for a table entry whose
 * X % 14 is 13. Shared by all threads. Only the Chinese calendar (number 8)
 * sets it: Korean and Vietnamese conversions leave it as it was.
 */
TESSALY_API int32_t get_chinese_intercalary_month(void);

/*
 * Thirteen month names, indexed by month position minus 1. Initially "Jan"
 * to "Dec" and a null pointer for position 13. The table holds pointers
 * only; names set by the host stay owned by the host.
 */
TESSALY_API extern const char *month_names[13];

/*
 * With a name: stores the pointer in position `month` (1 to 13) and returns
 * it. With a null name: returns the pointer held for that position. A
 * position outside 1 to 13 returns a null pointer and changes nothing.
 */
TESSALY_API const char *set_month_name(int month, const char *name);

#ifdef __cplusplus
} /* extern "C" */

/*
 * The day number of the last day before the first day of `year` in the
 * 2820-year arithmetic Persian calendar (index 8), or 0 when it does not fit
 * in 32 bits (and for any year outside 32 bits where long is wider).
 * Exported with C++ linkage: its symbol is the mangled name of
 * int persian_modern_jd0(long).
 */
TESSALY_API int persian_modern_jd0(long year);
#else
/* C callers reach the same function through its GNU-mangled symbol. */
TESSALY_API int _Z18persian_modern_jd0l(long year);
#define persian_modern_jd0 _Z18persian_modern_jd0l
#endif

#endif /* TESSALY_H */
