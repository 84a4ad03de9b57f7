// The table of thirteen month names that the host can read and replace.
#include "tessaly.h"

extern "C" {

const char *month_names[13] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",  "Jul",
                               "Aug", "Sep", "Oct", "Nov", "Dec", nullptr};

const char *set_month_name(int month, const char *name) {
  if (!(month >= 1 && month <= 13)) {
    return nullptr;
  }
  if (name == nullptr) {
    return month_names[month - 1];
  }
  month_names[month - 1] = name;
  return name;
}

} // extern "C"
