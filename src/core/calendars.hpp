// The dispatch: every calendar's rule and its shortcuts, by calendar index.
// A calendar is one row here; the number of calendars is the number of rows.
//
// The shortcuts (src/fast/) only make the rule's results faster. A build
// with TESSALY_PLAIN_ONLY leaves them out: every row then has none, and
// every conversion runs the plain algorithm alone.
#ifndef TESSALY_CORE_CALENDARS_HPP
#define TESSALY_CORE_CALENDARS_HPP

#include "core/calendar.hpp"

#include <cstdint>

namespace tessaly {

struct calendar_shortcuts; // fast/shortcuts.hpp

extern const calendar_rule gregorian_calendar;
extern const calendar_shortcuts gregorian_shortcuts;
extern const calendar_rule julian_calendar;
extern const calendar_shortcuts julian_shortcuts;
extern const calendar_rule hebrew_calendar;
extern const calendar_shortcuts hebrew_shortcuts;
extern const calendar_rule islamic_calendar;
extern const calendar_shortcuts islamic_shortcuts;
extern const calendar_rule french_republican_calendar;
extern const calendar_shortcuts french_republican_shortcuts;
extern const calendar_rule persian_calendar;
extern const calendar_shortcuts persian_shortcuts;
extern const calendar_shortcuts julian_gregorian_shortcuts;
extern const calendar_rule chinese_calendar;
extern const calendar_shortcuts chinese_shortcuts;
extern const calendar_rule persian_modern_calendar;
extern const calendar_shortcuts persian_modern_shortcuts;
extern const calendar_rule coptic_calendar;
extern const calendar_shortcuts coptic_shortcuts;
extern const calendar_rule ethiopic_calendar;
extern const calendar_shortcuts ethiopic_shortcuts;
extern const calendar_rule ethiopic_amete_alem_calendar;
extern const calendar_shortcuts ethiopic_amete_alem_shortcuts;
extern const calendar_rule indian_calendar;
extern const calendar_shortcuts indian_shortcuts;
extern const calendar_rule islamic_thursday_calendar;
extern const calendar_shortcuts islamic_thursday_shortcuts;
extern const calendar_rule umm_al_qura_calendar;
extern const calendar_shortcuts umm_al_qura_shortcuts;
extern const calendar_rule thai_solar_calendar;
extern const calendar_shortcuts thai_solar_shortcuts;
extern const calendar_rule minguo_calendar;
extern const calendar_shortcuts minguo_shortcuts;
extern const calendar_rule korean_calendar;
extern const calendar_shortcuts korean_shortcuts;
extern const calendar_rule vietnamese_calendar;
extern const calendar_shortcuts vietnamese_shortcuts;
extern const calendar_rule iso_week_calendar;
extern const calendar_shortcuts iso_week_shortcuts;
extern const calendar_rule bahai_calendar;
extern const calendar_shortcuts bahai_shortcuts;
extern const calendar_rule hindu_lunar_calendar;
extern const calendar_shortcuts hindu_lunar_shortcuts;
extern const calendar_rule vikram_calendar;
extern const calendar_shortcuts vikram_shortcuts;
extern const calendar_rule tamil_calendar;
extern const calendar_shortcuts tamil_shortcuts;

// A calendar's rule (none for the reform-joined calendar, which the
// conversions replace by the Julian or Gregorian one) and its shortcuts
// (none: the plain algorithm decides everything).
struct calendar_entry {
  const calendar_rule *rule;
  const calendar_shortcuts *shortcuts;
};

#if defined(TESSALY_PLAIN_ONLY)
#define TESSALY_SHORTCUTS(name) nullptr
#else
#define TESSALY_SHORTCUTS(name) &name
#endif

inline constexpr calendar_entry calendars[] = {
    {&gregorian_calendar, TESSALY_SHORTCUTS(gregorian_shortcuts)},
    {&julian_calendar, TESSALY_SHORTCUTS(julian_shortcuts)},
    {&hebrew_calendar, TESSALY_SHORTCUTS(hebrew_shortcuts)},
    {&islamic_calendar, TESSALY_SHORTCUTS(islamic_shortcuts)},
    {&french_republican_calendar, TESSALY_SHORTCUTS(french_republican_shortcuts)},
    {&persian_calendar, TESSALY_SHORTCUTS(persian_shortcuts)},
    {nullptr, TESSALY_SHORTCUTS(julian_gregorian_shortcuts)},
    {&chinese_calendar, TESSALY_SHORTCUTS(chinese_shortcuts)},
    {&persian_modern_calendar, TESSALY_SHORTCUTS(persian_modern_shortcuts)},
    {&coptic_calendar, TESSALY_SHORTCUTS(coptic_shortcuts)},
    {&ethiopic_calendar, TESSALY_SHORTCUTS(ethiopic_shortcuts)},
    {&ethiopic_amete_alem_calendar, TESSALY_SHORTCUTS(ethiopic_amete_alem_shortcuts)},
    {&indian_calendar, TESSALY_SHORTCUTS(indian_shortcuts)},
    {&islamic_thursday_calendar, TESSALY_SHORTCUTS(islamic_thursday_shortcuts)},
    {&umm_al_qura_calendar, TESSALY_SHORTCUTS(umm_al_qura_shortcuts)},
    {&thai_solar_calendar, TESSALY_SHORTCUTS(thai_solar_shortcuts)},
    {&minguo_calendar, TESSALY_SHORTCUTS(minguo_shortcuts)},
    {&korean_calendar, TESSALY_SHORTCUTS(korean_shortcuts)},
    {&vietnamese_calendar, TESSALY_SHORTCUTS(vietnamese_shortcuts)},
    {&iso_week_calendar, TESSALY_SHORTCUTS(iso_week_shortcuts)},
    {&bahai_calendar, TESSALY_SHORTCUTS(bahai_shortcuts)},
    {&hindu_lunar_calendar, TESSALY_SHORTCUTS(hindu_lunar_shortcuts)},
    {&vikram_calendar, TESSALY_SHORTCUTS(vikram_shortcuts)},
    {&tamil_calendar, TESSALY_SHORTCUTS(tamil_shortcuts)},
};

#undef TESSALY_SHORTCUTS

// Counted without odr-using the table, so that a program that includes
// this header for the count needs none of the rules or shortcuts it names.
inline constexpr auto calendar_count =
    static_cast<std::uint32_t>(sizeof calendars / sizeof calendars[0]);

static_assert(calendars[julian_gregorian].rule == nullptr);
static_assert(calendars[iso_week].rule == &iso_week_calendar &&
              calendars[bahai].rule == &bahai_calendar);
static_assert(calendars[hindu_lunar].rule == &hindu_lunar_calendar &&
              calendars[vikram].rule == &vikram_calendar &&
              calendars[tamil].rule == &tamil_calendar);

// Whether an index names a calendar: one with a rule, or the reform-joined.
constexpr bool has_calendar(std::uint32_t index) {
  return index < calendar_count && (index == julian_gregorian || calendars[index].rule != nullptr);
}

} // namespace tessaly

#endif
