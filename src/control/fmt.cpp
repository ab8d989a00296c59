/*
 * Builds the fixed-width fields of report numbers and text. Every numeric formatter ends in
 * rightJustify, which pads on the left, or returns a field of asterisks when the text is wider
 * than w. Non-finite reals are written as words. fF and fE drop the optional leading zero when the
 * text is too wide, and fG chooses fF or fE by the rounded magnitude.
 */
#include "control/fmt.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace korva {

namespace {

std::string stars(int w) { return std::string(w > 0 ? w : 0, '*'); }

std::string rightJustify(const std::string& s, int w) {
  // A width of zero or below gives an empty string, since stars clamps it.
  if (static_cast<int>(s.size()) > w) return stars(w);
  return std::string(w - s.size(), ' ') + s;
}

}  // namespace

std::string fI(long long v, int w) {
  return rightJustify(std::to_string(v), w);
}

std::string fF(double v, int w, int d) {
  if (!std::isfinite(v)) return rightJustify(std::isnan(v) ? "NaN" : (v < 0 ? "-Infinity" : "Infinity"), w);
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", d, v);
  std::string s(buf);
  if (static_cast<int>(s.size()) > w) {
    // The zero before the point is optional: drop it when the field is tight.
    const bool neg = s[0] == '-';
    const std::size_t z = neg ? 1 : 0;
    // Example: 0.25 in F3.2 prints "0.25", four characters wide; it becomes ".25" and fits.
    if (s.size() > z + 1 && s[z] == '0' && s[z + 1] == '.') s.erase(z, 1);
  }
  return rightJustify(s, w);
}

std::string fE(double v, int w, int d, int p) {
  if (!std::isfinite(v)) return rightJustify(std::isnan(v) ? "NaN" : (v < 0 ? "-Infinity" : "Infinity"), w);
  // Digits shown: with p = 0, 0.ddd (d digits); with p = 1, d.ddd (d + 1 digits).
  const int ndig = p > 0 ? d + 1 : d;
  int e10 = 0;
  std::string digits;
  if (v == 0.0) {
    digits.assign(ndig, '0');
  } else {
    char buf[512];
    // A precision of ndig - 1 yields exactly ndig digits of |v|; the sign is added to the mantissa
    // separately.
    std::snprintf(buf, sizeof buf, "%.*e", ndig - 1, std::fabs(v));
    // buf: m.mmmmme+xx
    std::string m(buf);
    const std::size_t epos = m.find('e');
    e10 = std::atoi(m.c_str() + epos + 1);
    for (std::size_t i = 0; i < epos; ++i)
      if (m[i] != '.') digits.push_back(m[i]);
  }
  // Exponent of the printed form: value = 0.digits x 10^(e10+1) for p = 0.
  const int ex = (v == 0.0) ? 0 : (p > 0 ? e10 - (p - 1) : e10 + 1);
  std::string mant;
  if (v < 0) mant.push_back('-');
  if (p > 0) {
    mant += digits.substr(0, p);
    mant.push_back('.');
    mant += digits.substr(p);
  } else {
    mant += "0.";
    mant += digits;
  }
  char eb[16];
  const int ae = std::abs(ex);
  // Exponents of three digits drop the E and keep the sign; past 999 the field is all asterisks.
  if (ae <= 99)
    std::snprintf(eb, sizeof eb, "E%c%02d", ex < 0 ? '-' : '+', ae);
  else if (ae <= 999)
    std::snprintf(eb, sizeof eb, "%c%03d", ex < 0 ? '-' : '+', ae);
  else
    return stars(w);
  std::string s = mant + eb;
  if (static_cast<int>(s.size()) > w && p == 0) {
    const std::size_t z = v < 0 ? 1 : 0;
    if (s[z] == '0') s.erase(z, 1);
  }
  return rightJustify(s, w);
}

std::string fG(double v, int w, int d) {
  // Fixed form when 0.1 <= |v| < 10**d after rounding to d significant digits,
  // followed by four blanks; exponent form otherwise.
  const double a = std::fabs(v);
  if (v == 0.0) return fF(0.0, w - 4, d - 1) + "    ";
  // Each k is a decade of |v| with its bounds lowered by half a unit in the d-th significant
  // digit, so a value that rounds up into the next decade takes that decade's decimals. Example:
  // 12.3 with d = 4 falls in k = 2, [9.9995, 99.995), and prints with 2 decimals.
  for (int k = 0; k <= d; ++k) {
    const double lo = std::pow(10.0, k - 1) - 0.5 * std::pow(10.0, k - 1 - d);
    const double hi = std::pow(10.0, k) - 0.5 * std::pow(10.0, k - d);
    if (a >= lo && a < hi) return fF(v, w - 4, d - k) + "    ";
  }
  return fE(v, w, d);
}

std::string fA(std::string_view s, int w) {
  // A text as wide as the field or wider keeps its first w characters.
  if (static_cast<int>(s.size()) >= w) return std::string(s.substr(0, w));
  return std::string(w - s.size(), ' ') + std::string(s);
}

std::string fX(int n) { return std::string(n > 0 ? n : 0, ' '); }

std::string ldText(std::string_view s) { return " " + std::string(s); }

std::string ldInt(long long v) { return fI(v, 12); }

std::string ldReal(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%25.16E", v);
  return buf;
}

}  // namespace korva
