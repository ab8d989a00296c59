#include "io/fieldread.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "io/fmt.h"

namespace korva {

namespace {

// Characters of the field at columns c1 .. c1 + w - 1, blanks removed and
// letters in upper case, at s[0 .. len - 1] with room for one more; the
// record is read as if padded with blanks past its end.
struct FieldText {
  char small[72];
  std::string large;
  char* s = small;
  int len = 0;
  FieldText(std::string_view line, int c1, int w) {
    if (w > 64) {
      large.resize(static_cast<std::size_t>(w) + 8);
      s = large.data();
    }
    for (int c = c1; c < c1 + w; ++c) {
      const std::size_t i = static_cast<std::size_t>(c - 1);
      if (c < 1 || i >= line.size()) continue;
      const char ch = line[i];
      // Letters in upper case by their code (the exponent letters), whatever
      // the locale of the host process.
      if (ch != ' ' && ch != '\t')
        s[len++] = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
    }
  }
  FieldText(const FieldText&) = delete;
  FieldText& operator=(const FieldText&) = delete;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), isDigit);
}

// The form the report writers give a scratch field: one number between
// blanks, a minus or nothing, digits with at most one point, then nothing or
// E, a sign and one to three digits. Such a field is converted as it
// stands: the general reading below would rebuild this very text. False
// for any other field (it then takes the general reading).
bool plainRealField(std::string_view line, int c1, int w, double& v) {
  // A field starting past the record's end is blank: the general reading.
  if (c1 < 1 || w < 1 || static_cast<std::size_t>(c1 - 1) >= line.size()) return false;
  std::size_t b = static_cast<std::size_t>(c1 - 1);
  std::size_t e = std::min(line.size(), b + static_cast<std::size_t>(w));
  while (b < e && line[b] == ' ') ++b;
  while (e > b && line[e - 1] == ' ') --e;
  const char* s = line.data() + b;
  const std::size_t n = e - b;
  std::size_t i = n > 0 && s[0] == '-' ? 1 : 0;
  int digits = 0;
  bool point = false;
  for (; i < n; ++i) {
    if (isDigit(s[i]))
      ++digits;
    else if (s[i] == '.' && !point)
      point = true;
    else
      break;
  }
  if (digits == 0) return false;
  int exponent = 0;
  if (i < n) {
    if (s[i] != 'E' || n - i < 3 || n - i > 5 || (s[i + 1] != '+' && s[i + 1] != '-')) return false;
    for (std::size_t k = i + 2; k < n; ++k) {
      if (!isDigit(s[k])) return false;
      exponent = 10 * exponent + (s[k] - '0');
    }
    if (s[i + 1] == '-') exponent = -exponent;
  }
  // At most 15 digits make an integer m below 2^53, exact as a double; with
  // a power of ten that is exact too (10^0 .. 10^22), one multiplication or
  // division rounds m x 10^e correctly, as the conversion below would.
  if (digits <= 15) {
    std::uint64_t m = 0;
    int scale = exponent;
    bool after = false;
    const std::size_t stop = i;
    for (std::size_t k = s[0] == '-' ? 1 : 0; k < stop; ++k) {
      if (s[k] == '.') {
        after = true;
        continue;
      }
      m = 10 * m + static_cast<std::uint64_t>(s[k] - '0');
      if (after) --scale;
    }
    if (scale >= -22 && scale <= 22) {
      const double x = static_cast<double>(m);
      const double y = scale >= 0 ? x * kExactTen[scale] : x / kExactTen[-scale];
      v = s[0] == '-' ? -y : y;
      return true;
    }
  }
  const std::from_chars_result r = std::from_chars(s, s + n, v);
  return r.ec == std::errc() && r.ptr == s + n;
}

}  // namespace

bool readRealField(std::string_view line, int c1, int w, double& v) {
  if (plainRealField(line, c1, w, v)) return true;
  FieldText f(line, c1, w);
  char* s = f.s;
  const int len = f.len;
  if (len == 0) {
    v = 0.0;
    return true;
  }
  int i = 0;
  bool neg = false;
  if (s[0] == '+' || s[0] == '-') {
    neg = s[0] == '-';
    i = 1;
  }
  const std::string_view body(s + i, static_cast<std::size_t>(len - i));
  if (body == "NAN") {
    v = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  if (body == "INF" || body == "INFINITY") {
    v = neg ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  // The number rebuilt as sign, mantissa and E exponent in num (at most the
  // field's characters and one more).
  std::string numLarge;
  char numSmall[80];
  char* num = numSmall;
  if (w > 64) {
    numLarge.resize(static_cast<std::size_t>(w) + 8);
    num = numLarge.data();
  }
  int k = 0;
  if (neg) num[k++] = '-';
  // Mantissa: digits with at most one decimal point, at least one digit.
  int digits = 0;
  bool point = false;
  for (; i < len; ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    num[k++] = c;
  }
  if (digits == 0) return false;
  // Exponent: a letter E, D or Q with an optional sign, or a sign alone (the
  // form of three-digit exponents).
  if (i < len) {
    int j = i;
    if (s[j] == 'E' || s[j] == 'D' || s[j] == 'Q') ++j;
    num[k++] = 'E';
    if (j < len && (s[j] == '+' || s[j] == '-')) num[k++] = s[j++];
    const std::string_view exp(s + j, static_cast<std::size_t>(len - j));
    if (j == i || !allDigits(exp)) return false;
    if (exp.size() > 6) return false;
    for (char c : exp) num[k++] = c;
  }
  // Correctly rounded, as strtod; strtod again for what overflows or
  // underflows, to keep its infinities and denormals.
  const std::from_chars_result r = std::from_chars(num, num + k, v);
  if (r.ec != std::errc() || r.ptr != num + k) {
    num[k] = '\0';
    v = std::strtod(num, nullptr);
  }
  return true;
}

bool readIntField(std::string_view line, int c1, int w, int& v) {
  FieldText f(line, c1, w);
  char* s = f.s;
  const int len = f.len;
  if (len == 0) {
    v = 0;
    return true;
  }
  const int i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
  if (!allDigits(std::string_view(s + i, static_cast<std::size_t>(len - i))) || len - i > 9)
    return false;
  s[len] = '\0';
  v = std::atoi(s);
  return true;
}

}  // namespace korva
