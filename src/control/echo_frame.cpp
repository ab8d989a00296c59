// The heading lines of the input echo and TABLE C: load cases with their
// loads and control parameters, the envelope options, the load combinations
// and the distributed-load sets. While it writes them, TABLE C copies each
// case's and combination's control values into the current-analysis
// variables and gives a case that asks for a foundation stiffness without
// levels the ten default load levels.
#include <cmath>
#include <limits>
#include <string>

#include "control/echo.h"
#include "control/readin_io.h"
#include "driver/loads.h"
#include "io/channels.h"
#include "io/writers.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/run.h"
#include "model/working.h"

namespace korva {

namespace {

constexpr int IU = IUECHO;

// A real count truncated toward zero for an integer cell; values beyond the
// integer range print as the nearest integer bound.
int truncated(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// ---- Heading lines ----------------------------------------------------------

// The unit labels of every code other than 1 and 2 are those of the other
// unit system, so such a code is named as that system.
std::string unitSystemWord() {
  if (IUNITS == 1) return "ENGL";
  if (IUNITS == 2) return "METR";
  return "OPEN";
}

// ---- Loads that a case or combination puts on the foundation ------------------

// The soil movement of TABLE J2 acts in every case and combination.
bool soilMoves() {
  const bool plane = planeAnalysis();
  for (int p = 1; p <= NJ2PT; ++p)
    if (J2MOVY(p) != 0.0 || (!plane && J2MOVZ(p) != 0.0)) return true;
  return false;
}

bool anyNonzero(const double* v, int n) {
  for (int k = 0; k < n; ++k)
    if (v[k] != 0.0) return true;
  return false;
}

// A distributed-load set with a load somewhere along it (a set of fewer
// than two points loads nothing).
bool setLoads(int s) {
  if (s < 1 || s > NDLSET || NDLSPT(s) < 2) return false;
  for (int p = 1; p <= NDLSPT(s); ++p)
    if (DLSLOAD(s, p) != 0.0) return true;
  return false;
}

// Case i loads the foundation of itself: concentrated loads whose sum at
// the origin is not zero, a specified cap displacement or load, or a
// distributed load of a set that carries one, each times the scale factor.
bool caseLoads(int i) {
  double f[6], fpt[6], dpt[6], xyz[3];
  int kode[6] = {};
  EQLCASE(i, f);
  if (anyNonzero(f, 6)) return true;
  SPECDL(i, f, fpt, dpt, xyz, kode);
  if (anyNonzero(fpt, 6) || anyNonzero(dpt, 6)) return true;
  if (LCSCALE(i) == 0.0) return false;
  const bool plane = planeAnalysis();
  for (int r = 1; r <= NDLOAD(i); ++r) {
    if (LCDFAC(i, r, 1) != 0.0 && setLoads(LCDIST(i, r, 6))) return true;
    if (!plane && LCDFAC(i, r, 2) != 0.0 && setLoads(LCDIST(i, r, 7))) return true;
  }
  return false;
}

bool combinationLoads(int k) {
  for (int m = 1; m <= NCBMEM(k); ++m)
    if (CBFACT(k, m) != 0.0 && caseLoads(CBMEMB(k, m))) return true;
  return false;
}

// A case or combination analysed without any load solves as zeros, enters
// the envelopes as such, and leaves a combination of it equal to its other
// members: named on the runtime file and the echo, and the run goes on. A
// case only skipped is named where an analysed combination takes it.
void caseLoadWarning(int i) {
  if (soilMoves() || caseLoads(i)) return;
  std::string combs;
  for (int k = 1; k <= NCOMB; ++k) {
    if (CBSKIP(k) == 1) continue;
    for (int m = 1; m <= NCBMEM(k); ++m)
      if (CBMEMB(k, m) == i) {
        combs += (combs.empty() ? "" : ", ") + std::to_string(k);
        break;
      }
  }
  if (LCSKIP(i) == 1 && combs.empty()) return;
  std::string line = "NO CONCENTRATED LOAD, SPECIFIED CAP VALUE, DISTRIBUTED LOAD OR SOIL MOVEMENT";
  if (LCSKIP(i) != 1)
    line += KENVLC > 0 ? ": IT SOLVES AS ZEROS AND ENTERS THE LOAD-CASE ENVELOPES"
                       : ": IT SOLVES AS ZEROS";
  if (!combs.empty()) line += "; LOAD COMB. " + combs + " TAKE NOTHING FROM IT";
  inputWarning("LOAD CASE " + std::to_string(i) + " CARRIES NO LOAD", line);
}

void combinationLoadWarning(int k) {
  if (CBSKIP(k) == 1 || soilMoves() || combinationLoads(k)) return;
  inputWarning("LOAD COMB. " + std::to_string(k) + " CARRIES NO LOAD",
               "NO MEMBER CASE WITH A LOAD AND A FACTOR OTHER THAN 0, AND NO SOIL MOVEMENT: IT "
               "SOLVES AS ZEROS");
}

// ---- One load case -----------------------------------------------------------

void concentratedLoads(int i) {
  const bool plane = planeAnalysis();
  const std::string force(UFOR3.view()), ft(UDEP2.view());
  echoBlank();
  echoLine("     * CONCENTRATED LOADS *");
  echoBlank();
  if (!plane) {
    echoLine(fX(4) + "NL " + " VERT.LOAD HR.LOAD Y HR.LOAD Z" + "  MOMENT X  MOMENT Y  MOMENT Z" +
             "   COORD X   COORD Y   COORD Z");
    std::string u = fX(11) + unitCell(force, 3) + fX(7) + unitCell(force, 3) + fX(7) +
                    unitCell(force, 3) + fX(6) + momentLabel() + fX(4) + momentLabel() + fX(4) +
                    momentLabel() + fX(1);
    for (int k = 0; k < 3; ++k) u += fX(5) + unitCell(ft, 2) + (k < 2 ? fX(3) : "");
    echoLine(u);
    for (int n = 1; n <= NCONC(i); ++n) {
      WRBLNK(IU, 2);
      WRINT(IU, 4, n);
      WRBLNK(IU, 1);
      for (int c : {1, 2, 4, 6, 5, 3}) WRREAL(IU, 10, 2, LCCONC(i, n, c));
      for (int c : {7, 8, 9}) WRREAL(IU, 10, 2, CVFT(LCCONC(i, n, c)));
      WREOL(IU);
    }
  } else {
    echoLine(fX(5) + "  NL     VERT.LOAD     HOR.LOAD      " + "MOMENT      COORD X      COORD Y");
    echoLine(fX(6) + "          " + fX(1) + unitCell(force, 3) + "       " + fX(3) +
             unitCell(force, 3) + fX(9) + momentLabel() + "        " + fX(2) + unitCell(ft, 2) +
             fX(10) + unitCell(ft, 2));
    for (int n = 1; n <= NCONC(i); ++n) {
      WRBLNK(IU, 5);
      WRINT(IU, 4, n);
      WRBLNK(IU, 1);
      for (int c : {1, 2, 3}) WRREAL(IU, 13, 5, LCCONC(i, n, c));
      for (int c : {7, 8}) WRREAL(IU, 13, 5, CVFT(LCCONC(i, n, c)));
      WREOL(IU);
    }
  }
  double f[6];
  EQLCASE(i, f);
  echoBlank(2);
  echoLine("     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  echoBlank();
  if (!plane) {
    echoLine(fX(11) + " VER.LOAD X," + unitCell(force, 3) + fX(5) + "HOR.LOAD Y," +
             unitCell(force, 3) + fX(5) + "HOR.LOAD Z," + unitCell(force, 3));
    WRBLNK(IU, 8);
    for (int k : {0, 1, 2}) WRREAL(IU, 18, 5, f[k]);
    WREOL(IU);
    echoBlank();
    echoLine(fX(11) + " MOMENT X," + momentLabel() + fX(3) + " MOMENT Y," + momentLabel() + fX(3) +
             " MOMENT Z," + momentLabel());
    WRBLNK(IU, 8);
    for (int k : {3, 4, 5}) WRREAL(IU, 18, 5, f[k]);
    WREOL(IU);
  } else {
    echoLine(fX(13) + " VER.LOAD X," + unitCell(force, 3) + fX(3) + " HOR.LOAD Y," +
             unitCell(force, 3) + fX(3) + " MOMENT," + momentLabel());
    WRBLNK(IU, 8);
    for (int k : {0, 1, 5}) WRREAL(IU, 18, 5, f[k]);
    WREOL(IU);
  }
}

// One row of the specified displacements and loads: the degree of freedom,
// then the displacement text when its code is 0, else the load text.
struct DofText {
  int dof;           // printed number
  int column;        // column of LCDOFK; the pair sits in LCDOFV 2c - 1, 2c
  const char* disp;  // displacement text, before its label cell
  bool dispAngle;    // rotation: the text carries "RAD" and no label cell
  const char* load;  // load text, before its label cell
  bool loadMoment;   // moment: three label cells, 2 blanks after
};

void specifiedValues(int i) {
  const bool plane = planeAnalysis();
  static const DofText dof3d[] = {
      {1, 1, "VERT. DISP,", false, "VERT. LOAD,", false},
      {2, 2, "HOR.DISP Y,", false, "HOR.LOAD Y,", false},
      {3, 4, "HOR.DISP Z,", false, "HOR.LOAD Z,", false},
      {4, 6, "ROTATION X,RAD", true, "  MOMENT X,", true},
      {5, 5, "ROTATION Y,RAD", true, "  MOMENT Y,", true},
      {6, 3, "ROTATION Z,RAD", true, "  MOMENT Z,", true},
  };
  static const DofText dof2d[] = {
      {1, 1, "VERT. DISP,", false, "VERT. LOAD,", false},
      {2, 2, "HOR. DISP.,", false, "HOR. LOAD ,", false},
      {3, 3, " ROTATION, RAD", true, " MOMENT Z, ", true},
  };
  echoBlank();
  echoLine("     * SPECIFIED DISPLACEMENTS/LOADS *");
  echoBlank();
  const DofText* rows = plane ? dof2d : dof3d;
  const int nrow = plane ? 3 : 6;
  for (int r = 0; r < nrow; ++r) {
    const DofText& d = rows[r];
    echoOpen("     - DOF " + std::to_string(d.dof) + " , ");
    double value;
    int pad;
    if (LCDOFK(i, d.column) == 0) {
      value = LCDOFV(i, 2 * d.column - 1);
      echoOpen(fX(5) + d.disp + (d.dispAngle ? "" : unitCell(ULEN2.view(), 3)) + fX(5));
      pad = 5;
    } else {
      value = LCDOFV(i, 2 * d.column);
      if (d.loadMoment) {
        echoOpen(fX(5) + d.load + momentLabel() + fX(2));
        pad = 2;
      } else {
        echoOpen(fX(5) + d.load + unitCell(UFOR3.view(), 3) + fX(5));
        pad = 5;
      }
    }
    WRBLNK(IU, pad);
    WRREAL(IU, 13, 5, value);
    WREOL(IU);
  }
  static const char* const coord[] = {"  COORD. X,", "  COORD. Y,", "  COORD. Z,"};
  for (int c = 1; c <= (plane ? 2 : 3); ++c) {
    echoOpen("     - LOCATION" + fX(5) + coord[c - 1] + unitCell(UDEP2.view(), 3) + fX(5));
    WRBLNK(IU, 5);
    WRREAL(IU, 13, 5, CVFT(LCDOFX(i, c)));
    WREOL(IU);
  }
}

void distributedLoads(int i) {
  const bool plane = planeAnalysis();
  echoBlank();
  echoLine("     * DISTRIBUTED LOADS *");
  echoBlank();
  echoLine(fX(5) + "  NL    AXIS    INI_PILE  END_PILE" + "  INC_PILE    SET_Y " + "   FACTOR_Y" +
           (plane ? "" : "     SET_Z    FACTOR_Z"));
  bool global = false;
  for (int j = 1; j <= NDLOAD(i); ++j) {
    const bool g = LCDIST(i, j, 2) == 1;
    global = global || g;
    std::string s = fX(5) + fI(j, 4) + fX(3) + fA(g ? "GLOBAL" : "LOCAL ", 6);
    for (int c : {3, 4, 5}) s += fI(LCDIST(i, j, c), 8) + fX(2);
    echoOpen(s + fX(4));
    WRBLNK(IU, 2);
    WRINT(IU, 8, LCDIST(i, j, 6));
    WRREAL(IU, 14, 4, LCDFAC(i, j, 1));
    if (!plane) {
      WRINT(IU, 8, LCDIST(i, j, 7));
      WRREAL(IU, 14, 4, LCDFAC(i, j, 2));
    }
    WREOL(IU);
  }
  if (global && LCOPT(i, 7) == 1) {
    echoBlank();
    echoLine(fX(5) + "NOTE: FOR GLOBAL LOADING, AXIAL " + "COMPONENT IS CONSIDERED AS " +
             "CONCENTRATED LOAD AT PILE HEAD");
  }
}

void levelRows(int i, int n) {
  for (int k = 1; k <= n; ++k) {
    echoOpen(fX(5) + fI(k, 4) + fX(4));
    WRREAL(IU, 13, 5, LCSTIF(i, k));
    WREOL(IU);
  }
}

void loadLevels(int i, int n) {
  echoBlank();
  echoLine("     * FOUNDATION STIFFNESS LOAD LEVELS *");
  echoBlank();
  echoLine("       NL       LOAD LEVEL");
  levelRows(i, n);
}

void foundationStiffness(int i) {
  KFSTIF = LCOPT(i, 2);
  int n = NLCSTF(i);
  NSTLEV = n;
  if (KFSTIF <= 0) return;
  if (n == 0) {
    // Ten load levels up to the full load: 0.1, then log10(2) .. log10(10).
    n = 10;
    NSTLEV = 10;
    NLCSTF(i) = 10;
    LCSTIF(i, 1) = f32(0.1);
    for (int k = 2; k <= 10; ++k) LCSTIF(i, k) = std::log10(static_cast<double>(k));
  }
  if (n >= 1 && n <= 10) {
    echoBlank();
    echoLine("     * DATA FOR FOUNDATION STIFFNESS *");
    echoLine(fX(5) + "COMPUTED FOR EQUIVALENT " + fX(5) + "CONCENTRATED LOAD AT ORIGIN");
    echoBlank();
    loadLevels(i, n);
    return;
  }
  if (n <= 10) return;
  // More than ten values: L levels followed by the twelve values of a target
  // record (method, controlled DOF, six targets, tolerance %, iterations,
  // axial switch, one value not echoed).
  const int nlev = n - 12;
  auto val = [&](int k) { return LCSTIF(i, nlev + k); };
  echoBlank();
  echoLine("     * DATA FOR FOUNDATION STIFFNESS *");
  if (val(11) == 1.0) {
    echoBlank();
    echoLine("     - CONSIDER AXIAL LOADS IN PILES");
  }
  if (val(1) == 0.0) {
    echoBlank();
    echoLine("     - BASED ON TOTAL APPLIED LOAD  ");
    loadLevels(i, nlev);
    return;
  }
  echoBlank();
  echoLine("     - BASED ON TARGET DEFLECTION   ");
  const int dof = truncated(val(2));
  const std::string len = unitCell(ULEN2.view(), 2);
  echoBlank();
  const bool plane = planeAnalysis();
  auto target = [&](const char* text, int k, bool withLength) {
    echoOpen(fX(5) + text);
    WRREAL(IU, 13, 5, val(k));
    if (withLength) echoOpen(" " + len);
  };
  switch (dof) {
    case 1:
      target("  DISPLACEMENT X = ", 3, true);
      break;
    case 2:
      target("  DISPLACEMENT Y = ", 4, true);
      break;
    case 3:
      if (plane)
        target("  ROTATION Z     = ", 8, false);
      else
        target("  DISPLACEMENT Z = ", 5, true);
      break;
    case 4:
      target("  ROTATION X     = ", 6, false);
      break;
    case 5:
      target("  ROTATION Y     = ", 7, false);
      break;
    case 6:
      target("  ROTATION Z     = ", 8, false);
      break;
    default:
      break;
  }
  WREOL(IU);
  echoOpen("       TOLERANCE (%)  = ");
  WRREAL(IU, 12, 4, val(9));
  WREOL(IU);
  echoOpen("       ITERATIONS     = ");
  WRINT(IU, 5, truncated(val(10)));
  WREOL(IU);
  echoBlank();
  echoLine("     * FOUNDATION STIFFNESS DISPLACEMENT LEVELS *");
  echoBlank();
  echoLine("       NL       DISP. LEVEL");
  levelRows(i, nlev);
}

// ---- Control values shared by cases and combinations -------------------------

// The control values of a case or combination, in the order they are copied.
struct Control {
  double ncycle;
  int nthreq, maxitf, iprnod, maxitllp, iprint, kstatic;
  double tolcap, tolpil, facinc, facmin;
  int kaltol;
  double toldef, tolrot;
  int kaxvar;
};

void setCurrent(const Control& c) {
  NCYCLE = c.ncycle;
  NTHREQ = c.nthreq;
  MAXITF = c.maxitf;
  IPRNOD = c.iprnod;
  MAXITLLP = c.maxitllp;
  IPRINT = c.iprint;
  KSTATIC = c.kstatic;
  TOLCAP = c.tolcap;
  TOLPIL = c.tolpil;
  FACINC = c.facinc;
  FACMIN = c.facmin;
  KALTOL = c.kaltol;
  TOLDEF = c.toldef;
  TOLROT = c.tolrot;
  KAXVAR = c.kaxvar;
  NTHUSE(1) = 1;
}

// The print level: a combination's node-step line has no blank before NODE(S).
void printLevel(bool combination) {
  if (IPRINT == 0) {
    echoLine("         PRINT RESULTS ONLY AT PILE CAP");
  } else if (IPRINT == 1) {
    echoLine("         PRINT RESULTS AT PILE CAP AND PILE HEADS");
  } else {
    echoLine("         PRINT RESULTS AT PILE CAP, PILE HEADS AND ALONG PILES");
    if (IPRINT == 2)
      echoLine("         PRINT RESULTS EVERY " + fI(IPRNOD, 5) +
               (combination ? "NODE(S)" : " NODE(S)"));
  }
}

void loadingAndControl(bool combination) {
  if (KSTATIC == 0) {
    echoBlank(2);
    echoLine("     * THE LOADING IS CYCLIC *");
    echoBlank();
    // The cycle count is shown as a one-digit mantissa and its exponent
    // (100 cycles as 1.E+02).
    echoLine("     NO. OF CYCLES =" + fE(NCYCLE, 10, 0, 1));
  } else if (KSTATIC == 1) {
    echoBlank(2);
    echoLine("     * THE LOADING IS STATIC *");
  }
  const std::string len3 = unitCell(ULEN3.view(), 3);
  echoBlank(2);
  echoLine("     * CONTROL PARAMETERS *");
  const std::string nine = fX(9), eq = fX(4) + " = ";
  echoLine(nine + "TOLERANCE ON CONVERGENCE OF PILE CAP MOVEMENT   " + eq + fG(TOLCAP, 12, 5, 1));
  if (KALTOL != 0) {
    echoLine(nine + "ALTER. TOLERANCE CONVERGENCE PILE CAP DEFLECTION" + eq + fG(TOLDEF, 12, 5, 1) +
             len3);
    echoLine(nine + "ALTER. TOLERANCE CONVERGENCE PILE CAP ROTATION  " + eq + fG(TOLROT, 12, 5, 1));
  }
  echoLine(nine + "TOLERANCE ON DETERMINATION OF PILE DEFLECTIONS  " + eq + fG(TOLPIL, 12, 5, 1) +
           len3);
  echoLine(nine + "MAX NO OF ITERATIONS ALLOWED FOR FOUNDATION ANALYSIS =" + fI(MAXITF, 9));
  echoLine(nine + "MAXIMUM NO OF ITERATIONS ALLOWED FOR PILE ANALYSIS   =" + fI(MAXITLLP, 9));
  echoLine(nine + "FACTOR TO APPLY THE LOAD IN INCREMENTS" + fX(14) + " = " + fG(FACINC, 12, 5, 1));
  echoLine(nine + "MINIMUM FACTOR FOR LOAD INCREMENTS    " + fX(14) + " = " + fG(FACMIN, 12, 5, 1));
  if (KAXVAR > 0) {
    echoLine("         INCLUDE VARIATION OF AXIAL LOAD AT PILES");
    echoLine("         * NOT FOR USER DEFINED LOAD SETTL. CURVE");
  }
  printLevel(combination);
}

void loadCase(int i) {
  echoBlank(2);
  echoLine("     LOAD CASE    : " + fI(i, 5));
  echoLine("     CASE NAME    : " + std::string(LCNAME(i).view()));
  Text<32> type;
  LTYPNAME(LCOPT(i, 1), type);
  echoLine("     LOAD TYPE    : " + std::string(type.view()));
  echoOpen("     SCALE FACTOR : ");
  WRREAL(IU, 12, 4, LCSCALE(i));
  WREOL(IU);
  if (LCSKIP(i) == 1) echoLine("     NOTE: LOAD CASE WILL NOT BE ANALYZED");
  caseLoadWarning(i);
  if (NCONC(i) > 0) concentratedLoads(i);
  if (LCSPEC(i) > 0) specifiedValues(i);
  if (NDLOAD(i) > 0) distributedLoads(i);
  foundationStiffness(i);
  setCurrent({static_cast<double>(LCCTRL(i, 5)), LCCTRL(i, 3), LCCTRL(i, 6), LCIPRN(i),
              LCCTRL(i, 7), LCIPRT(i), LCCTRL(i, 4), LCRCTL(i, 1), LCRCTL(i, 2), LCRCTL(i, 3),
              LCRCTL(i, 4), LCKALT(i), LCTDEF(i), LCTROT(i), LCKAXV(i)});
  loadingAndControl(false);
}

void combination(int k) {
  echoBlank();
  echoLine("     LOAD COMB. : " + fI(k, 5));
  echoLine("     COMB. NAME : " + std::string(CBNAME(k).view()));
  if (CBSKIP(k) == 1) echoLine("     NOTE: LOAD COMB. WILL NOT BE ANALYZED");
  combinationLoadWarning(k);
  echoLine("     BENDING RF : " + fG(CBRF(k, 1), 12, 5, 1));
  echoLine("     SHEAR RF   : " + fG(CBRF(k, 2), 12, 5, 1));
  echoBlank();
  if (NCBMEM(k) > 0) {
    echoLine(fX(5) + "  NL     LOAD NUMBER         LOAD NAME" + "                  LOAD FACTOR");
    for (int m = 1; m <= NCBMEM(k); ++m) {
      const int ic = CBMEMB(k, m);
      echoOpen(fX(5) + fI(m, 4) + fI(ic, 10) + fX(10) + fA(LCNAME(ic).view().substr(0, 26), 26) +
               fX(5));
      WRREAL(IU, 12, 5, CBFACT(k, m));
      WREOL(IU);
    }
  }
  setCurrent({static_cast<double>(CBCTRL(k, 5)), CBCTRL(k, 3), CBCTRL(k, 6), CBOPT(k, 2),
              CBCTRL(k, 7), CBOPT(k, 1), CBCTRL(k, 4), CBRCTL(k, 1), CBRCTL(k, 2), CBRCTL(k, 3),
              CBRCTL(k, 4), CBOPT(k, 3), CBTDEF(k), CBTROT(k), CBKAXV(k)});
  loadingAndControl(true);
}

// The print level of the envelopes over the load cases or the combinations;
// it stays in IPRINT and IPRNOD after the echo.
void envelopeOptions(const char* title, int level, int step) {
  echoBlank(2);
  echoLine(title);
  echoBlank();
  IPRINT = level;
  IPRNOD = step;
  printLevel(false);
}

void distributedLoadSets() {
  echoBlank(3);
  echoLine("     ** SETS OF DISTRIBUTED LOAD **");
  echoBlank(2);
  echoLine("     NUMBER OF SETS :" + fI(NDLSET, 5));
  for (int s = 1; s <= NDLSET; ++s) {
    echoBlank();
    echoLine("     DIST. LOAD SET : " + fI(s, 5));
    if (NDLSPT(s) <= 0) continue;
    echoLine("       NL           DEPTH         LOAD ");
    echoLine(fX(20) + "(" + unitCell(UDEP2.view(), 2) + ")" + fX(10) + "(" +
             unitCell(UFOR3.view(), 3) + ")");
    for (int n = 1; n <= NDLSPT(s); ++n) {
      WRBLNK(IU, 5);
      WRINT(IU, 4, n);
      WRBLNK(IU, 4);
      WRREAL(IU, 12, 4, CVFT(DLSDEP(s, n)));
      WRBLNK(IU, 2);
      WRREAL(IU, 12, 4, DLSLOAD(s, n));
      WREOL(IU);
    }
  }
}

}  // namespace

void ECHOFRM() {
  echoBlank(3);
  echoBlank(3);
  echoLine(fX(16) + "*****" + fX(5) + "INPUT INFORMATION" + fX(5) + "*****");
  echoBlank(2);
  echoLine("     " + std::string(TITLE1.view()));
  echoBlank();
  // A code of more than one digit does not fit its one-column cell.
  echoLine("     ANALYSIS TYPE = " + fI(IANTYP, 1) + "D ANALYSIS");
  echoBlank();
  echoLine("     UNITS SYSTEM  = " + unitSystemWord());
}

void ECHOLOAD() {
  echoBlank(3);
  echoLine("     * TABLE C *  LOAD AND CONTROL PARAMETERS");
  if (NLCASE > 0) {
    echoBlank(2);
    echoLine("     ** LOAD CASES **");
    echoBlank(2);
    echoLine("     NUMBER OF LOAD CASES :" + fI(NLCASE, 5));
  }
  for (int i = 1; i <= NLCASE; ++i) loadCase(i);
  if (KENVLC > 0) envelopeOptions("     ** LOAD CASES ENVELOPES **", IPLENVC, IPNENVC);
  if (NCOMB > 0) {
    echoBlank(3);
    echoLine("     ** LOAD COMBINATIONS **");
    echoBlank(2);
    echoLine("     NUMBER OF LOAD COMB. :" + fI(NCOMB, 5));
    for (int k = 1; k <= NCOMB; ++k) combination(k);
  }
  if (KENVCB > 0) envelopeOptions("     ** LOAD COMBINATION ENVELOPES **", IPLENVM, IPNENVM);
  if (NDLSET > 0) distributedLoadSets();
}

}  // namespace korva
