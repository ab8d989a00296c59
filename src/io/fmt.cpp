#include "io/fmt.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace korva {

namespace {

std::string stars(int w) { return std::string(w > 0 ? w : 0, '*'); }

std::string rightJustify(const std::string& s, int w) {
  if (static_cast<int>(s.size()) > w) return stars(w);
  return std::string(w - s.size(), ' ') + s;
}

// Infinity and NaN in a numeric field: "Infinity" when the field holds it,
// else "Inf"; a minus sign in front of a negative infinity; asterisks when
// even the short form does not fit.
std::string infNan(double v, int w) {
  if (std::isnan(v)) return w < 3 ? stars(w) : rightJustify("NaN", w);
  const std::string sign = v < 0 ? "-" : "";
  const int ns = static_cast<int>(sign.size());
  if (w >= 8 + ns) return rightJustify(sign + "Infinity", w);
  if (w >= 3 + ns) return rightJustify(sign + "Inf", w);
  return stars(w);
}

// Digits of |v| rounded to n significant digits (the run-time library rounds
// the exact binary value to nearest, ties to even) and the decimal exponent
// of the first digit: |v| ~ d1.d2d3... x 10^e10.
void sigDigits(double v, int n, std::string& digits, int& e10) {
  digits.clear();
  e10 = 0;
  if (n < 1) n = 1;
  if (v == 0.0) {
    digits.assign(static_cast<std::size_t>(n), '0');
    return;
  }
  // The text printf's %.*e gives, without its cost: d.ddde+XX.
  char small[400];
  std::string large;
  char* buf = small;
  std::size_t cap = sizeof small;
  if (n > 350) {
    large.resize(static_cast<std::size_t>(n) + 32);
    buf = large.data();
    cap = large.size();
  }
  const std::to_chars_result r =
      std::to_chars(buf, buf + cap - 1, std::fabs(v), std::chars_format::scientific, n - 1);
  *r.ptr = '\0';
  const char* epos = std::strchr(buf, 'e');
  e10 = std::atoi(epos + 1);
  for (const char* c = buf; c < epos; ++c)
    if (*c != '.') digits.push_back(*c);
}

}  // namespace

std::string fI(long long v, int w, int m) {
  const unsigned long long mag =
      v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  // Iw.0 prints a zero as blanks only; Iw.m pads the digits with zeros to m.
  std::string digits = (m == 0 && v == 0) ? std::string() : std::to_string(mag);
  if (m > 0 && static_cast<int>(digits.size()) < m) digits.insert(0, m - digits.size(), '0');
  return rightJustify(v < 0 ? "-" + digits : digits, w);
}

std::string fF(double v, int w, int d) {
  if (!std::isfinite(v)) return infNan(v, w);
  if (d < 0) d = 0;
  // The text printf's %.*f gives (the exact binary value rounded to nearest,
  // ties to even), without its cost.
  char small[720];
  std::string large;
  char* buf = small;
  std::size_t cap = sizeof small;
  if (d > 350) {
    large.resize(static_cast<std::size_t>(d) + 340);
    buf = large.data();
    cap = large.size();
  }
  const std::to_chars_result r =
      std::to_chars(buf, buf + cap, std::fabs(v), std::chars_format::fixed, d);
  std::string body(buf, r.ptr);
  if (d == 0) body.push_back('.');
  // A value that rounds to zero keeps its minus sign, as the run-time library prints it.
  const std::string sign = std::signbit(v) ? "-" : "";
  // The zero before the point is optional: it goes when the field is tight,
  // but at least one digit must remain.
  if (static_cast<int>(sign.size() + body.size()) > w && body.size() > 2 && body[0] == '0' &&
      body[1] == '.')
    body.erase(0, 1);
  return rightJustify(sign + body, w);
}

std::string fE(double v, int w, int d, int p, int e) {
  if (!std::isfinite(v)) return infNan(v, w);
  if (d < 0) d = 0;
  // Scale factor k = p: k <= 0 gives 0.(|k| zeros)(d + k digits), 0 < k < d + 2
  // gives k digits before the point and d - k + 1 after it.
  if (p <= -d || p >= d + 2) return stars(w);
  const int ndig = p > 0 ? d + 1 : d + p;
  std::string digits;
  int e10 = 0;
  sigDigits(v, ndig, digits, e10);
  const int ex = v == 0.0 ? 0 : e10 + 1 - p;
  std::string mant;
  if (p > 0) {
    mant = digits.substr(0, static_cast<std::size_t>(p)) + "." +
           digits.substr(static_cast<std::size_t>(p));
  } else {
    mant = "0." + std::string(static_cast<std::size_t>(-p), '0') + digits;
  }
  const int ae = std::abs(ex);
  std::string expo;
  if (e > 0) {
    long long lim = 1;
    for (int i = 0; i < e; ++i) lim *= 10;
    if (ae >= lim) return stars(w);
    expo = std::string("E") + (ex < 0 ? '-' : '+') + fI(ae, e, e);
  } else if (ae <= 99) {
    expo = std::string("E") + (ex < 0 ? '-' : '+') + fI(ae, 2, 2);
  } else if (ae <= 999) {
    expo = std::string(1, ex < 0 ? '-' : '+') + fI(ae, 3, 3);
  } else {
    return stars(w);
  }
  const std::string sign = std::signbit(v) ? "-" : "";
  // Only the zero of the 0.ddd form is optional; with a positive scale factor
  // the digit before the point is part of the value.
  if (static_cast<int>(sign.size() + mant.size() + expo.size()) > w && p <= 0 && mant[0] == '0' &&
      mant.size() > 2)
    mant.erase(0, 1);
  return rightJustify(sign + mant + expo, w);
}

std::string fG(double v, int w, int d, int p, int e) {
  if (!std::isfinite(v)) return infNan(v, w);
  // Fixed form, followed by n blanks, when the value rounded to d significant
  // digits lies in [0.1, 10^d); the scale factor then does not apply.
  const int n = e > 0 ? e + 2 : 4;
  auto fixed = [&](int decimals) {
    const std::string f = fF(v, w - n, decimals);
    if (w - n < 1 || f.find('*') != std::string::npos) return stars(w);
    return f + std::string(static_cast<std::size_t>(n), ' ');
  };
  if (d < 1) return fE(v, w, d, p, e);
  if (v == 0.0) return fixed(d - 1);
  std::string digits;
  int e10 = 0;
  sigDigits(v, d, digits, e10);
  if (e10 >= -1 && e10 <= d - 1) return fixed(d - (e10 + 1));
  return fE(v, w, d, p, e);
}

std::string fA(std::string_view s, int w) {
  if (w < 1) return {};
  if (static_cast<int>(s.size()) >= w) return std::string(s.substr(0, static_cast<std::size_t>(w)));
  return std::string(w - s.size(), ' ') + std::string(s);
}

std::string fX(int n) { return std::string(n > 0 ? n : 0, ' '); }

std::string ldText(std::string_view s) {
  std::string r(1, ' ');
  r.append(s);
  return r;
}

std::string ldInt(long long v) { return ldText(fI(v, 11)); }

std::string ldReal(double v) {
  // 17 significant digits either way: G25.17 in the fixed range, else 1PE25.16E3.
  const std::string g = fG(v, 25, 17, 1, 3);
  return ldText(std::isfinite(v) && g.find('E') != std::string::npos ? fE(v, 25, 16, 1, 3) : g);
}

}  // namespace korva
