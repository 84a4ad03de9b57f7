/*
 * Tessaly support: what every host of the Tessaly library shares, built once
 * beside it in its own shared library (libtessaly_support, tessaly_support.dll)
 * on top of the library's public interface.
 *
 *   - the list of calendars: their numbers, names and the years they lay out;
 *   - month names, including the leap months of the Hebrew and Chinese years;
 *   - date validation with the command's messages ("day 30 does not exist:
 *     month 2 (February) of 2024 has 29 days");
 *   - a year's layout as day numbers (month lengths and first days).
 *
 * Calendars are chosen by calendar number, as the vector calls of tessaly.h
 * take them (1 to tessaly_calendar_count()); the scalar calls' index is the
 * number minus 1. Text is UTF-8. Functions that write text take a buffer and
 * its size and behave as snprintf: they write at most size - 1 bytes and a
 * NUL, and return the length of the whole text (so a return value >= size
 * means it was cut). Nothing here allocates memory that the host must free.
 *
 * Thread safety: every function may run on any thread, except that
 * tessaly_use_chinese_table, like set_chinese_calendar_data, is serialised by
 * the host with every Chinese conversion.
 */
#ifndef TESSALY_SUPPORT_H
#define TESSALY_SUPPORT_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32) || defined(__CYGWIN__)
#if defined(TESSALY_BUILDING_SUPPORT)
#define TESSALY_SUPPORT_API __declspec(dllexport)
#else
#define TESSALY_SUPPORT_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define TESSALY_SUPPORT_API __attribute__((visibility("default")))
#else
#define TESSALY_SUPPORT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The calendars are numbers 1 to tessaly_calendar_count(). */
TESSALY_SUPPORT_API int32_t tessaly_calendar_count(void);

/* The calendar's name as the command spells it ("persian-modern"), or null
 * for a number outside 1 to tessaly_calendar_count(). */
TESSALY_SUPPORT_API const char *tessaly_calendar_name(int32_t number);

/* Its title for people ("Persian (2820-year)"), or null. */
TESSALY_SUPPORT_API const char *tessaly_calendar_title(int32_t number);

/* The number of a calendar by name or alias (any case, '-' and '_' alike,
 * surrounding blanks ignored: "Persian_Modern", "jewish") or by its number
 * in decimal ("9"); 0 for anything else, a null pointer included, and for
 * a name that people use for more than one of the calendars ("hijri"). */
TESSALY_SUPPORT_API int32_t tessaly_calendar_number(const char *name);

/* Why `name` names no calendar, snprintf-style: "\"hijri\" is used for more
 * than one calendar; name the one meant: islamic (...); ..." for a name of
 * several, else the list of the calendars; 0 and an empty text when it names
 * one (a null pointer names none). */
TESSALY_SUPPORT_API size_t tessaly_calendar_name_problem(const char *name, char *out, size_t size);

/* The years that lay out in the calendar: 1 and *first, *last set for a
 * calendar with a fixed range; for the Chinese calendar the years of the
 * table installed through tessaly_use_chinese_table (0 when there is none).
 * 0 for an invalid number. Either pointer may be null. */
TESSALY_SUPPORT_API int tessaly_calendar_years(int32_t number, int32_t *first, int32_t *last);

/* The most month positions of any calendar: the 53 weeks of an ISO year. */
#define TESSALY_MOST_MONTH_POSITIONS 53

/* The month positions of a calendar's layouts: 13, 53 for the ISO weeks, 20
 * for the Baha'i months, 16 for the Vikram year's; 0 for an invalid number. A month above them
 * gives day number 0 from dmy_to_day (-2440588 from from_calendar). */
TESSALY_SUPPORT_API int32_t tessaly_calendar_positions(int32_t number);

/* One year of a calendar as day numbers: months are layout positions 1 to 13
 * (index 0 to 12 here), 1 to 53 for the ISO weeks, 1 to 20 for the Baha'i
 * months and 1 to 16 for the Vikram year's; a length of 0 for a position
 * the year does not use. */
typedef struct tessaly_year {
  int32_t number;    /* calendar number */
  int32_t year;      /* year in the calendar's era */
  int32_t first_day; /* day number of the year's first day */
  int32_t end_day;   /* day number of the first day of the year after */
  int32_t month_first[TESSALY_MOST_MONTH_POSITIONS]; /* day number of each position's first day */
  int32_t month_length[TESSALY_MOST_MONTH_POSITIONS];
  int32_t leap_position; /* the position of the leap month: Hebrew 7 (Adar II) in a
                            leap year; Chinese the slot the leap month takes (2 to
                            13); Hindu the first adhika month; 0 for none */
  int32_t positions;     /* the calendar's month positions: 13, 53, 20 or 16 */
} tessaly_year;

/* Lays out a year; 1 on success, 0 (and *out unspecified) when the year does
 * not lay out. Also the last year of a Chinese table installed through
 * tessaly_use_chinese_table, whose end only the table knows. */
TESSALY_SUPPORT_API int tessaly_year_of(int32_t number, int32_t year, tessaly_year *out);

/* The name of month position `month` in `year` ("Adar I" in a Hebrew leap
 * year, "Leap month 4" in a Chinese year): snprintf-style, 0 and an empty
 * text for a position the year does not have (or a year that does not lay
 * out). */
TESSALY_SUPPORT_API size_t tessaly_month_name(int32_t number, int32_t year, int32_t month,
                                              char *out, size_t size);

/* The same, at most five characters, for grids ("AdII", "Ram", "L4"). */
TESSALY_SUPPORT_API size_t tessaly_month_short_name(int32_t number, int32_t year, int32_t month,
                                                    char *out, size_t size);

/* Why a date is not a date of the calendar, snprintf-style ("month 7 (Adar
 * II) does not exist in 5785, a common year; its months are 1 to 6 and 8 to
 * 13"); 0 and an empty text when it is one. An invalid calendar number gives
 * a message too. Checked against the year's layout, so that dates the
 * library converts to day numbers but not back (the end of a Chinese table)
 * are dates. */
TESSALY_SUPPORT_API size_t tessaly_date_problem(int32_t number, int32_t year, int32_t month,
                                                int32_t day, char *out, size_t size);

/* Months as people number them. Every month position a year uses is one
 * month as people write it: an ordinary number and a leap flag.
 *   - Chinese (and the Korean and Vietnamese calendars): months 1 to 12; the
 *     leap month bears the number of the month it follows (leap month 6,
 *     闰六月, is the position after month 6).
 *   - Hebrew: months counted from Tishri (1) to Elul (12), Adar 6. In a leap
 *     year Adar I (position 6) is the leap month 6 and Adar II (position 7)
 *     is month 6, the Adar of Purim. Counted from Nisan, as the Bible and
 *     many programs count them, Nisan is 1 and Adar 12: add 6 to the number
 *     from Tishri and take 12 off above 12.
 *   - Every other calendar: the position is the ordinary number, and no month
 *     is a leap month.
 * The ordinary number of a position the year uses, and *leap (which may be
 * null) 1 for the leap month, 0 otherwise; 0 (and *leap 0) for a position
 * the year does not use or a year that does not lay out. */
TESSALY_SUPPORT_API int32_t tessaly_ordinary_month(int32_t number, int32_t year, int32_t position,
                                                   int *leap);
/* The position of ordinary month `ordinary` (`leap` non-zero: the leap
 * month of that number) in `year`; 0 when the year has no such month. */
TESSALY_SUPPORT_API int32_t tessaly_month_position(int32_t number, int32_t year, int32_t ordinary,
                                                   int leap);
/* The same for n elements at once: ordinary[i] and leap[i] (0 or 1) of
 * year[i], position[i]; and position[i] of year[i], ordinary[i], leap[i]
 * (a null `leap`: no leap months). The columns may share memory. */
TESSALY_SUPPORT_API void tessaly_ordinary_months(int32_t number, size_t n, const int32_t *year,
                                                 const int32_t *position, int32_t *ordinary,
                                                 unsigned char *leap);
TESSALY_SUPPORT_API void tessaly_month_positions(int32_t number, size_t n, const int32_t *year,
                                                 const int32_t *ordinary, const unsigned char *leap,
                                                 int32_t *position);
/* tessaly_date_problem for a date in ordinary form ("leap month 5 does not
 * exist in 4662; its months are 1 to 12 and leap 6 (Leap month 6)"). */
TESSALY_SUPPORT_API size_t tessaly_ordinary_date_problem(int32_t number, int32_t year,
                                                         int32_t ordinary, int leap, int32_t day,
                                                         char *out, size_t size);

/* Years counted by the Gregorian year in which they begin. For the Chinese,
 * Korean and Vietnamese calendars a year is the Gregorian year of its new
 * year + 2637 (4662 began on 29 January 2025): 1 and *offset (2637) for
 * such a calendar, 0 for the others. *offset may be null. */
TESSALY_SUPPORT_API int tessaly_gregorian_year_offset(int32_t number, int32_t *offset);

/* Whole columns of dates checked at once: problem[i] is one of the codes
 * below for year[i], month[i], day[i], and (unless unix_days is null)
 * unix_days[i] their Unix day as from_calendar gives it. Every date the
 * library converts both ways unchanged is a date; the others are checked
 * against their year's layout, as tessaly_date_problem checks them, which
 * also accepts the dates the library converts one way only (the last years
 * of a Chinese table). tessaly_date_problem gives the message of any date.
 * The columns may share memory. */
#define TESSALY_DATE_OK 0
#define TESSALY_NO_SUCH_CALENDAR 1
#define TESSALY_NO_SUCH_YEAR 2  /* the year does not lay out */
#define TESSALY_NO_SUCH_MONTH 3 /* the year has no such month */
#define TESSALY_NO_SUCH_DAY 4   /* the month has no such day */
#define TESSALY_NO_UNIX_DAY 5   /* a date whose day number has no 32-bit Unix day */
TESSALY_SUPPORT_API void tessaly_check_dates(int32_t number, size_t n, const int32_t *year,
                                             const int32_t *month, const int32_t *day,
                                             int32_t *unix_days, unsigned char *problem);
/* The same for dates in ordinary form (a null `leap`: no leap months). */
TESSALY_SUPPORT_API void tessaly_check_ordinary_dates(int32_t number, size_t n, const int32_t *year,
                                                      const int32_t *ordinary,
                                                      const unsigned char *leap, const int32_t *day,
                                                      int32_t *unix_days, unsigned char *problem);

/* The Hindu lunisolar calendars (hindu-lunar, vikram) as people write their
 * dates: the month by name, 1 Chaitra to 12 Phalguna, and whether it is
 * adhika (leap), as tessaly_ordinary_month gives them; the paksha,
 * TESSALY_SHUKLA (the bright half, from the new moon) or TESSALY_KRISHNA (the
 * dark half, from the full moon); the tithi of the paksha current at sunrise
 * at New Delhi, 1 (Pratipada) to 15 (Purnima, and Amavasya in the dark
 * half); and whether the day is the adhika day, the second of a tithi that
 * holds two sunrises. A tithi that holds no sunrise (kshaya) names no day.
 * A position date names one day of these, and each of these one position
 * date. In the Vikram year a month's two halves may stand apart (an adhika
 * month between them; the bright half of Chaitra begins the year and the
 * next Chaitra's dark half ends it), so there the paksha tells the months
 * of one name apart: tessaly_month_position gives the first of them. */
#define TESSALY_SHUKLA 1
#define TESSALY_KRISHNA 2

/* 1 for a calendar whose days have tithis, else 0. */
TESSALY_SUPPORT_API int tessaly_calendar_has_tithis(int32_t number);

/* The people's form of a date of positions: 1 and the five set (any pointer
 * may be null); 0 for a date the year does not have or a calendar without
 * tithis. */
TESSALY_SUPPORT_API int tessaly_tithi_of(int32_t number, int32_t year, int32_t month, int32_t day,
                                         int32_t *ordinary, int *leap, int32_t *paksha,
                                         int32_t *tithi, int *adhika_day);

/* The date of positions of a date in the people's form: 1 and *month and
 * *day set; 0 when there is none (tessaly_tithi_problem says why). */
TESSALY_SUPPORT_API int tessaly_tithi_date(int32_t number, int32_t year, int32_t ordinary, int leap,
                                           int32_t paksha, int32_t tithi, int adhika_day,
                                           int32_t *month, int32_t *day);

/* Why a date in the people's form is not one ("Krishna Dashami of Shravana
 * in Shaka 1947 holds no sunrise: ..."), snprintf-style; 0 and an empty text
 * when it is one. */
TESSALY_SUPPORT_API size_t tessaly_tithi_problem(int32_t number, int32_t year, int32_t ordinary,
                                                 int leap, int32_t paksha, int32_t tithi,
                                                 int adhika_day, char *out, size_t size);

/* The same two ways for n dates at once, 0 in every output of an element
 * that has none (the months as people number them come from
 * tessaly_ordinary_months). The columns may share memory. */
TESSALY_SUPPORT_API void tessaly_tithis(int32_t number, size_t n, const int32_t *year,
                                        const int32_t *month, const int32_t *day, int32_t *paksha,
                                        int32_t *tithi, unsigned char *adhika_day);
TESSALY_SUPPORT_API void tessaly_tithi_dates(int32_t number, size_t n, const int32_t *year,
                                             const int32_t *ordinary, const unsigned char *leap,
                                             const int32_t *paksha, const int32_t *tithi,
                                             const unsigned char *adhika_day, int32_t *month,
                                             int32_t *day);

/* The name of a tithi of a paksha: "Krishna Ashtami", "Shukla Purnima";
 * snprintf-style, 0 and an empty text for a paksha or tithi out of range. */
TESSALY_SUPPORT_API size_t tessaly_tithi_name(int32_t paksha, int32_t tithi, char *out,
                                              size_t size);

/* Installs a Chinese year table in the library (set_chinese_calendar_data)
 * and remembers it for tessaly_calendar_years and the layout of its last
 * year; a null pointer uninstalls it. The table is not copied: the host
 * keeps it alive and unchanged while it is installed. */
TESSALY_SUPPORT_API void tessaly_use_chinese_table(const void *table);

/* Traditional Chinese names, in UTF-8 Chinese characters or, with `ascii`
 * non-zero, in plain ASCII; snprintf-style. Years are the Chinese table's
 * numbers (Gregorian year + 2637: 4661 is 2024). */

/* The sexagenary (stem-branch) name of a year: "甲辰", "Jiachen". */
TESSALY_SUPPORT_API size_t tessaly_chinese_year_name(int32_t year, int ascii, char *out,
                                                     size_t size);
/* Its zodiac animal: "龙", "Dragon". */
TESSALY_SUPPORT_API size_t tessaly_chinese_zodiac(int32_t year, int ascii, char *out, size_t size);
/* A day of a month numbered 1 to 12, `leap` non-zero for the leap month
 * that repeats it (not layout positions): "闰二月初六", "leap month 2, day
 * 6"; 0 and an empty text for a month or day outside 1 to 12 and 1 to 30. */
TESSALY_SUPPORT_API size_t tessaly_chinese_day_name(int32_t month, int leap, int32_t day, int ascii,
                                                    char *out, size_t size);

/* Dates in the script and numerals of each calendar's users, with the
 * names, eras and long date patterns of the Unicode CLDR (shipped with the
 * library: nothing is looked up at run time): Hebrew with Hebrew numerals
 * ("ה׳ באדר ב׳ תשפ״ד"), Arabic for the Islamic and Coptic calendars with
 * Arabic-Indic digits ("٥ رمضان ١٤٤٥ هـ"), Persian, Amharic, Chinese
 * ("2025乙巳年八月十五"), Korean, Vietnamese, Hindi, Thai and Traditional
 * Chinese (Minguo). `locale` is null, "" or "native" for the calendar's own
 * (tessaly_native_locale), "en" for the English names, or the calendar's own
 * tag with a numbering system for its numbers: "ar-u-nu-latn" (digits 0-9),
 * "hi-u-nu-deva", "th-u-nu-thai", "he-u-nu-latn", "zh-u-nu-hanidec". Each is
 * snprintf-style, 0 and an empty text for a locale the calendar is not
 * written in here, a month the year does not have or a date that is not one.
 */
/* The calendar's own locale tag ("he", "zh-Hant"; "en" where the English
 * names are its own), or null for an invalid number. */
TESSALY_SUPPORT_API const char *tessaly_native_locale(int32_t number);
/* The name of month position `month` in `year`: "אדר ב׳", "闰六月". */
TESSALY_SUPPORT_API size_t tessaly_native_month_name(int32_t number, int32_t year, int32_t month,
                                                     const char *locale, char *out, size_t size);
/* A date as its calendar's users write it. */
TESSALY_SUPPORT_API size_t tessaly_native_date(int32_t number, int32_t year, int32_t month,
                                               int32_t day, const char *locale, char *out,
                                               size_t size);
/* The name of a Chinese, Korean or Vietnamese year in the sixty-year cycle:
 * "乙巳", "을사", "Ất Tỵ", in English "Yisi"; 0 for other calendars. */
TESSALY_SUPPORT_API size_t tessaly_native_year_name(int32_t number, int32_t year,
                                                    const char *locale, char *out, size_t size);

/* Holidays. Each is a date of the calendar that defines it, computed
 * through the library's conversions (Easter through its computus, the one
 * rule of its own): Hebrew, tabular Islamic (the arithmetic calendar's
 * dates, which may differ by a day or two from those fixed by sighting the
 * moon), Umm al-Qura (Saudi Arabia's civil dates), Persian, Chinese (from
 * the table installed through tessaly_use_chinese_table; none without one),
 * Korean, Vietnamese, Christian (Gregorian and Julian), Ethiopian and
 * Coptic (Christmas and Easter as the Julian calendar has them), Indian
 * national, French Republican, and the Hindu festivals of 1900 to 2100
 * (hindu-lunar, their days as modern almanacs give them for New Delhi; the
 * same days dated in vikram when it is asked for; Puthandu and Thai Pongal
 * in tamil). */
typedef struct tessaly_holiday {
  const char *key;  /* stable ASCII key: "passover", "easter-orthodox" */
  const char *name; /* English name: "Passover", "Easter (Orthodox)" */
  int32_t number;   /* the calendar number of the date below */
  int32_t year;     /* the date in that calendar */
  int32_t month;    /* layout position, as everywhere in the library */
  int32_t day;
  int32_t day_number; /* its day number */
  int32_t days;       /* how many days it lasts (1 for one day) */
  int32_t where;      /* TESSALY_HOLIDAY_EVERYWHERE, _DIASPORA or _ISRAEL */
} tessaly_holiday;

/* Where a holiday is kept so: Hebrew holidays whose date or length differ
 * between the diaspora and Israel come once for each; the others are kept
 * the same everywhere. As flags of tessaly_holidays, _DIASPORA and _ISRAEL
 * choose the forms to list (0 lists both). */
#define TESSALY_HOLIDAY_EVERYWHERE 0
#define TESSALY_HOLIDAY_DIASPORA 1
#define TESSALY_HOLIDAY_ISRAEL 2

/* The holidays that fall in a Gregorian year, in the calendar `number` (0:
 * every calendar that defines holidays; the Christian holidays belong to
 * the Gregorian, 1, and Julian, 2, calendars; the Persian ones to the
 * Persian form 6 within its years and 9 beyond them, or to whichever of the
 * two is asked for). Sorted by day number, then by calendar number.
 * Writes at most `capacity` of them to `out` (which may be null when
 * capacity is 0) and returns how many there are, snprintf-style: a return
 * value above capacity means the list was cut. 0 for a Gregorian year that
 * does not lay out or an invalid calendar number. */
TESSALY_SUPPORT_API size_t tessaly_holidays(int32_t gregorian_year, int32_t number, uint32_t flags,
                                            tessaly_holiday *out, size_t capacity);

/* 1 when the calendar has holidays of its own, 0 otherwise. The list of
 * every calendar (number 0) takes each calendar's holidays once: the
 * tabular Islamic ones from the Friday-epoch calendar (number 4) and the
 * Ethiopian ones in the Amete Mihret era (11); asked for by number, the
 * Thursday-epoch (14) and Amete Alem (12) calendars have theirs too. */
TESSALY_SUPPORT_API int tessaly_calendar_has_holidays(int32_t number);

/* The calendar names or aliases nearest to a mistyped name, for a "did you
 * mean" ("hebrew" for "hebrwe"; "a or b" when two are equally near),
 * snprintf-style; 0 and an empty text when none is near, or when the name
 * is one of them. */
TESSALY_SUPPORT_API size_t tessaly_calendar_suggestion(const char *name, char *out, size_t size);

/* Files installed with the library, such as the shipped Chinese year tables
 * ("chinese-4282-4942.bin"), found relative to the support library itself so
 * that an installed tree may be moved: beside it, and in the installed data
 * folder reached from it (PREFIX/share/tessaly from PREFIX/lib or
 * PREFIX/bin). When the environment variable TESSALY_DATA_DIR is set and not
 * empty, only the folder it names is looked in. `name` is a plain file
 * name. Paths are UTF-8; both calls are snprintf-style. */

/* The path of the first place that holds the file; 0 and an empty text when
 * none does. */
TESSALY_SUPPORT_API size_t tessaly_data_file(const char *name, char *out, size_t size);

/* The places looked in, for a message: "PATH or PATH". */
TESSALY_SUPPORT_API size_t tessaly_data_places(const char *name, char *out, size_t size);
/* Japanese era dates (令和8年12月25日): a view of the Gregorian calendar from
 * 1 January 1873 (Meiji 6), when Japan adopted it; before then Japan used a
 * lunisolar calendar, which is not converted. Eras are numbered in order
 * from 1 (Meiji) to tessaly_japanese_era_count(): 1 Meiji, 2 Taishō (from 30
 * July 1912), 3 Shōwa (25 December 1926), 4 Heisei (8 January 1989), 5 Reiwa
 * (1 May 2019); a new era only adds a number. An era date is the era, the
 * year of the era (the first year is written 元年) and the Gregorian month
 * and day. Its written forms: */
#define TESSALY_JAPANESE_KANJI 0  /* 令和8年12月25日 */
#define TESSALY_JAPANESE_LETTER 1 /* R8.12.25 */
#define TESSALY_JAPANESE_ROMAJI 2 /* Reiwa 8-12-25 */

TESSALY_SUPPORT_API int32_t tessaly_japanese_era_count(void);

/* The name of an era in a form: "令和", "R", "Reiwa" (Hepburn with macrons:
 * "Shōwa"); null for an era or a form outside the ranges. */
TESSALY_SUPPORT_API const char *tessaly_japanese_era_name(int32_t era, int form);

/* The era date of a Gregorian date: 1, and *era and *era_year set (either
 * may be null); 0 for a date before 1873 or one that does not exist
 * (tessaly_japanese_problem says which). */
TESSALY_SUPPORT_API int tessaly_japanese_from_gregorian(int32_t year, int32_t month, int32_t day,
                                                        int32_t *era, int32_t *era_year);

/* The Gregorian year of an era date (the month and day are the same): 1 and
 * *year set (it may be null); 0 for a date the era does not have, such as
 * Shōwa 65 or Reiwa 1-04-30 (tessaly_japanese_era_problem says why). */
TESSALY_SUPPORT_API int tessaly_japanese_to_gregorian(int32_t era, int32_t era_year, int32_t month,
                                                      int32_t day, int32_t *year);

/* Why a Gregorian date has no era date, snprintf-style; 0 and an empty text
 * when it has one. */
TESSALY_SUPPORT_API size_t tessaly_japanese_problem(int32_t year, int32_t month, int32_t day,
                                                    char *out, size_t size);

/* Why an era date is not a date ("Shōwa 65-01-01 does not exist: Shōwa ended
 * on 7 January 1989 (Shōwa 64-01-07); ..."), snprintf-style; 0 and an empty
 * text when it is one. */
TESSALY_SUPPORT_API size_t tessaly_japanese_era_problem(int32_t era, int32_t era_year,
                                                        int32_t month, int32_t day, char *out,
                                                        size_t size);

/* A Gregorian date written as an era date in a form, snprintf-style; 0 and
 * an empty text for a date without one or a form outside the range. */
TESSALY_SUPPORT_API size_t tessaly_japanese_text(int32_t year, int32_t month, int32_t day, int form,
                                                 char *out, size_t size);

/* Reads an era date written in any of the forms (digits ASCII or
 * full-width, 元 or 1 for the first year, the letter in either case, the
 * name with or without macrons) into its Gregorian date: 1 and *year,
 * *month, *day set (any may be null); 0 and the reason in `problem`
 * (snprintf-style; it may be null with size 0) for a text that is not one,
 * a null text included. */
TESSALY_SUPPORT_API int tessaly_japanese_read(const char *text, int32_t *year, int32_t *month,
                                              int32_t *day, char *problem, size_t size);

/* The era of a name in any of its forms ("令和", "R" or "r", "Reiwa", "Shōwa"
 * or "Showa", in any case, blanks around it ignored); 0 for anything else,
 * a null pointer included. */
TESSALY_SUPPORT_API int32_t tessaly_japanese_era_number(const char *name);
/* Why a name is no era's ("'Kyoho' is not a Japanese era; the eras are
 * Meiji, ..."), snprintf-style; 0 and an empty text when it is one. A null
 * pointer names none. */
TESSALY_SUPPORT_API size_t tessaly_japanese_era_name_problem(const char *name, char *out,
                                                             size_t size);

/* Columns of era dates, for hosts that convert many at once. Days are Unix
 * days, as in to_calendar; TESSALY_JAPANESE_NO_DAY (day number 0, long
 * before 1873) stands for none. */
#define TESSALY_JAPANESE_NO_DAY (-2440588)

/* The Unix day of an era's first day (1 January 1873 for Meiji, the first
 * it converts) and of its last; TESSALY_JAPANESE_NO_DAY for an era outside
 * the range, and as the last day of the era that has not ended. */
TESSALY_SUPPORT_API int32_t tessaly_japanese_era_first_day(int32_t era);
TESSALY_SUPPORT_API int32_t tessaly_japanese_era_last_day(int32_t era);

/* The era dates of n Unix days: era[i], era_year[i], month[i], day[i], all
 * 0 for a day without one. The columns may share memory. */
TESSALY_SUPPORT_API void tessaly_to_japanese(size_t n, const int32_t *unix_days, int32_t *era,
                                             int32_t *era_year, int32_t *month, int32_t *day);

/* The Unix days of n era dates; TESSALY_JAPANESE_NO_DAY for one that is not
 * a date (tessaly_japanese_era_problem says why). The columns may share
 * memory. */
TESSALY_SUPPORT_API void tessaly_from_japanese(size_t n, const int32_t *era,
                                               const int32_t *era_year, const int32_t *month,
                                               const int32_t *day, int32_t *unix_days);

/* Every text of an era date fits in this many bytes of UTF-8, or code
 * points of UTF-32, with its NUL. */
#define TESSALY_JAPANESE_TEXT_SIZE 32
#define TESSALY_JAPANESE_TEXT_POINTS 24

/* The texts of n Unix days in a form, in records of `width` bytes each (as
 * numpy's fixed-width byte strings hold them): the text, then NULs to the
 * end of the record; a text of exactly `width` bytes fills it. A day
 * without an era date, a text longer than `width` or a form outside the
 * range leaves its record empty. Returns the number of texts written.
 * `out` must not share memory with `unix_days`. */
TESSALY_SUPPORT_API size_t tessaly_japanese_texts(size_t n, const int32_t *unix_days, int form,
                                                  char *out, size_t width);

/* The Unix days of n texts in records of `width` bytes (each ending at its
 * first NUL, or filling its record), read as tessaly_japanese_read reads
 * them; TESSALY_JAPANESE_NO_DAY for a text that is not an era date
 * (tessaly_japanese_read says why). Returns the number read. `unix_days`
 * must not share memory with `texts`. */
TESSALY_SUPPORT_API size_t tessaly_read_japanese_texts(size_t n, const char *texts, size_t width,
                                                       int32_t *unix_days);

/* The same two in records of `width` UTF-32 code points in the machine's
 * byte order, as numpy's str arrays hold text: the texts need no decoding
 * on the host's side. A code point that is none (a surrogate, beyond U+10FFFF)
 * makes its text no era date. */
TESSALY_SUPPORT_API size_t tessaly_japanese_texts_utf32(size_t n, const int32_t *unix_days,
                                                        int form, uint32_t *out, size_t width);
TESSALY_SUPPORT_API size_t tessaly_read_japanese_texts_utf32(size_t n, const uint32_t *texts,
                                                             size_t width, int32_t *unix_days);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* TESSALY_SUPPORT_H */
