// Free-format (list-directed) reading of a text file on its channel, and the
// text read of one line: the reads of the input data file and of the plate
// input deck. The position in the file and the first failure are kept in the
// source; after a failure every later read does nothing and returns false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "model/table.h"

namespace korva {

// Largest magnitude of a real value of the input data file and of the plate
// input deck: beyond any physical quantity in either unit system, where
// products of a few values would leave the range of the numbers.
constexpr double INREALMAX = 1.0E+20;

// A file being read and the first failure met in it.
struct ListSource {
  int iu = 0;           // channel of the file
  int status = 0;       // first failure: a status code, 0 while all is well
  std::string message;  // its message line
  std::string line;     // the record being taken apart
  std::size_t pos = 0;  // next character of line
  std::string held;     // text of a repeated value (r*v) or of a quoted string
  // Fields of the last free-format read that took a value (bit k for field
  // k + 1, the first 64 fields); the others were left as they were.
  std::uint64_t given = 0;
  // The last line a free-format read took that holds a comma between two
  // digits, and that number as typed ("18,0"); 0 and empty while none has.
  // The comma separates two values, but a writer of decimal commas meant
  // one: the messages of values refused on that line name it.
  int commaLine = 0;
  std::string commaText;
  // Largest magnitude a real field takes; 0 for any finite value.
  double realLimit = 0.0;
  // Longest line taken, in characters; a longer one fails with ST_INVALUE
  // and ends the reading of the file (one without an end, a device, is not
  // read on). 0 for any length.
  std::size_t lineLimit = 0;
  // Makes the message line of a failure at line lineNo of the file (text
  // says what went wrong) and writes it where the reader of the file reports
  // its failures; unset, the message is the text alone and is not written.
  std::string (*report)(const ListSource& src, int lineNo, std::string_view text) = nullptr;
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
bool readText(ListSource& in, Text<80>& t, const Expect& e);

// Free-format read of n fields: begins at the next line, takes as many lines
// as the fields need, ignores the rest of the last line. Values are separated
// by blanks or commas; r*v repeats v, r* gives r null values, an empty value
// between commas (a null) leaves its field as it was, a slash ends the read
// leaving the remaining fields as they were. Integer fields take integer
// numerals only; real fields take integer, fixed-point and exponent numerals
// (E or D exponents); word fields take one word or a quoted string. A read of
// no fields still takes one line. A file that ends first fails with
// ST_INEOF, a value its field cannot take with ST_INVALUE.
bool readList(ListSource& in, const Field* f, int n, const Expect& e);
inline bool readList(ListSource& in, const FieldList& l, const Expect& e) {
  return readList(in, l.f, l.n, e);
}
inline bool readList(ListSource& in, std::initializer_list<Field> l, const Expect& e) {
  return readList(in, l.begin(), static_cast<int>(l.size()), e);
}

// Records a failure (the first one only): status code and the message line
// (through the source's report). Returns false.
bool listFailure(ListSource& in, int code, int lineNo, std::string_view text);

// The first value of a free-format line is a number: the line holds data,
// not the text of a title or a header (a line of no value holds none).
bool leadsWithNumber(std::string_view line);

// Expands an Expect into its text.
std::string expectText(const Expect& e);

}  // namespace korva
