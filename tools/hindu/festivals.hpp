// The festivals of the Hindu calendars, each on the civil day its rule
// gives at New Delhi (Puthandu at Chennai): the tithi that must prevail at
// the time of day that decides it (sunrise, midday, afternoon, evening or
// midnight), with the tie rules of the Dharmasindhu and Nirnayasindhu for a
// tithi that touches that time on two days or on none, and Bhadra where
// the rule avoids it. The README gives each rule with its source.
#ifndef TESSALY_HINDU_FESTIVALS_HPP
#define TESSALY_HINDU_FESTIVALS_HPP

#include "calendars.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace hindu {

enum class festival {
  makar_sankranti,
  maha_shivaratri,
  holika_dahan,
  holi,
  ugadi, // and Gudi Padwa: one day under both names
  rama_navami,
  puthandu,
  raksha_bandhan,
  janmashtami,
  ganesh_chaturthi,
  navaratri, // the first day of Sharad Navaratri
  dussehra,
  diwali, // Lakshmi Puja
};
inline constexpr festival all_festivals[] = {festival::makar_sankranti, festival::maha_shivaratri,
                                             festival::holika_dahan,    festival::holi,
                                             festival::ugadi,           festival::rama_navami,
                                             festival::puthandu,        festival::raksha_bandhan,
                                             festival::janmashtami,     festival::ganesh_chaturthi,
                                             festival::navaratri,       festival::dussehra,
                                             festival::diwali};

// The column name of a festival in the festival table.
std::string_view festival_key(festival f);

// A festival's day in a Gregorian year, and a close call: the day the rule
// gives when the astronomical moments it reads move by `close_seconds`
// (the tithi's beginning and end, or the sankranti), where that differs.
struct festival_day {
  festival which;
  int gregorian_year = 0;
  std::int32_t day = 0;
  std::string_view rule;              // the branch of the rule that decided it
  std::int32_t close_alternative = 0; // 0 when no such move changes the day
};

// The festivals of Gregorian years `first` to `last`, from calendars laid
// out over them (and their neighbouring years) on the same sky.
std::vector<festival_day> compute_festivals(const sky &sky, const hindu_calendars &calendars,
                                            int first, int last, double close_seconds = 600);

} // namespace hindu

#endif
