// Chinese, Korean and Vietnamese year tables computed from new moons and
// solar terms, in the library's byte format (see set_chinese_calendar_data).
#ifndef TESSALY_LUNISOLAR_LUNISOLAR_HPP
#define TESSALY_LUNISOLAR_LUNISOLAR_HPP

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lunisolar {

// The calendar authority, which sets the time zone whose civil days the
// months begin on.
enum class calendar { china, korea, vietnam };
std::optional<calendar> calendar_named(std::string_view name);
std::string_view calendar_name(calendar c);

// The offset from UT, in seconds, of the civil time the authority reckoned
// in at a moment (Julian date, UT).
double utc_offset_seconds(calendar c, double jd_ut);

// Chinese years (Gregorian year + 2637) the generator computes: Gregorian
// 1000 to 3000, where the Earth and Moon models and Delta T are meant to
// hold. The byte format itself reaches further (see the README).
inline constexpr std::int32_t first_computable_year = 3637;
inline constexpr std::int32_t last_computable_year = 5637;

// A request the generator refuses, or a year the byte format cannot hold.
class range_error : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A new moon or principal term that falls within a few minutes of a civil
// midnight: the day it lands on depends on the last minutes of the model.
struct close_call {
  enum kind { new_moon, principal_term } event;
  int longitude = 0;          // of a principal term, degrees
  double jd_ut = 0;           // the moment
  std::int32_t day = 0;       // the civil day number it lands on
  double margin_seconds = 0;  // from the nearest civil midnight: positive when after it
  std::int32_t year = 0;      // the Chinese year whose layout it falls in
  bool changes_table = false; // the other side of midnight would change the table
};

struct computed_table {
  std::vector<unsigned char> bytes;
  std::vector<close_call> close_calls;
};

// One Chinese year as computed: new year day number, month lengths in order
// and the 1-based position of the leap month (0 without one).
struct year_months {
  std::int32_t year = 0;
  std::int32_t new_year = 0;
  std::int32_t leap_slot = 0;
  std::vector<int> month_lengths;
};

// Lays out Chinese years `first` to `last`; events within `close_seconds`
// of a midnight are listed. Throws range_error for a request outside
// first_computable_year..last_computable_year or first > last.
std::vector<year_months> compute_years(calendar c, std::int32_t first, std::int32_t last,
                                       std::vector<close_call> *close_calls = nullptr,
                                       double close_seconds = 600);

// The same for months that begin on the civil days of any clock: `utc_offset`
// gives its offset from UT in seconds at a moment (Julian date, UT).
std::vector<year_months> compute_years(const std::function<double(double)> &utc_offset,
                                       std::int32_t first, std::int32_t last,
                                       std::vector<close_call> *close_calls = nullptr,
                                       double close_seconds = 600);

// A month that a historical almanac began on another day, or numbered
// otherwise, than the computation: its Chinese year, number and leap flag
// as the almanac has them, its first day there and in the computation (0
// when the computation has no month of that name), and the source.
struct recorded_month {
  std::int32_t year = 0;
  int number = 0;
  bool leap = false;
  std::int32_t first_day = 0;
  std::int32_t computed_first_day = 0;
  std::string source;
};

// The recorded months of a calendar's table (tools/lunisolar/corrections):
// China and Korea 1645 to 1911; none for Vietnam.
const std::vector<recorded_month> &recorded_months(calendar c);

// Consecutive years with their months moved to where the record puts them:
// a recorded month takes the place of the computed month of its name and of
// the one that began on its day, and a recorded leap month replaces the
// computed leap month of its year. Throws std::logic_error when the result
// is not a sequence of years of 12 or 13 months of 29 or 30 days.
std::vector<year_months> apply_records(const std::vector<year_months> &years,
                                       const std::vector<recorded_month> &records);

// Whether a table follows the historical almanacs where they are recorded,
// or the computation throughout.
enum class history { recorded, computed };

// The same years encoded as a table; throws range_error when a year does not
// fit the byte format.
computed_table compute_table(calendar c, std::int32_t first, std::int32_t last,
                             double close_seconds = 600, history h = history::recorded);

// The byte format of one year: long months in bits 0-12 and
// 14 * (new-year offset) + (month the leap month follows) in bits 13-23,
// the offset counted from 365 y + y / 4 + 757862 (truncating).
std::uint32_t encode_year(const year_months &year);

} // namespace lunisolar

#endif
