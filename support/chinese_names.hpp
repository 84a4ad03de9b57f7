// Traditional names of Chinese years, months and days: the sexagenary
// (stem-branch) name of a year and its zodiac animal, and the Chinese name
// of a day of a month, each in Chinese characters or in a plain ASCII form.
#ifndef TESSALY_SUPPORT_CHINESE_NAMES_HPP
#define TESSALY_SUPPORT_CHINESE_NAMES_HPP

#include <cstdint>
#include <string>

namespace tessaly::support {

// Years are the Chinese table's numbers (Gregorian year + 2637: 4661 is
// 2024, a jiachen year of the Dragon).
std::string chinese_year_name(std::int32_t year, bool ascii); // "甲辰", "Jiachen"
std::string chinese_zodiac(std::int32_t year, bool ascii);    // "龙", "Dragon"
// A day of a month numbered 1 to 12 (the leap month repeating the month
// before it): "闰二月初六"; ASCII "leap month 2, day 6". Empty for a month
// or day outside 1 to 12 and 1 to 30.
std::string chinese_day_name(std::int32_t month, bool leap, std::int32_t day, bool ascii);
// A day of a Chinese month alone: "初六", "廿三"; empty outside 1 to 30.
std::string chinese_day_characters(std::int32_t day);

} // namespace tessaly::support

#endif
