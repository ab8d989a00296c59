// The two kinds of read of the input data file: the 80-character text read
// and the free-format (list-directed) read, with the position in the file and
// the first failure kept for the runtime-file message.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "io/channels.h"
#include "model/table.h"

namespace korva {

// The input data file being read, and the first failure met in it. After a
// failure every later read does nothing and returns false.
struct InputSource {
  int iu = IUINP;       // channel of the input data file
  int section = 0;      // section being read (0 the titles), for messages
  int status = 0;       // first failure: a status code, 0 while all is well
  std::string message;  // its runtime-file line
  std::string line;     // the record being taken apart
  std::size_t pos = 0;  // next character of line
  std::string held;     // text of a repeated value (r*v) or of a quoted string
};

// What a read was to take, for a message: a printf pattern with up to three
// integer arguments (row, column, ...) that is expanded only on failure.
struct Expect {
  const char* what;
  int a = 0, b = 0, c = 0;
};

// One field of a free-format read.
struct Field {
  enum Kind { Int, Real, Word } kind;
  void* p;
};
inline Field fInt(int& v) { return {Field::Int, &v}; }
inline Field fReal(double& v) { return {Field::Real, &v}; }
inline Field fWord(Text<80>& v) { return {Field::Word, &v}; }

// A list of at most kMaxFields fields, for rows built in a loop.
struct FieldList {
  static constexpr int kMaxFields = 32;
  Field f[kMaxFields];
  int n = 0;
  void add(Field x) {
    if (n < kMaxFields) f[n++] = x;
  }
};

// Text read: the next line, cut or blank-padded to 80 characters.
bool readText(InputSource& in, Text<80>& t, const Expect& e);

// Free-format read of n fields: begins at the next line, takes as many lines
// as the fields need, ignores the rest of the last line. Values are separated
// by blanks or commas; r*v repeats v, r* gives r null values, an empty value
// between commas (a null) leaves its field as it was, a slash ends the read
// leaving the remaining fields as they were. Integer fields take integer
// numerals only; real fields take integer, fixed-point and exponent numerals
// (E or D exponents); word fields take one word or a quoted string. A read of
// no fields still takes one line.
bool readList(InputSource& in, const Field* f, int n, const Expect& e);
inline bool readList(InputSource& in, const FieldList& l, const Expect& e) {
  return readList(in, l.f, l.n, e);
}
inline bool readList(InputSource& in, std::initializer_list<Field> l, const Expect& e) {
  return readList(in, l.begin(), static_cast<int>(l.size()), e);
}

// Records a failure (the first one only): status code and the message line,
// which names the section, the line number and what went wrong. Returns false.
bool inputFailure(InputSource& in, int code, int lineNo, std::string_view text);

// Expands an Expect into its text.
std::string expectText(const Expect& e);

// Name of a section of the input data file, by its number (0 the titles).
std::string_view sectionName(int section);

}  // namespace korva
