// The close cases of the Hindu tables: moments that fall within a few
// minutes of the time that decides a day, so that a small error of the
// models (or of Delta T) could move a date.
#ifndef TESSALY_HINDU_CLOSE_CASES_HPP
#define TESSALY_HINDU_CLOSE_CASES_HPP

#include "calendars.hpp"
#include "festivals.hpp"

#include <string>
#include <vector>

namespace hindu {

struct close_case {
  enum kind {
    month_start,      // a new moon near a sunrise at New Delhi: the month's first day
    month_name,       // a sankranti near a new moon: the months' names, adhika and kshaya
    tithi_at_sunrise, // another tithi's end near a sunrise: the tithi of a day
    tamil_month,      // a sankranti near sunset at Chennai: a Tamil month's first day
    festival_day,     // a festival's rule gives another day with the moments moved
  } what;
  double moment_ut = 0;       // the event
  double margin_seconds = 0;  // from the time it is measured against: positive after it
  std::int32_t day = 0;       // the civil day it decides
  std::int32_t other_day = 0; // for festivals: the day the moved moments give
  std::string detail;
};

std::vector<close_case> find_close_cases(const sky &sky, const hindu_calendars &calendars,
                                         const std::vector<festival_day> &festivals,
                                         double close_seconds = 600);

std::string close_case_table(const std::vector<close_case> &cases);

// A moment as an Indian Standard Time date and time, to the second.
std::string ist_text(double jd_ut);

} // namespace hindu

#endif
