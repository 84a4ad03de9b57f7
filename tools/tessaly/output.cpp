/*
 * Formats integers, dates, CSV fields and JSON strings into a text buffer that is written to a C
 * stream, and turns a failed write into the program's exit status. The put methods append to text_
 * and then let maybe_flush() decide whether to write; flush() hands the text to the stream and
 * records the first failure in good_ and error_. finish_output() has to come after the last put,
 * because only its flush shows whether the remaining text was written. The free functions at the
 * end build the same kinds of text as strings, sharing the year and UTF-8 helpers with the buffer.
 */
#include "output.hpp"

#include "errors.hpp"

#if defined(TESSALY_CLI_WITH_UTF8PROC)
#include <utf8proc.h>
#endif

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace cli {

void output_buffer::put_int(std::int64_t value) {
  // The longest 64-bit value takes 20 characters with its sign. to_chars writes no terminating
  // null, so the append goes by the end pointer.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  text_.append(digits, result.ptr);
  maybe_flush();
}

void output_buffer::put_padded(std::string_view s, std::size_t width) {
  text_.append(s);
  // Padding counts columns, not bytes: two CJK ideographs are six bytes but four columns, so a
  // width of 6 adds two spaces. Text wider than the column is kept whole.
  const std::size_t shown = display_width(s);
  if (shown < width) {
    text_.append(width - shown, ' ');
  }
  maybe_flush();
}

namespace {

// Writes `year` as ISO 8601 does: at least four digits, a sign outside 0 to
// 9999. Returns the end.
char *put_iso_year(char *p, std::int64_t year) {
  const std::int64_t y = year;
  if (y < 0 || y > 9999) {
    *p++ = y < 0 ? '-' : '+';
  }
  const std::int64_t magnitude = y < 0 ? -y : y;
  // One zero for each missing leading digit: 44 is below 1000 and 100 but not 10, giving "0044".
  // Stopping at scale 1 leaves the last digit to to_chars, so year 0 becomes "0000" and not
  // "00000".
  for (std::int64_t scale = 1000; scale > 1 && magnitude < scale; scale /= 10) {
    *p++ = '0';
  }
  return std::to_chars(p, p + 12, magnitude).ptr;
}

} // namespace

void output_buffer::put_date(std::int64_t year, std::int32_t month, std::int32_t day, bool leap) {
  char digits[48];
  char *p = put_iso_year(digits, year);
  *p++ = '-';
  if (leap) {
    *p++ = 'L';
  }
  // Captures p by reference, so each call moves the shared write position on. Only 0 to 9 get a
  // leading zero; other values are written as they are.
  auto put_two_digits = [&p](std::int32_t part) {
    if (part >= 0 && part < 10) {
      *p++ = '0';
    }
    p = std::to_chars(p, p + 12, part).ptr;
  };
  put_two_digits(month);
  *p++ = '-';
  put_two_digits(day);
  text_.append(digits, p);
  maybe_flush();
}

void output_buffer::put_csv_field(std::string_view s) {
  // Only a comma, quote or line break forces quoting. Inside quotes each quote is doubled, so a"b
  // becomes "a""b".
  if (s.find_first_of(",\"\r\n") == std::string_view::npos) {
    put(s);
    return;
  }
  text_.push_back('"');
  for (const char c : s) {
    if (c == '"') {
      text_.push_back('"');
    }
    text_.push_back(c);
  }
  text_.push_back('"');
  maybe_flush();
}

namespace {

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0.
std::size_t utf8_sequence_length(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (lead < 0x80) {
    // Leads 0xc0 and 0xc1 could only start overlong two-byte forms and fall through to 0, which is
    // why the overlong test below covers just lengths 3 and 4.
    return 1;
  } else if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1fu;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0fu;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (s.size() < length) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xc0) != 0x80) {
      return 0;
    }
    // Each continuation byte adds six bits: e4 bd a0 starts as 4, becomes 0x13d, then 0x4f60.
    code = code << 6 | (c & 0x3fu);
  }
  // Overlong forms, surrogates and code points beyond Unicode.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  if (overlong || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) {
    return 0;
  }
  return length;
}

} // namespace

void output_buffer::put_json_string(std::string_view s) {
  static constexpr char hex[] = "0123456789abcdef";
  text_.push_back('"');
  while (!s.empty()) {
    const auto c = static_cast<unsigned char>(s[0]);
    const std::size_t length = utf8_sequence_length(s);
    if (length == 0) {
      text_.append("\\ufffd"); // not UTF-8: JSON text must be
      // Skips a single byte so that decoding can resume at the next one. A sequence cut short
      // after two of its three bytes therefore yields two replacement characters.
      s.remove_prefix(1);
      continue;
    }
    if (c == '"' || c == '\\') {
      text_.push_back('\\');
      text_.push_back(static_cast<char>(c));
    } else if (c < 0x20 || c == 0x7f) {
      text_.append("\\u00");
      text_.push_back(hex[c >> 4]);
      text_.push_back(hex[c & 15]);
    } else {
      text_.append(s.substr(0, length));
    }
    s.remove_prefix(length);
  }
  text_.push_back('"');
  maybe_flush();
}

void output_buffer::flush() {
  // Without a stream the text simply stays in the buffer.
  if (file_ == nullptr) {
    return;
  }
  // Cleared so that a value found below comes from this write and not from an earlier call; EIO
  // stands in when the library sets none.
  errno = 0;
  if (!text_.empty() && good_) {
    good_ = std::fwrite(text_.data(), 1, text_.size(), file_) == text_.size();
  }
  // Emptied even after a failure, so the buffer does not keep growing. Once good_ is false, later
  // text is dropped without another write attempt.
  text_.clear();
  if (good_ && std::fflush(file_) != 0) {
    good_ = false;
  }
  // Keeps the first error; later flushes do not replace it.
  if (!good_ && error_ == 0) {
    error_ = errno != 0 ? errno : EIO;
  }
}

namespace {

int report_write_failure(int error, int status) {
  // A reader that stopped reading (head -1) is not an error worth a message;
  // the status still says that not everything was written.
  if (error != EPIPE) {
    std::fprintf(stderr, "tessaly: cannot write the output: %s\n", std::strerror(error));
  }
  // A failure status that is already set wins over the write failure.
  return status == exit_ok ? exit_some_failed : status;
}

} // namespace

int finish_output(output_buffer &out, int status) {
  out.flush();
  return out.good() ? status : report_write_failure(out.error(), status);
}

int finish_stdout(int status) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    return report_write_failure(errno != 0 ? errno : EIO, status);
  }
  return status;
}

std::size_t display_width(std::string_view s) {
  // Dates and numbers, most of what is padded, are ASCII: a column each.
  if (std::all_of(s.begin(), s.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return s.size();
  }
  std::size_t width = 0;
#if defined(TESSALY_CLI_WITH_UTF8PROC)
  // utf8proc knows every character's width: 2 for the wide and fullwidth
  // ones of East Asian scripts, 0 for combining marks.
  while (!s.empty()) {
    utf8proc_int32_t code = 0;
    const utf8proc_ssize_t length =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t *>(s.data()),
                         static_cast<utf8proc_ssize_t>(s.size()), &code);
    if (length <= 0) {
      ++width; // a byte that is not UTF-8 shows as one replacement character
      s.remove_prefix(1);
      continue;
    }
    // Clamped at zero so that a negative width can't wrap around in the unsigned sum.
    width += static_cast<std::size_t>(std::max(0, utf8proc_charwidth(code)));
    s.remove_prefix(static_cast<std::size_t>(length));
  }
#else
  // Without utf8proc (the Windows build): the blocks of wide characters
  // that the command prints, CJK ideographs and their punctuation, and the
  // fullwidth forms; every other character one column.
  while (!s.empty()) {
    // An invalid byte counts as length 1, which keeps the loop advancing. Its code is then the raw
    // byte value, below every wide range, so it takes one column.
    const std::size_t length = std::max<std::size_t>(1, utf8_sequence_length(s));
    std::uint32_t code = static_cast<unsigned char>(s[0]);
    if (length > 1) {
      // Strips the length marker from the lead byte: the mask is 0x1f for two bytes, 0x0f for
      // three and 0x07 for four.
      code &= 0xffu >> (length + 1);
      for (std::size_t i = 1; i < length; ++i) {
        code = code << 6 | (static_cast<unsigned char>(s[i]) & 0x3fu);
      }
    }
    const bool wide = (code >= 0x1100 && code <= 0x115f) || (code >= 0x2e80 && code <= 0xa4cf) ||
                      (code >= 0xac00 && code <= 0xd7a3) || (code >= 0xf900 && code <= 0xfaff) ||
                      (code >= 0xfe30 && code <= 0xfe4f) || (code >= 0xff00 && code <= 0xff60) ||
                      (code >= 0xffe0 && code <= 0xffe6) || (code >= 0x20000 && code <= 0x3fffd);
    width += wide ? 2 : 1;
    s.remove_prefix(length);
  }
#endif
  return width;
}

// The year is not padded here, unlike in iso_date_text: year 44 gives "44-03-15" rather than
// "0044-03-15".
std::string date_text(std::int32_t year, std::int32_t month, std::int32_t day) {
  std::string text = std::to_string(year);
  for (const std::int32_t part : {month, day}) {
    text += '-';
    if (part >= 0 && part < 10) {
      text += '0';
    }
    text += std::to_string(part);
  }
  return text;
}

std::string iso_date_text(std::int32_t year, std::int32_t month, std::int32_t day) {
  char digits[16];
  char *p = put_iso_year(digits, year);
  std::string text(digits, p);
  for (const std::int32_t part : {month, day}) {
    text += '-';
    if (part >= 0 && part < 10) {
      text += '0';
    }
    text += std::to_string(part);
  }
  return text;
}

std::string date_text(std::int64_t year, std::int32_t month, std::int32_t day, bool iso,
                      bool leap) {
  char digits[48];
  char *p = iso ? put_iso_year(digits, year) : std::to_chars(digits, digits + 24, year).ptr;
  std::string text(digits, p);
  // The leap mark goes directly before the month, as in put_date: "2023-L02-09".
  text += leap ? "-L" : "-";
  text += month >= 0 && month < 10 ? "0" : "";
  text += std::to_string(month);
  text += day >= 0 && day < 10 ? "-0" : "-";
  text += std::to_string(day);
  return text;
}

// The week is padded to two digits but the weekday is not: "2024-W05-1".
std::string week_date_text(std::int64_t year, std::int32_t week, std::int32_t weekday, bool iso) {
  char digits[48];
  char *p = iso ? put_iso_year(digits, year) : std::to_chars(digits, digits + 24, year).ptr;
  std::string text(digits, p);
  text += week >= 0 && week < 10 ? "-W0" : "-W";
  text += std::to_string(week);
  text += '-';
  text += std::to_string(weekday);
  return text;
}

void append_shown_token(std::string &text, std::string_view token) {
  static constexpr char hex[] = "0123456789abcdef";
  constexpr std::size_t longest = 64;
  // The limit applies to input bytes before escaping, so the shown text can be up to four times as
  // long. A cut inside a multi-byte character does no harm to the output, since every non-ASCII
  // byte is written as its own \x escape.
  const std::string_view shown = token.substr(0, std::min(token.size(), longest));
  text += '"';
  // Most tokens need no escape: one append.
  if (std::all_of(shown.begin(), shown.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x7f && c != '"' && c != '\\';
      })) {
    text += shown;
  } else {
    for (const char character : shown) {
      const auto c = static_cast<unsigned char>(character);
      if (c == '"' || c == '\\') {
        text += '\\';
        text += character;
      } else if (c < 0x20 || c >= 0x7f) {
        text += "\\x";
        text += hex[c >> 4];
        text += hex[c & 15];
      } else {
        text += character;
      }
    }
  }
  // The dots go outside the closing quote, which tells a shortened token from one that itself ends
  // in dots.
  text += token.size() > longest ? "\"..." : "\"";
}

std::string shown_token(std::string_view token) {
  std::string text;
  append_shown_token(text, token);
  return text;
}

} // namespace cli
