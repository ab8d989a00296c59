#include "io/writers.h"

#include <algorithm>
#include <cmath>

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

void WRA10(int iu, std::string_view text) {
  putText(iu, " ");
  putText(iu, fA(text, 10));
  putText(iu, " ");
}

void WRA6(int iu, std::string_view text) {
  putText(iu, " ");
  putText(iu, fA(text, 6));
  putText(iu, " ");
}

void WRA1(int iu, std::string_view text) { putText(iu, fA(text, 1)); }
void WRA2(int iu, std::string_view text) { putText(iu, fA(text, 2)); }
void WRA3(int iu, std::string_view text) { putText(iu, fA(text, 3)); }

void WREOL(int iu) {
  putText(iu, " ");
  endLine(iu);
}

namespace {
// Places a cell at positions icur + 1 .. icur + width of the buffer, widening
// the buffer with blanks when it is shorter.
void placeCell(std::string& line, const std::string& cell, int& icur) {
  if (icur < 0) icur = 0;
  const std::size_t end = static_cast<std::size_t>(icur) + cell.size();
  if (line.size() < end) line.resize(end, ' ');
  line.replace(static_cast<std::size_t>(icur), cell.size(), cell);
  icur += static_cast<int>(cell.size());
}
}  // namespace

void LNREAL(std::string& line, int iw, int id, double x, int& icur) {
  if (iw < 1) return;
  if (icur >= 0 && static_cast<std::size_t>(icur) + static_cast<std::size_t>(iw) <= line.size()) {
    // A line laid out in advance: the cell formatted in its place.
    putRealCell(line.data() + icur, iw, id, x);
    icur += iw;
    return;
  }
  if (icur >= 0 && static_cast<std::size_t>(icur) == line.size()) {
    // A cell after the last: formatted in place.
    appendRealCell(line, iw, id, x);
    icur = static_cast<int>(line.size());
    return;
  }
  placeCell(line, realCell(iw, id, x), icur);
}

void LNBLNK(std::string& line, int n, int& icur) {
  if (n < 1) return;
  placeCell(line, std::string(static_cast<std::size_t>(n), ' '), icur);
}

// Display conversions: successive multiplications, in double precision.
double CVFT(double x) { return IUNITS == 2 ? x : x / 12.0; }
double CVPSF(double x) { return IUNITS == 2 ? x : x * 12.0 * 12.0; }
double CVPCF(double x) { return IUNITS == 2 ? x : x * 12.0 * 12.0 * 12.0; }
double CVMM(double x) { return IUNITS == 2 ? x * 1000.0 : x; }
double CVMM2(double x) { return IUNITS == 2 ? x * 1000.0 * 1000.0 : x; }
double CVMM4(double x) { return IUNITS == 2 ? x * 1000.0 * 1000.0 * 1000.0 * 1000.0 : x; }

}  // namespace korva
