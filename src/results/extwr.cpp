#include "results/extwr.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/writers.h"
#include "model/labels.h"
#include "model/run.h"

namespace korva {

namespace {

// Characters of the field at columns c1 .. c1 + w - 1, blanks removed; the
// record is read as if padded with blanks past its end.
std::string fieldText(const std::string& line, int c1, int w) {
  std::string s;
  for (int c = c1; c < c1 + w; ++c) {
    const std::size_t i = static_cast<std::size_t>(c - 1);
    if (c < 1 || i >= line.size()) continue;
    const char ch = line[i];
    if (ch != ' ' && ch != '\t') s.push_back(ch);
  }
  return s;
}

bool allDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

bool readRealField(const std::string& line, int c1, int w, double& v) {
  std::string s = upper(fieldText(line, c1, w));
  if (s.empty()) {
    v = 0.0;
    return true;
  }
  std::size_t i = 0;
  bool neg = false;
  if (s[0] == '+' || s[0] == '-') {
    neg = s[0] == '-';
    i = 1;
  }
  const std::string_view body(s.data() + i, s.size() - i);
  if (body == "NAN") {
    v = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  if (body == "INF" || body == "INFINITY") {
    v = neg ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  // Mantissa: digits with at most one decimal point, at least one digit.
  std::string num(s.substr(0, i));
  int digits = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    num.push_back(c);
  }
  if (digits == 0) return false;
  // Exponent: a letter E, D or Q with an optional sign, or a sign alone (the
  // form of three-digit exponents).
  if (i < s.size()) {
    std::size_t j = i;
    if (s[j] == 'E' || s[j] == 'D' || s[j] == 'Q') ++j;
    std::string exp = "E";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp.push_back(s[j++]);
    if (j == i || !allDigits(std::string_view(s).substr(j))) return false;
    if (s.size() - j > 6) return false;
    num += exp + s.substr(j);
  }
  v = std::strtod(num.c_str(), nullptr);
  return true;
}

bool readIntField(const std::string& line, int c1, int w, int& v) {
  const std::string s = fieldText(line, c1, w);
  if (s.empty()) {
    v = 0;
    return true;
  }
  const std::size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
  if (!allDigits(std::string_view(s).substr(i)) || s.size() - i > 9) return false;
  v = std::atoi(s.c_str());
  return true;
}

void MINMAXLOC(int IREC, int N, Extremes& E, const double* VAL) {
  if (N < 1) return;
  const int n = std::min(N, NQUANT);
  if (IREC == 1)
    for (int k = 0; k < n; ++k) {
      E.VMIN[k] = E.VMAX[k] = VAL[k];
      E.IMINLOC[k] = E.IMAXLOC[k] = 1;
    }
  for (int k = 0; k < n; ++k) {
    if (VAL[k] > E.VMAX[k]) {
      E.VMAX[k] = VAL[k];
      E.IMAXLOC[k] = IREC;
    }
    if (VAL[k] < E.VMIN[k]) {
      E.VMIN[k] = VAL[k];
      E.IMINLOC[k] = IREC;
    }
  }
}

namespace {

constexpr int kRecords = 8;  // records of one pile block in the scratch file

std::string F3() { return std::string(UFOR3.view()); }
std::string L2() { return std::string(ULEN2.view()); }

// Heading lines of the plane pile-top tables.
void topHeading(int iset, int itab) {
  const int iu = IUSUM;
  const std::string group = fX(6) + " PILE GROUP ";
  const std::string stress = "STRESS," + F3() + std::string(USLASH.view()) + L2() +
                             std::string(UPOW.view()) + std::string(UTWO.view());
  const std::string moment = F3() + std::string(UDASH.view()) + L2();
  const bool global = iset == 1;
  writeLine(iu, "");
  if (itab == 1) {
    writeLine(iu, group + (global ? " DISP. X," : " DISP. x,") + L2() + fX(3) +
                      (global ? "DISP. Y," : "DISP. y,") + L2() + fX(3) +
                      (global ? "ROT. Z," : "ROT. z,") + std::string(URAD.view()));
    writeLine(iu, fX(7) + std::string(10, '*') + fX(2) + std::string(11, '*') + fX(2) +
                      std::string(11, '*') + fX(2) + std::string(11, '*'));
  } else {
    if (global)
      writeLine(iu, group + " FOR. X," + F3() + fX(3) + "FOR. Y," + F3() + fX(3) + "MOM Z," +
                        moment + fX(2) + stress);
    else
      writeLine(iu, group + "  AXIAL," + F3() + fX(3) + "LAT. y," + F3() + fX(3) + "MOM z," +
                        moment + fX(2) + stress);
    writeLine(iu, fX(7) + std::string(10, '*') + fX(2) + std::string(11, '*') + fX(2) +
                      std::string(11, '*') + fX(2) + std::string(12, '*') + fX(2) +
                      std::string(16, '*'));
  }
}

void stopWarning(int block, int record) {
  for (int iu : {IUSUM, IURUN}) {
    writeLine(iu, "");
    writeLine(iu,
              "     ** WARNING **  ENVELOPE SCRATCH FILE ENDS EARLY OR HOLDS AN UNREADABLE FIELD");
    writeLine(iu, fX(20) + "AT PILE BLOCK" + fI(block, 6) + ", RECORD" + fI(record, 2) +
                      ": THE EXTREME-VALUE TABLE STOPS HERE");
    writeLine(iu, "");
  }
}

void topClosing(int n, const Extremes& E) {
  const int iu = IUSUM;
  for (int side = 0; side < 2; ++side) {
    putText(iu, fX(7) + (side == 0 ? "  MINIMUM " : "  MAXIMUM "));
    WRBLNK(iu, 2);
    for (int k = 0; k < n; ++k) {
      WRREAL(iu, 11, 4, side == 0 ? E.VMIN[k] : E.VMAX[k]);
      WRBLNK(iu, 2);
    }
    WREOL(iu);
    std::string loc = fX(7) + "  Pile G. " + fX(2);
    for (int k = 0; k < n; ++k) {
      if (k > 0) loc += fX(7);
      loc += fI(side == 0 ? E.IMINLOC[k] : E.IMAXLOC[k], 6);
    }
    writeLine(iu, loc);
  }
}

void alongClosing(int itab, const Extremes& E, const PrintFlags& IPFLAG) {
  const int iu = IUSUM;
  putText(iu, fX(6) + (itab == 1 ? "Min." : "Max."));
  for (int q = 0; q < NQUANT; ++q)
    if (IPFLAG[q] > 0) WRREAL(iu, 12, 4, itab == 1 ? E.VMIN[q] : E.VMAX[q]);
  WREOL(iu);
  putText(iu, fX(3) + "Pile N.  ");
  for (int q = 0; q < NQUANT; ++q)
    if (IPFLAG[q] > 0) {
      WRINT(iu, 6, itab == 1 ? E.IMINLOC[q] : E.IMAXLOC[q]);
      WRBLNK(iu, 6);
    }
  WREOL(iu);
}

}  // namespace

void EXTTAB2D(int ISET, int ITAB, int NP, const PrintFlags& IPFLAG) {
  const int iu = IUSUM;
  const bool along = ISET == 3;
  if (!along) {
    if (ITAB == 1) {
      writeLine(iu, fX(7) + "* PILE TOP DISPLACEMENTS *");
    } else {
      writeLine(iu, "");
      writeLine(iu, fX(7) + "* PILE TOP REACTIONS *");
    }
    topHeading(ISET, ITAB);
  } else {
    writeLine(iu, "");
    writeLine(iu, fX(7) + (ITAB == 1 ? "* MINIMUM VALUES AND LOCATIONS *"
                                     : "* MAXIMUM VALUES AND LOCATIONS *"));
    PNHEADWR(1, IPFLAG);
  }

  Extremes E;
  E.VMIN.fill(0.0);
  E.VMAX.fill(0.0);
  E.IMINLOC.fill(1);
  E.IMAXLOC.fill(1);
  // Records of a pile block this table reads: the pile-top row of its set
  // and kind, or the node row and depth row of the minima or maxima.
  const int nval = ITAB == 1 ? 3 : 4;
  const int topRec = 2 * (ISET - 1) + ITAB;
  const int nodeRec = ITAB == 1 ? 5 : 7;

  const bool opened = openChannel(IUENVS, FNENVS.view());
  std::string line;
  std::array<double, NQUANT> val{};
  for (int irec = 1; irec <= NP; ++irec) {
    for (int r = 1; r <= kRecords; ++r) {
      bool ok = opened && readLine(IUENVS, line);
      int pile = 0;
      if (ok && !along && r == topRec) {
        ok = readIntField(line, 6, 6, pile);
        for (int k = 0; ok && k < nval; ++k) ok = readRealField(line, 18 + 13 * k, 11, val[k]);
        if (ok) {
          WRBLNK(iu, 7);
          WRINT(iu, 6, pile);
          WRBLNK(iu, 6);
          for (int k = 0; k < nval; ++k) {
            WRREAL(iu, 11, 4, val[k]);
            WRBLNK(iu, 2);
          }
          WREOL(iu);
          MINMAXLOC(irec, nval, E, val.data());
        }
      } else if (ok && along && r == nodeRec) {
        ok = readIntField(line, 1, 9, pile);
        for (int q = 0; ok && q < NQUANT; ++q) ok = readRealField(line, 14 + 14 * q, 12, val[q]);
        if (ok) {
          WRBLNK(iu, 1);
          WRINT(iu, 8, pile);
          WRBLNK(iu, 1);
          for (int q = 0; q < NQUANT; ++q)
            if (IPFLAG[q] > 0) WRREAL(iu, 12, 4, val[q]);
          WREOL(iu);
          MINMAXLOC(irec, NQUANT, E, val.data());
        }
      } else if (ok && along && r == nodeRec + 1) {
        // Depths are shown under their columns but take no part in the extremes.
        const std::string label = line.size() >= 10 ? line.substr(5, 5) : std::string(5, ' ');
        for (int q = 0; ok && q < NQUANT; ++q) ok = readRealField(line, 15 + 14 * q, 11, val[q]);
        if (ok) {
          putText(iu, fX(5) + fA(label, 5));
          for (int q = 0; q < NQUANT; ++q)
            if (IPFLAG[q] > 0) WRREAL(iu, 12, 4, val[q]);
          WREOL(iu);
        }
      }
      if (!ok) {
        closeChannel(IUENVS);
        stopWarning(irec, r);
        return;
      }
    }
  }
  closeChannel(IUENVS);
  writeLine(iu, "");
  if (along)
    alongClosing(ITAB, E, IPFLAG);
  else
    topClosing(nval, E);
}

void axesTitle(int iu, std::string_view title) {
  writeLine(iu, "");
  writeLine(iu, "");
  writeLine(iu, fX(7) + std::string(title));
  writeLine(iu, fX(7) + std::string(39, '-'));
  writeLine(iu, "");
}

void EXTWR2D(int NP, const PrintFlags& IPFLAG) {
  const int iu = IUSUM;
  axesTitle(iu, "THE GLOBAL STRUCTURAL COORDINATE SYSTEM");
  EXTTAB2D(1, 1, NP, IPFLAG);
  EXTTAB2D(1, 2, NP, IPFLAG);
  axesTitle(iu, "THE PILE COORDINATE SYSTEM (LOCAL AXES)");
  EXTTAB2D(2, 1, NP, IPFLAG);
  EXTTAB2D(2, 2, NP, IPFLAG);
  writeLine(iu, "");
  writeLine(iu, fX(7) + "* EFFECTS FOR LATERALLY LOADED PILE *   ");
  EXTTAB2D(3, 1, NP, IPFLAG);
  EXTTAB2D(3, 2, NP, IPFLAG);
}

}  // namespace korva
