// The shipped Hindu tables in the C++ source forms that the libraries build
// in: the library's (the lunisolar months and the Tamil years, as the
// shipped files hold them) and the support library's (the festival days).
// Both are written from the shipped files alone, so that what the
// libraries build in is exactly what data/hindu holds.
#ifndef TESSALY_HINDU_SOURCES_HPP
#define TESSALY_HINDU_SOURCES_HPP

#include "tables.hpp"

#include <string>

namespace hindu {

// The lunisolar and Tamil tables as constexpr arrays of their own fields.
std::string library_source(const lunar_table_view &lunar, const tamil_table_view &tamil);

// The festival table (festival_table's text) as the day of its Gregorian
// year, from 0 for 1 January, of each festival of each year.
std::string support_source(const std::string &festival_text);

} // namespace hindu

#endif
