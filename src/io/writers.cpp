#include "io/writers.h"

#include <algorithm>
#include <cstring>

#include "io/files.h"
#include "io/fmt.h"
#include "model/input.h"

namespace korva {

void WRREAL(int iu, int iw, int id, double x) {
  char* cell = putBlanks(iu, static_cast<std::size_t>(std::max(iw, 0)));
  if (cell && iw >= 1) putRealCell(cell, iw, id, x);
}

void WRINT(int iu, int iw, int i) { putText(iu, fI(i, iw)); }

void WRBLNK(int iu, int n) {
  if (n > 0) putBlanks(iu, static_cast<std::size_t>(n));
}

namespace {
// A blank, text as Aw (its first w characters, or blanks in front of a
// shorter one), a blank: laid out in place on the open line.
void putLabel(int iu, std::string_view text, std::size_t w) {
  char* cell = putBlanks(iu, w + 2);
  if (!cell) return;
  const std::size_t n = std::min(text.size(), w);
  std::memcpy(cell + 1 + (w - n), text.data(), n);
}
}  // namespace

void WRA10(int iu, std::string_view text) { putLabel(iu, text, 10); }

void WRA6(int iu, std::string_view text) { putLabel(iu, text, 6); }

void WRA1(int iu, std::string_view text) { putText(iu, fA(text, 1)); }
void WRA2(int iu, std::string_view text) { putText(iu, fA(text, 2)); }
void WRA3(int iu, std::string_view text) { putText(iu, fA(text, 3)); }

void WREOL(int iu) {
  putText(iu, " ");
  endLine(iu);
}

namespace {
// Positions icur + 1 .. icur + n of the buffer for a cell, the buffer widened
// with blanks when it is shorter: their first; icur moves past them.
char* placeCell(std::string& line, std::size_t n, int& icur) {
  if (icur < 0) icur = 0;
  const std::size_t at = static_cast<std::size_t>(icur);
  if (line.size() < at + n) line.resize(at + n, ' ');
  icur += static_cast<int>(n);
  return line.data() + at;
}
}  // namespace

void LNREAL(std::string& line, int iw, int id, double x, int& icur) {
  if (iw < 1) return;
  putRealCell(placeCell(line, static_cast<std::size_t>(iw), icur), iw, id, x);
}

void LNBLNK(std::string& line, int n, int& icur) {
  if (n < 1) return;
  std::memset(placeCell(line, static_cast<std::size_t>(n), icur), ' ', static_cast<std::size_t>(n));
}

// Display conversions: successive multiplications, in double precision.
double CVFT(double x) { return IUNITS == 2 ? x : x / 12.0; }
double CVPSF(double x) { return IUNITS == 2 ? x : x * 12.0 * 12.0; }
double CVPCF(double x) { return IUNITS == 2 ? x : x * 12.0 * 12.0 * 12.0; }
double CVMM(double x) { return IUNITS == 2 ? x * 1000.0 : x; }
double CVMM2(double x) { return IUNITS == 2 ? x * 1000.0 * 1000.0 : x; }
double CVMM4(double x) { return IUNITS == 2 ? x * 1000.0 * 1000.0 * 1000.0 * 1000.0 : x; }

}  // namespace korva
