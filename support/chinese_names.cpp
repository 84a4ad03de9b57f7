#include "chinese_names.hpp"

#include <tessaly_support.h>

#include <array>
#include <cstring>
#include <string_view>

namespace tessaly::support {
namespace {

constexpr std::array<std::string_view, 10> stems = {"甲", "乙", "丙", "丁", "戊",
                                                    "己", "庚", "辛", "壬", "癸"};
constexpr std::array<std::string_view, 10> stems_ascii = {"Jia", "Yi",   "Bing", "Ding", "Wu",
                                                          "Ji",  "Geng", "Xin",  "Ren",  "Gui"};
constexpr std::array<std::string_view, 12> branches = {"子", "丑", "寅", "卯", "辰", "巳",
                                                       "午", "未", "申", "酉", "戌", "亥"};
constexpr std::array<std::string_view, 12> branches_ascii = {
    "zi", "chou", "yin", "mao", "chen", "si", "wu", "wei", "shen", "you", "xu", "hai"};
constexpr std::array<std::string_view, 12> animals = {"鼠", "牛", "虎", "兔", "龙", "蛇",
                                                      "马", "羊", "猴", "鸡", "狗", "猪"};
constexpr std::array<std::string_view, 12> animals_ascii = {"Rat",    "Ox",      "Tiger", "Rabbit",
                                                            "Dragon", "Snake",   "Horse", "Goat",
                                                            "Monkey", "Rooster", "Dog",   "Pig"};
constexpr std::array<std::string_view, 11> digits = {"",   "一", "二", "三", "四", "五",
                                                     "六", "七", "八", "九", "十"};

// The year's place in the cycle of sixty: 0 (jiazi) for 4621, which is 1984.
std::size_t cycle_of(std::int32_t year) {
  const std::int64_t offset = (std::int64_t{year} - 4621) % 60;
  return static_cast<std::size_t>(offset < 0 ? offset + 60 : offset);
}

std::string month_characters(std::int32_t month) {
  if (month == 1) {
    return "正月";
  }
  std::string name = month <= 10 ? std::string(digits[static_cast<std::size_t>(month)])
                                 : "十" + std::string(digits[static_cast<std::size_t>(month - 10)]);
  return name + "月";
}

std::string day_characters(std::int32_t day) {
  const auto d = static_cast<std::size_t>(day);
  if (day <= 10) {
    return "初" + std::string(digits[d]);
  }
  if (day < 20) {
    return "十" + std::string(digits[d - 10]);
  }
  if (day == 20) {
    return "二十";
  }
  if (day < 30) {
    return "廿" + std::string(digits[d - 20]);
  }
  return "三十";
}

} // namespace

// snprintf-style: as much of the text as fits and a NUL, and its length.
static size_t copy_text(const std::string &text, char *out, size_t size) {
  if (out != nullptr && size > 0) {
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
  }
  return text.size();
}

std::string chinese_day_characters(std::int32_t day) {
  return day >= 1 && day <= 30 ? day_characters(day) : std::string{};
}

std::string chinese_year_name(std::int32_t year, bool ascii) {
  const std::size_t cycle = cycle_of(year);
  return std::string(ascii ? stems_ascii[cycle % 10] : stems[cycle % 10]) +
         std::string(ascii ? branches_ascii[cycle % 12] : branches[cycle % 12]);
}

std::string chinese_zodiac(std::int32_t year, bool ascii) {
  const std::size_t cycle = cycle_of(year);
  return std::string(ascii ? animals_ascii[cycle % 12] : animals[cycle % 12]);
}

std::string chinese_day_name(std::int32_t month, bool leap, std::int32_t day, bool ascii) {
  if (month < 1 || month > 12 || day < 1 || day > 30) {
    return {};
  }
  if (ascii) {
    return std::string(leap ? "leap month " : "month ") + std::to_string(month) + ", day " +
           std::to_string(day);
  }
  return (leap ? "闰" : "") + month_characters(month) + day_characters(day);
}

} // namespace tessaly::support

extern "C" {

size_t tessaly_chinese_year_name(int32_t year, int ascii, char *out, size_t size) {
  return tessaly::support::copy_text(tessaly::support::chinese_year_name(year, ascii != 0), out,
                                     size);
}

size_t tessaly_chinese_zodiac(int32_t year, int ascii, char *out, size_t size) {
  return tessaly::support::copy_text(tessaly::support::chinese_zodiac(year, ascii != 0), out, size);
}

size_t tessaly_chinese_day_name(int32_t month, int leap, int32_t day, int ascii, char *out,
                                size_t size) {
  return tessaly::support::copy_text(
      tessaly::support::chinese_day_name(month, leap != 0, day, ascii != 0), out, size);
}

} // extern "C"
