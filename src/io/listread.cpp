#include "io/listread.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

#include "io/files.h"
#include "io/status.h"

namespace korva {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The offending text as it stands in the file, cut short and with control
// characters shown as '?', so that a binary file still gives a readable line.
std::string shown(std::string_view tok) {
  std::string s;
  const std::size_t n = tok.size() < 24 ? tok.size() : 24;
  for (std::size_t k = 0; k < n; ++k) {
    const unsigned char c = static_cast<unsigned char>(tok[k]);
    s.push_back(c >= 32 && c < 127 ? static_cast<char>(c) : '?');
  }
  if (tok.size() > n) s += "...";
  return s;
}

// Integer numeral: optional sign and digits, within 32 bits.
bool parseInt(std::string_view t, int& v) {
  std::size_t k = 0;
  bool neg = false;
  if (k < t.size() && (t[k] == '+' || t[k] == '-')) neg = t[k++] == '-';
  if (k == t.size()) return false;
  long long x = 0;
  for (; k < t.size(); ++k) {
    if (!isDigit(t[k])) return false;
    x = x * 10 + (t[k] - '0');
    if (x > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (neg) x = -x;
  if (x > INT_MAX || x < INT_MIN) return false;
  v = static_cast<int>(x);
  return true;
}

enum class RealResult { Ok, Bad, Range };

// Real numeral: [sign] digits [. digits] [exponent], at least one digit in
// the mantissa; the exponent is E, D or Q (either case) with an optional
// sign, or a bare sign ("1.5+3"). Converted with correct rounding; an
// exponent beyond the range of a double is refused, one below it gives 0.
RealResult parseReal(std::string_view t, double& v) {
  char buf[64];
  std::size_t k = 0, m = 0;
  bool neg = false;
  if (k < t.size() && (t[k] == '+' || t[k] == '-')) neg = t[k++] == '-';
  int digits = 0;
  bool point = false;
  std::string_view mant;
  const std::size_t ms = k;
  for (; k < t.size(); ++k) {
    if (isDigit(t[k])) {
      ++digits;
    } else if (t[k] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return RealResult::Bad;
  mant = t.substr(ms, k - ms);
  std::string_view expo;
  bool expNeg = false;
  if (k < t.size()) {
    char c = t[k];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q')
      ++k;
    else if (c != '+' && c != '-')
      return RealResult::Bad;
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) expNeg = t[k++] == '-';
    const std::size_t es = k;
    while (k < t.size() && isDigit(t[k])) ++k;
    if (k == es || k != t.size()) return RealResult::Bad;
    expo = t.substr(es, k - es);
  }
  // Long mantissas are kept whole: from_chars rounds correctly on any length.
  std::string big;
  char* out = buf;
  const std::size_t need = mant.size() + expo.size() + 4;
  if (need > sizeof buf) {
    big.resize(need);
    out = big.data();
  }
  for (char c : mant) out[m++] = c;
  if (!expo.empty()) {
    // Leading zeros of the exponent carry nothing; an exponent that does
    // not fit stays long and from_chars reports it out of range.
    out[m++] = 'e';
    if (expNeg) out[m++] = '-';
    for (char c : expo) out[m++] = c;
  }
  double x = 0.0;
  auto r = std::from_chars(out, out + m, x, std::chars_format::general);
  if (r.ptr != out + m) return RealResult::Bad;
  if (r.ec == std::errc::result_out_of_range) {
    if (!expNeg) return RealResult::Range;
    x = 0.0;  // underflow below the smallest double
  } else if (r.ec != std::errc()) {
    return RealResult::Bad;
  }
  v = neg ? -x : x;
  return RealResult::Ok;
}

// A word of the line just taken (in.line) between blanks that holds one
// comma, between two digits ("18,0", "2,5E8"): kept with its line. Words
// of values that commas separate throughout ("0,0,0,1") are not.
void noteDecimalComma(ListSource& in) {
  const std::string& l = in.line;
  if (l.find(',') == std::string::npos) return;
  for (std::size_t a = 0; a < l.size();) {
    while (a < l.size() && isBlank(l[a])) ++a;
    std::size_t b = a;
    while (b < l.size() && !isBlank(l[b])) ++b;
    const std::string_view w = std::string_view(l).substr(a, b - a);
    const std::size_t c = w.find(',');
    if (c != std::string_view::npos && c > 0 && c + 1 < w.size() && w.find(',', c + 1) == w.npos &&
        isDigit(w[c - 1]) && isDigit(w[c + 1])) {
      in.commaLine = linesRead(in.iu);
      in.commaText = shown(w);
      return;
    }
    a = b;
  }
}

// The next line of the file into in.line; a failure when the file ends or
// the line is longer than the source takes.
bool takeLine(ListSource& in, const Expect& e) {
  in.pos = 0;
  const std::size_t most = in.lineLimit > 0 ? in.lineLimit : static_cast<std::size_t>(-1);
  if (!readLine(in.iu, in.line, most)) {
    in.line.clear();
    return listFailure(in, ST_INEOF, linesRead(in.iu) + 1,
                       "END OF FILE, EXPECTED " + expectText(e));
  }
  if (in.line.size() <= most) return true;
  in.line.clear();
  return listFailure(
      in, ST_INVALUE, linesRead(in.iu),
      "LINE LONGER THAN " + std::to_string(most) + " CHARACTERS, EXPECTED " + expectText(e));
}

enum class Item { Value, Null, End, Fail };

// State of one free-format read.
struct ListState {
  ListSource& in;
  const Expect& e;
  int field = 0;      // number of the field being taken (1-based), for messages
  bool comma = true;  // a comma now would close an empty value (a null)
  int repeat = 0;     // further copies of the last repeated item
  bool repeatNull = false;
  bool repeatQuoted = false;  // the repeated value was a quoted string
  std::string_view tok;
  bool quoted = false;

  ListState(ListSource& src, const Expect& ex) : in(src), e(ex) {}

  bool nextLine() {
    if (!takeLine(in, e)) return false;
    noteDecimalComma(in);
    return true;
  }

  bool badValue(std::string_view what) {
    char num[16];
    std::snprintf(num, sizeof num, "%d", field);
    return listFailure(in, ST_INVALUE, linesRead(in.iu),
                       std::string(what) + " EXPECTED AS VALUE " + num + " OF " + expectText(e) +
                           ", FOUND \"" + shown(tok) + "\"");
  }

  // A string in apostrophes or quotation marks; a doubled delimiter stands
  // for one; the string may go on over the line end.
  bool quotedString() {
    const char q = in.line[in.pos++];
    in.held.clear();
    for (;;) {
      if (in.pos >= in.line.size()) {
        if (!nextLine()) return false;
        continue;
      }
      const char c = in.line[in.pos++];
      if (c == q) {
        if (in.pos < in.line.size() && in.line[in.pos] == q) {
          in.held.push_back(q);
          ++in.pos;
          continue;
        }
        return true;
      }
      in.held.push_back(c);
    }
  }

  Item next() {
    quoted = false;
    if (repeat > 0) {
      --repeat;
      if (repeatNull) return Item::Null;
      tok = in.held;
      quoted = repeatQuoted;
      return Item::Value;
    }
    for (;;) {
      while (in.pos < in.line.size() && isBlank(in.line[in.pos])) ++in.pos;
      if (in.pos >= in.line.size()) {
        if (!nextLine()) return Item::Fail;
        continue;
      }
      const char c = in.line[in.pos];
      if (c == ',') {
        ++in.pos;
        if (comma) return Item::Null;
        comma = true;
        continue;
      }
      if (c == '/') return Item::End;
      comma = false;
      // Repeat count: r*v or r*, r a positive integer written before the
      // asterisk without blanks.
      std::size_t k = in.pos;
      while (k < in.line.size() && isDigit(in.line[k])) ++k;
      if (k > in.pos && k < in.line.size() && in.line[k] == '*') {
        tok = std::string_view(in.line).substr(in.pos, k - in.pos);
        int r = 0;
        if (!parseInt(tok, r) || r < 1) {
          badValue("REPEAT COUNT");
          return Item::Fail;
        }
        in.pos = k + 1;
        repeat = r - 1;
        const char v = in.pos < in.line.size() ? in.line[in.pos] : ' ';
        repeatNull = isBlank(v) || v == ',' || v == '/';
        if (repeatNull) {
          // "r*" followed by a separator: r null values; the separator that
          // follows closes them, not a further null.
          return Item::Null;
        }
      }
      if (in.line[in.pos] == '\'' || in.line[in.pos] == '"') {
        if (!quotedString()) return Item::Fail;
        tok = in.held;
        quoted = true;
        repeatQuoted = true;
        return Item::Value;
      }
      const std::size_t s = in.pos;
      while (in.pos < in.line.size() && !isBlank(in.line[in.pos]) && in.line[in.pos] != ',' &&
             in.line[in.pos] != '/')
        ++in.pos;
      tok = std::string_view(in.line).substr(s, in.pos - s);
      repeatQuoted = false;
      if (repeat > 0) {
        in.held.assign(tok);
        tok = in.held;
      }
      return Item::Value;
    }
  }
};

}  // namespace

bool leadsWithNumber(std::string_view line) {
  std::size_t a = 0;
  while (a < line.size() && isBlank(line[a])) ++a;
  std::size_t b = a;
  while (b < line.size() && !isBlank(line[b]) && line[b] != ',' && line[b] != '/') ++b;
  double v = 0.0;
  return b > a && parseReal(line.substr(a, b - a), v) != RealResult::Bad;
}

std::string expectText(const Expect& e) {
  char buf[200];
  std::snprintf(buf, sizeof buf, e.what, e.a, e.b, e.c);
  return buf;
}

bool listFailure(ListSource& in, int code, int lineNo, std::string_view text) {
  if (in.status != 0) return false;
  in.status = code;
  in.message = in.report ? in.report(in, lineNo, text) : std::string(text);
  return false;
}

bool readText(ListSource& in, Text<80>& t, const Expect& e) {
  if (in.status != 0) return false;
  if (!takeLine(in, e)) return false;
  t.set(in.line);
  in.line.clear();
  in.pos = 0;
  return true;
}

bool readList(ListSource& in, const Field* f, int n, const Expect& e) {
  if (in.status != 0) return false;
  ListState st{in, e};
  in.pos = 0;
  in.given = 0;
  if (!st.nextLine()) return false;
  for (int k = 0; k < n; ++k) {
    st.field = k + 1;
    const Item it = st.next();
    if (it == Item::Fail) return false;
    if (it == Item::End) break;
    if (it == Item::Null) continue;
    switch (f[k].kind) {
      case Field::Int: {
        int v = 0;
        if (st.quoted || !parseInt(st.tok, v)) return st.badValue("INTEGER");
        *static_cast<int*>(f[k].p) = v;
        break;
      }
      case Field::Real: {
        double v = 0.0;
        const RealResult r = st.quoted ? RealResult::Bad : parseReal(st.tok, v);
        if (r == RealResult::Range) return st.badValue("NUMBER WITHIN RANGE");
        if (r != RealResult::Ok) return st.badValue("NUMBER");
        if (in.realLimit > 0.0 && !(std::fabs(v) <= in.realLimit)) {
          char what[48];
          std::snprintf(what, sizeof what, "NUMBER OF MAGNITUDE AT MOST %.1E", in.realLimit);
          return st.badValue(what);
        }
        *static_cast<double*>(f[k].p) = v;
        break;
      }
      case Field::Word:
        static_cast<Text<80>*>(f[k].p)->set(st.tok);
        break;
    }
    if (k < 64) in.given |= std::uint64_t{1} << k;
  }
  // The rest of the last line touched is not read.
  in.line.clear();
  in.pos = 0;
  return true;
}

}  // namespace korva
