// The one list of calendars outside the library: numbers, names, the years
// that lay out and month names. The command, the support library's C
// interface (and through it the Python, R and PostgreSQL hosts), the tests
// and the benchmark all take their calendars from here.
//
// A calendar is a row of `calendar_list`, in calendar-number order.
#ifndef TESSALY_SUPPORT_CALENDAR_LIST_HPP
#define TESSALY_SUPPORT_CALENDAR_LIST_HPP

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tessaly::support {

// How month positions are named beyond the list's names.
enum class month_naming {
  plain,   // the list's name for each position
  hebrew,  // position 6 is Adar I in a leap year
  chinese, // numbered months, the leap month after the month it repeats
  weeks,   // the positions are numbered weeks ("Week 52", "W52")
  // the Hindu lunisolar months, named (and an adhika month marked) by the
  // built-in tables ("Adhika Shravana"); a Vikram position that holds one
  // half of its month names the half ("Chaitra Shukla")
  hindu_lunar,
};

// Which years lay out: a fixed range, or the years of the Chinese table.
enum class year_range { fixed, chinese_table };

// Months as people number them, beside the layout's positions. Every
// position a year uses is one month as people write it: an ordinary number
// and whether it is the year's added (leap) month. The numbers count the
// positions a year uses, from 1, except for the added month, which bears
// the number of the month it is named after.
enum class added_month {
  none,           // no leap months: the count of positions
  after_namesake, // the leap month follows the month whose number it bears (闰六月 after 六月)
  before_namesake, // it comes before it (Adar I before Adar; adhika months before theirs)
};
struct month_numbering {
  added_month added = added_month::none;
  // Where the added month is, from the leap position that the year's
  // layout reports: the Hebrew layout reports Adar II (7), the added month
  // is Adar I before it.
  std::int32_t shift_from_leap_position = 0;
  // Positions numbered otherwise than by counting (an intercalary period
  // between two months that people number 0), as {position, number} pairs.
  std::span<const std::array<std::int32_t, 2>> fixed_numbers = {};
  // Months numbered by name rather than by counting: the Hindu lunisolar
  // months, 1 Chaitra to 12 Phalguna from the built-in tables, where a
  // kshaya year loses a name and a Vikram year names two positions alike
  // (the halves of a month with its adhika month between them, and the
  // bright half of Chaitra that begins the year and the dark half of the
  // next that ends it), which only the paksha tells apart.
  bool by_name = false;
};

// A layout has thirteen month positions but in the calendars of more: the
// ISO weeks (53), the Bahá'í months and Ayyám-i-Há (20). The library's most
// (year_layout tests it); a calendar names at most named_positions, past
// which its positions are numbered.
inline constexpr std::int32_t most_month_positions = 53;
inline constexpr std::int32_t named_positions = 20;
using month_names = std::array<std::string_view, named_positions>;

struct calendar_entry {
  std::int32_t number;      // the vector calls' calendar number (index + 1)
  std::string_view name;    // as the command spells it
  std::string_view title;   // for people
  std::string_view summary; // its rule in a line, for help texts
  std::array<std::string_view, 3> aliases;
  year_range years;
  std::int32_t first_year; // the years that lay out, for a fixed range
  std::int32_t last_year;
  const month_names *months; // position 1 on; empty where none
  const month_names *short_months;
  month_naming naming;
  // The fewest and most days of the last position (month 13, the Bahá'í
  // ʻAláʼ) where a year has one: the last year that lays out cannot take
  // its end from the year after it, which does not lay out. {0, 0}: no such
  // month, or the list does not know.
  std::array<std::int32_t, 2> last_month_days = {0, 0};
  month_numbering numbering = {};
  // Years counted in step with the Gregorian year in which they begin: the
  // year is that Gregorian year plus this offset (0: not counted so).
  std::int32_t gregorian_year_offset = 0;
  // Where the conversion of a day number begins, and where it fails when
  // the year there does not lay out: its estimate of the year,
  // (day number - offset) / divisor truncated toward zero. The library's
  // rule of the calendar holds the same (the layout tests check it).
  struct year_estimate {
    std::int32_t offset;
    std::int32_t divisor;
  } estimate = {0, 0};
  // The month positions of its layouts.
  std::int32_t positions = 13;
};

inline constexpr month_names solar_months = {
    "January", "February",  "March",   "April",    "May",      "June", "July",
    "August",  "September", "October", "November", "December", ""};
inline constexpr month_names solar_short_months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul",
                                                   "Aug", "Sep", "Oct", "Nov", "Dec", ""};
inline constexpr month_names hebrew_months = {"Tishri", "Heshvan", "Kislev", "Tevet", "Shevat",
                                              "Adar",   "Adar II", "Nisan",  "Iyar",  "Sivan",
                                              "Tammuz", "Av",      "Elul"};
inline constexpr month_names hebrew_short_months = {"Tish", "Hesh", "Kis", "Tev",  "Shev",
                                                    "Adar", "AdII", "Nis", "Iyar", "Siv",
                                                    "Tam",  "Av",   "Elul"};
inline constexpr month_names islamic_months = {
    "Muharram", "Safar",  "Rabi al-Awwal", "Rabi al-Thani", "Jumada al-Ula", "Jumada al-Thani",
    "Rajab",    "Shaban", "Ramadan",       "Shawwal",       "Dhu al-Qadah",  "Dhu al-Hijjah",
    ""};
inline constexpr month_names islamic_short_months = {
    "Muh", "Saf", "Rab1", "Rab2", "Jum1", "Jum2", "Raj", "Shab", "Ram", "Shaw", "Qad", "Hij", ""};
inline constexpr month_names french_months = {"Vendémiaire",
                                              "Brumaire",
                                              "Frimaire",
                                              "Nivôse",
                                              "Pluviôse",
                                              "Ventôse",
                                              "Germinal",
                                              "Floréal",
                                              "Prairial",
                                              "Messidor",
                                              "Thermidor",
                                              "Fructidor",
                                              "jours complémentaires"};
inline constexpr month_names french_short_months = {"Vend", "Brum", "Frim", "Niv",  "Pluv",
                                                    "Vent", "Germ", "Flor", "Prai", "Mess",
                                                    "Ther", "Fruc", "Compl"};
inline constexpr month_names persian_months = {
    "Farvardin", "Ordibehesht", "Khordad", "Tir",    "Mordad", "Shahrivar", "Mehr",
    "Aban",      "Azar",        "Dey",     "Bahman", "Esfand", ""};
inline constexpr month_names persian_short_months = {
    "Far", "Ord", "Kho", "Tir", "Mor", "Shah", "Mehr", "Aban", "Azar", "Dey", "Bah", "Esf", ""};
inline constexpr month_names coptic_months = {
    "Thout",    "Paopi",   "Hathor", "Koiak", "Tobi",   "Meshir",        "Paremhat",
    "Parmouti", "Pashons", "Paoni",  "Epip",  "Mesori", "Pi Kogi Enavot"};
inline constexpr month_names coptic_short_months = {"Tho",  "Pao",  "Hat",  "Koi",  "Tob",
                                                    "Mesh", "Prmh", "Prmt", "Pash", "Paon",
                                                    "Epip", "Meso", "PKE"};
inline constexpr month_names ethiopic_months = {"Meskerem", "Tekemt",  "Hedar",  "Tahsas", "Ter",
                                                "Yekatit",  "Megabit", "Miazia", "Genbot", "Sene",
                                                "Hamle",    "Nehase",  "Pagume"};
inline constexpr month_names ethiopic_short_months = {
    "Mesk", "Tek", "Hed", "Tah", "Ter", "Yek", "Meg", "Mia", "Gen", "Sene", "Ham", "Neh", "Pag"};
inline constexpr month_names indian_months = {
    "Chaitra", "Vaisakha",   "Jyaishtha", "Asadha", "Sravana",  "Bhadra", "Asvina",
    "Kartika", "Agrahayana", "Pausa",     "Magha",  "Phalguna", ""};
inline constexpr month_names indian_short_months = {"Cha", "Vai", "Jya", "Asa", "Sra", "Bha", "Asv",
                                                    "Kar", "Agr", "Pau", "Mag", "Pha", ""};
inline constexpr month_names bahai_months = {
    "Bahá",    "Jalál",  "Jamál",  "ʻAẓamat",   "Núr",        "Raḥmat", "Kalimát",
    "Kamál",   "Asmáʼ",  "ʻIzzat", "Mashíyyat", "ʻIlm",       "Qudrat", "Qawl",
    "Masáʼil", "Sharaf", "Sulṭán", "Mulk",      "Ayyám-i-Há", "ʻAláʼ"};
inline constexpr month_names bahai_short_months = {
    "Baha", "Jal", "Jam", "Azam", "Nur", "Rah",  "Kal",  "Kam",  "Asma", "Izz",
    "Mash", "Ilm", "Qud", "Qawl", "Mas", "Shar", "Sult", "Mulk", "AyHa", "Ala"};
// The Hindu lunisolar months (named per year by the tables: these are the
// ordinary ones) and the Tamil solar months.
inline constexpr month_names hindu_months = {
    "Chaitra",    "Vaishakha", "Jyeshtha", "Ashadha",      "Shravana",
    "Bhadrapada", "Ashvina",   "Kartika",  "Margashirsha", "Pausha",
    "Magha",      "Phalguna",  ""};
inline constexpr month_names hindu_short_months = {"Cha", "Vai", "Jye", "Ash", "Shr", "Bha", "Asv",
                                                   "Kar", "Mar", "Pau", "Mag", "Pha", ""};
inline constexpr month_names tamil_months = {
    "Chithirai", "Vaikasi",  "Aani", "Aadi",  "Aavani",  "Purattasi", "Aippasi",
    "Karthikai", "Margazhi", "Thai", "Maasi", "Panguni", ""};
inline constexpr month_names tamil_short_months = {"Chit",  "Vaik", "Aani", "Aadi", "Aava",
                                                   "Pura",  "Aipp", "Kart", "Marg", "Thai",
                                                   "Maasi", "Pang", ""};
inline constexpr month_names no_month_names = {};
// People number the Bahá'í months 1 to 19 with Ayyám-i-Há, between the
// eighteenth and the nineteenth, as 0.
inline constexpr std::array<std::int32_t, 2> bahai_intercalary_number[] = {{19, 0}};

// The Chinese era of the year tables: year 4662 began in 2025.
inline constexpr std::int32_t chinese_era_offset = 2637;

inline constexpr calendar_entry calendar_list[] = {
    {.number = 1,
     .name = "gregorian",
     .title = "Gregorian",
     .summary = "proleptic Gregorian (year 0 is 1 BC, -1 is 2 BC)",
     .aliases = {},
     .years = year_range::fixed,
     .first_year = -5884322,
     .last_year = 5874897,
     .months = &solar_months,
     .short_months = &solar_short_months,
     .naming = month_naming::plain,
     .estimate = {1721060, 365}},
    {.number = 2,
     .name = "julian",
     .title = "Julian",
     .summary = "proleptic Julian (year 0 is 1 BC)",
     .aliases = {},
     .years = year_range::fixed,
     .first_year = -5884201,
     .last_year = 5874776,
     .months = &solar_months,
     .short_months = &solar_short_months,
     .naming = month_naming::plain,
     .estimate = {1721060, 365}},
    {.number = 3,
     .name = "hebrew",
     .title = "Hebrew",
     .summary = "from the creation era; month 6 is Adar (Adar I in a leap year), 7 Adar II (leap "
                "years only)",
     .aliases = {"jewish"},
     .years = year_range::fixed,
     .first_year = -5880492,
     .last_year = 5878588,
     .months = &hebrew_months,
     .short_months = &hebrew_short_months,
     .naming = month_naming::hebrew,
     .last_month_days = {29, 29}, // Elul
     .numbering = {.added = added_month::before_namesake, .shift_from_leap_position = -1},
     .estimate = {347996, 365}},
    {.number = 4,
     .name = "islamic",
     .title = "Islamic",
     .summary = "tabular, Friday epoch (16 July 622, Julian)",
     .aliases = {"islamic-civil"},
     .years = year_range::fixed,
     .first_year = -6065558,
     .last_year = 6054562,
     .months = &islamic_months,
     .short_months = &islamic_short_months,
     .naming = month_naming::plain,
     .estimate = {1948086, 354}},
    {.number = 5,
     .name = "french-republican",
     .title = "French Republican",
     .summary = "month 13 is the five or six complementary days",
     .aliases = {"french", "republican"},
     .years = year_range::fixed,
     .first_year = -5886119,
     .last_year = 5873110,
     .months = &french_months,
     .short_months = &french_short_months,
     .naming = month_naming::plain,
     .last_month_days = {5, 6}, // the complementary days
     .estimate = {2375475, 365}},
    {.number = 6,
     .name = "persian",
     .title = "Persian",
     .summary = "range-table form, matching the official new years (day numbers convert back up to "
                "10 Shahrivar 2326)",
     .aliases = {},
     .years = year_range::fixed,
     .first_year = -1096,
     .last_year = 2327,
     .months = &persian_months,
     .short_months = &persian_short_months,
     .naming = month_naming::plain,
     .estimate = {1947954, 365}},
    {.number = 7,
     .name = "julian-gregorian",
     .title = "Julian-Gregorian",
     .summary = "Julian to 4 October 1582, Gregorian from 15 October 1582; 5 to 14 October 1582 do "
                "not exist",
     .aliases = {"joined"},
     .years = year_range::fixed,
     .first_year = -5884201,
     .last_year = 5874897,
     .months = &solar_months,
     .short_months = &solar_short_months,
     .naming = month_naming::plain,
     .estimate = {1721060, 365}},
    {.number = 8,
     .name = "chinese",
     .title = "Chinese",
     .summary = "from a year table; a leap month takes the position after the month it repeats",
     .aliases = {},
     .years = year_range::chinese_table,
     .first_year = 0,
     .last_year = 0,
     .months = &no_month_names,
     .short_months = &no_month_names,
     .naming = month_naming::chinese,
     .numbering = {.added = added_month::after_namesake},
     .gregorian_year_offset = chinese_era_offset,
     .estimate = {757862, 365}},
    {.number = 9,
     .name = "persian-modern",
     .title = "Persian (2820-year)",
     .summary = "2820-year arithmetic form",
     .aliases = {"persian-arithmetic", "persian-2820"},
     .years = year_range::fixed,
     .first_year = -5884948,
     .last_year = 5874281,
     .months = &persian_months,
     .short_months = &persian_short_months,
     .naming = month_naming::plain,
     .estimate = {1947954, 365}},
    {.number = 10,
     .name = "coptic",
     .title = "Coptic",
     .summary = "Era of the Martyrs, from 29 August 284 (Julian); month 13 is the five or six "
                "epagomenal days",
     .aliases = {},
     .years = year_range::fixed,
     .first_year = -5884485,
     .last_year = 5874493,
     .months = &coptic_months,
     .short_months = &coptic_short_months,
     .naming = month_naming::plain,
     .estimate = {1825100, 365}},
    {.number = 11,
     .name = "ethiopic",
     .title = "Ethiopic",
     .summary = "Amete Mihret era, from 29 August 8 (Julian); month 13 (Pagume) has five or six "
                "days",
     .aliases = {"ethiopian", "amete-mihret"},
     .years = year_range::fixed,
     .first_year = -5884209,
     .last_year = 5874769,
     .months = &ethiopic_months,
     .short_months = &ethiopic_short_months,
     .naming = month_naming::plain,
     .estimate = {1724360, 365}},
    {.number = 12,
     .name = "ethiopic-amete-alem",
     .title = "Ethiopic (Amete Alem)",
     .summary = "the Ethiopic calendar counted from the Amete Alem era: Amete Mihret year + 5500",
     .aliases = {"amete-alem"},
     .years = year_range::fixed,
     .first_year = -5878709,
     .last_year = 5880269,
     .months = &ethiopic_months,
     .short_months = &ethiopic_short_months,
     .naming = month_naming::plain,
     .estimate = {-283140, 365}},
    {.number = 13,
     .name = "indian",
     .title = "Indian national",
     .summary = "Saka era: year y begins on 22 March of Gregorian y + 78, 21 March in its leap "
                "years",
     .aliases = {"saka", "indian-national"},
     .years = year_range::fixed,
     .first_year = -5884400,
     .last_year = 5874819,
     .months = &indian_months,
     .short_months = &indian_short_months,
     .naming = month_naming::plain,
     .estimate = {1750101, 365}},
    {.number = 14,
     .name = "islamic-thursday",
     .title = "Islamic (Thursday epoch)",
     .summary =
         "tabular, astronomical Thursday epoch (15 July 622, Julian), a day before the civil "
         "one",
     .aliases = {"islamic-tbla", "islamic-astronomical"},
     .years = year_range::fixed,
     .first_year = -6065558,
     .last_year = 6054562,
     .months = &islamic_months,
     .short_months = &islamic_short_months,
     .naming = month_naming::plain,
     .estimate = {1948615, 354}},
    {.number = 15,
     .name = "umm-al-qura",
     .title = "Umm al-Qura",
     .summary = "Saudi Arabia's calendar: the published months from its first year, the "
                "official rule from AH 1501, and no date beyond them",
     .aliases = {"islamic-umalqura", "umalqura"},
     .years = year_range::fixed,
     .first_year = 1343,
     .last_year = 1600,
     .months = &islamic_months,
     .short_months = &islamic_short_months,
     .naming = month_naming::plain,
     .estimate = {1947166, 355}},
    {.number = 16,
     .name = "thai-solar",
     .title = "Thai solar",
     .summary = "Gregorian months and days, Buddhist Era year = Gregorian year + 543",
     .aliases = {"thai", "buddhist"},
     .years = year_range::fixed,
     .first_year = -5883779,
     .last_year = 5875440,
     .months = &solar_months,
     .short_months = &solar_short_months,
     .naming = month_naming::plain,
     .estimate = {1523356, 365}},
    {.number = 17,
     .name = "minguo",
     .title = "Minguo",
     .summary = "Gregorian months and days, year = Gregorian year - 1911 (0 and below before "
                "Minguo 1)",
     .aliases = {"roc", "republic-of-china"},
     .years = year_range::fixed,
     .first_year = -5886233,
     .last_year = 5872986,
     .months = &solar_months,
     .short_months = &solar_short_months,
     .naming = month_naming::plain,
     .estimate = {2419066, 365}},
    {.number = 18,
     .name = "korean",
     .title = "Korean",
     .summary = "Korea's lunisolar calendar from the built-in table (the Chinese year numbers: "
                "4662 begins in 2025); a leap month takes the position after the month it "
                "repeats",
     .aliases = {"dangi", "korean-lunar"},
     .years = year_range::fixed,
     .first_year = 4282,
     .last_year = 4942,
     .months = &no_month_names,
     .short_months = &no_month_names,
     .naming = month_naming::chinese,
     .numbering = {.added = added_month::after_namesake},
     .gregorian_year_offset = chinese_era_offset,
     .estimate = {754458, 366}},
    {.number = 19,
     .name = "vietnamese",
     .title = "Vietnamese",
     .summary = "Vietnam's lunisolar calendar from the built-in table (the Chinese year numbers: "
                "4662 begins in 2025); a leap month takes the position after the month it "
                "repeats",
     .aliases = {"vietnamese-lunar"},
     .years = year_range::fixed,
     .first_year = 4282,
     .last_year = 4942,
     .months = &no_month_names,
     .short_months = &no_month_names,
     .naming = month_naming::chinese,
     .numbering = {.added = added_month::after_namesake},
     .gregorian_year_offset = chinese_era_offset,
     .estimate = {754458, 366}},
    {.number = 20,
     .name = "iso-week",
     .title = "ISO week date",
     .summary = "ISO 8601 week-numbering year, week 1 to 52 or 53 as the month, weekday 1 "
                "(Monday) to 7 (Sunday) as the day; written 2026-W52-5",
     .aliases = {"iso8601-week", "isoweek"},
     .years = year_range::fixed,
     .first_year = -5884322,
     .last_year = 5874897,
     .months = &no_month_names,
     .short_months = &no_month_names,
     .naming = month_naming::weeks,
     .estimate = {1721060, 365},
     .positions = 53},
    {.number = 21,
     .name = "bahai",
     .title = "Bahá'í",
     .summary = "Badí' calendar from 21 March 1844: months 1 to 18, 19 Ayyám-i-Há, 20 ʻAláʼ; "
                "from 172 (2015) each year begins at the March equinox at Tehran (the shipped "
                "table)",
     .aliases = {"badi"},
     .years = year_range::fixed,
     .first_year = -5886165,
     .last_year = 1221,
     .months = &bahai_months,
     .short_months = &bahai_short_months,
     .naming = month_naming::plain,
     .last_month_days = {19, 19}, // ʻAláʼ
     .numbering = {.fixed_numbers = bahai_intercalary_number},
     .estimate = {2394577, 365},
     .positions = 20},
    {.number = 22,
     .name = "hindu-lunar",
     .title = "Hindu lunisolar",
     .summary = "amanta months (new moon to new moon) at New Delhi, Shaka years from Chaitra; an "
                "adhika month takes the position before its namesake; the day is the civil day "
                "of the month (its tithi through the ordinary form); Shaka 1821 to 2022",
     .aliases = {"shaka-lunar"},
     .years = year_range::fixed,
     .first_year = 1821,
     .last_year = 2022,
     .months = &hindu_months,
     .short_months = &hindu_short_months,
     .naming = month_naming::hindu_lunar,
     .numbering = {.added = added_month::before_namesake, .by_name = true},
     .estimate = {1748105, 366}},
    {.number = 23,
     .name = "vikram",
     .title = "Vikram Samvat",
     .summary = "the same days in purnimanta months (full moon to full moon, the dark half "
                "first), years Shaka + 135 from Chaitra's bright half; 13 to 16 positions; "
                "Vikram 1956 to 2157",
     .aliases = {"vikram-samvat"},
     .years = year_range::fixed,
     .first_year = 1956,
     .last_year = 2157,
     .months = &hindu_months,
     .short_months = &hindu_short_months,
     .naming = month_naming::hindu_lunar,
     .numbering = {.added = added_month::before_namesake, .by_name = true},
     .estimate = {1698695, 366},
     .positions = 16},
    {.number = 24,
     .name = "tamil",
     .title = "Tamil",
     .summary = "solar months from the Sun's entry into each sidereal sign at Chennai (the next "
                "day when it comes after sunset), Chithirai to Panguni, Shaka years from "
                "Puthandu; 1821 to 2022",
     .aliases = {},
     .years = year_range::fixed,
     .first_year = 1821,
     .last_year = 2022,
     .months = &tamil_months,
     .short_months = &tamil_short_months,
     .naming = month_naming::plain,
     .estimate = {1748121, 366}},
};

inline constexpr std::int32_t calendar_count = std::size(calendar_list);

// Names people use for more than one of the calendars, which therefore name
// none of them: each with the calendars it could mean.
struct ambiguous_name {
  std::string_view name;
  std::array<std::string_view, 4> calendars;
};
inline constexpr ambiguous_name ambiguous_names[] = {
    {"hijri", {"islamic", "islamic-thursday", "umm-al-qura"}},
    {"lunar", {"chinese", "korean", "vietnamese", "umm-al-qura"}},
    {"shamsi", {"persian", "persian-modern"}},
    {"solar-hijri", {"persian", "persian-modern"}},
    {"jalali", {"persian", "persian-modern"}},
};

// The row of a calendar number, or null.
constexpr const calendar_entry *calendar_of(std::int32_t number) {
  return number >= 1 && number <= calendar_count ? &calendar_list[number - 1] : nullptr;
}

constexpr bool numbered_in_order() {
  for (std::int32_t i = 0; i < calendar_count; ++i) {
    if (calendar_list[i].number != i + 1) {
      return false;
    }
  }
  return true;
}
static_assert(numbered_in_order(), "calendar_list rows are in calendar-number order");

constexpr bool every_estimate_given() {
  for (const calendar_entry &entry : calendar_list) {
    if (entry.estimate.divisor <= 0) {
      return false;
    }
  }
  return true;
}
static_assert(every_estimate_given(), "every calendar_list row gives its estimate");

} // namespace tessaly::support

#endif
