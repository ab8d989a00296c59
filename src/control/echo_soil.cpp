// TABLE F of the input echo: the working soil profile built from the soil
// layers of the input, and the soil data with the values the analysis will
// estimate where the input leaves zeros (strain at 50 % stress, p-y subgrade
// modulus, ultimate side friction and tip resistance), each marked with its
// note letter. The estimates are printed only; the profile keeps the input.
#include "control/echo_soil.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "axial/estult.h"
#include "control/echo.h"
#include "io/channels.h"
#include "io/writers.h"
#include "model/depth.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/soil.h"
#include "model/working.h"
#include "soil/defaults.h"
#include "soil/soilmodels.h"

namespace korva {

namespace {

constexpr int IU = IUECHO;

void buildProfile() {
  NSLAY = std::clamp(NLAYER, 0, MXSLAYIN);
  NSOILPT = NGAMPT = 2 * NSLAY;
  for (int L = 1; L <= NSLAY; ++L) {
    const int code = SLTYPE(L);
    KSOIL(L) = code;
    XLTOP(L) = SLXTOP(L);
    XLBOT(L) = SLXBOT(L);
    const SoilModel* m = knownSoilModel(code);
    const unsigned unread = m ? m->unread : 0u;
    const double fixedE50 = m ? m->fixedE50 : 0.0;
    for (int row = 1; row <= 2; ++row) {
      const int i = 2 * L - 2 + row;
      // A value the model does not read is stored as 0.
      auto v = [&](int k, SoilValue what) { return unread & what ? 0.0 : SLVAL(L, row, k); };
      SOILPT.SPX(i) = SOILPT.SPXG(i) = row == 1 ? XLTOP(L) : XLBOT(L);
      SOILPT.SPGAM(i) = SLVAL(L, row, 1);
      SOILPT.SPC(i) = v(2, SV_C);
      SOILPT.SPPHI(i) = v(3, SV_PHI) * PI / 180.0;
      SOILPT.SPK(i) = v(4, SV_K);
      SOILPT.SPER(i) = v(5, SV_ER);
      SOILPT.SPE50(i) = fixedE50 > 0.0 ? fixedE50 : v(6, SV_E50);
      SOILPT.SPRQD(i) = v(7, SV_RQD);
      SOILPT.SPFS(i) = SLVAL(L, row, 8);
      SOILPT.SPQT(i) = SLVAL(L, row, 9);
    }
  }
}

// ---- Cells -------------------------------------------------------------------

std::string label(const Text<1>& t) { return fA(t.view(), 1); }
std::string label(const Text<2>& t) { return fA(t.view(), 2); }
std::string label(const Text<3>& t) { return fA(t.view(), 3); }

// Unit field of 12 columns: "(", force, "/", length, "**", exponent, ") ".
std::string unitField(const std::string& length, const Text<1>& power) {
  std::string f = "(";
  f += label(UFOR3);
  f += label(USLASH);
  f += length;
  f += label(UPOW);
  f += label(power);
  f += ") ";
  return f;
}
std::string weightField() { return unitField(label(UDEP2), UTHREE); }
std::string soilStressField() { return unitField(label(UDEP2), UTWO); }
std::string rockStressField() { return unitField(label(ULEN2), UTWO); }
std::string modulusField() { return unitField(label(ULEN2), UTHREE); }

// An estimate without a value (a zero unit weight or depth upstream) prints 0.
double shown(double x) { return std::isfinite(x) ? x : 0.0; }

void cell(double x) { WRREAL(IU, 14, 5, shown(x)); }

// Label and unit field of a value line.
void openValueLine(const char* text, const std::string& unit) {
  echoOpen(fX(8) + fA(text, 31) + unit);
}

// Top and bottom values of a plain value line.
void valueLine(const char* text, const std::string& unit, double top, double bot) {
  openValueLine(text, unit);
  cell(top);
  WRBLNK(IU, 4);
  cell(bot);
  WREOL(IU);
}

// Note flags of the legend.
struct Notes {
  bool E = false, K = false, C = false, P = false, S = false, R = false, T = false;
  bool any() const { return E || K || C || P || S || R || T; }
};

// Step 6: p-y subgrade modulus with the static (K) and, for clays and silt,
// cyclic (C) estimates where the input gives none.
void subgradeModulus(int L, int code, Notes& notes) {
  const int t = 2 * L - 1, b = 2 * L;
  double ksT, kcT, ksB, kcB;
  int T, T2, B, B2;
  DEFKL(SOILPT.SPC(t), SOILPT.SPPHI(t), SOILPT.SPGAM(t), SOILPT.SPK(t), ksT, kcT, IUNITS, code, T,
        T2);
  DEFKL(SOILPT.SPC(b), SOILPT.SPPHI(b), SOILPT.SPGAM(b), SOILPT.SPK(b), ksB, kcB, IUNITS, code, B,
        B2);
  openValueLine(" P-Y SUBGRADE MODULUS          ", modulusField());
  if (T == 0 && B == 0) {
    cell(SOILPT.SPK(t));
    WRBLNK(IU, 4);
    cell(SOILPT.SPK(b));
    WREOL(IU);
    return;
  }
  cell(ksT);
  echoOpen(T == 1 ? " (K)" : fX(4));
  cell(ksB);
  if (B == 1) echoOpen(" (K)");
  WREOL(IU);
  notes.K = true;
  // The sands have no cyclic estimate.
  if (T2 == 0 && B2 == 0) return;
  // Clays and silt: the cyclic estimate on a line of its own.
  if (T == 1) {
    cell(kcT);
    echoOpen(" (C)");
    if (B == 1) {
      cell(kcB);
      echoOpen(" (C)");
    }
  } else {
    WRBLNK(IU, 14);
    WRBLNK(IU, 4);
    cell(kcB);
    echoOpen(" (C)");
  }
  WREOL(IU);
  notes.C = true;
}

// Step 7: strain at 50 % stress with the (E) estimate.
void strainLine(int L, int code, Notes& notes) {
  const int t = 2 * L - 1, b = 2 * L;
  double eT, eB;
  int T, B;
  DEFE50L(SOILPT.SPC(t), SOILPT.SPE50(t), eT, IUNITS, code, T);
  DEFE50L(SOILPT.SPC(b), SOILPT.SPE50(b), eB, IUNITS, code, B);
  openValueLine(" STRAIN AT 50% STRESS          ", fX(8) + "    ");
  if (T == 0 && B == 0) {
    cell(SOILPT.SPE50(t));
    WRBLNK(IU, 4);
    cell(SOILPT.SPE50(b));
  } else if (T == 1 && B == 0) {
    cell(eT);
    echoOpen(" (E)");
    cell(SOILPT.SPE50(b));
  } else if (T == 0) {
    cell(eT);
    WRBLNK(IU, 4);
    cell(eB);
    echoOpen(" (E)");
  } else {
    cell(eT);
    echoOpen(" (E)");
    cell(eB);
    echoOpen(" (E)");
  }
  WREOL(IU);
  if (T == 1 || B == 1) notes.E = true;
}

// Steps 8 and 9: a resistance line with its estimates. T and B are the
// estimate flags of the top and bottom point; drv and drl the driven-pile and
// drilled-shaft estimates, with their note texts; input the input values.
struct Resistance {
  int T, B;
  double inTop, inBot;
  double drvTop, drvBot, drlTop, drlBot;
};

void resistanceLine(const char* text, const Resistance& r, bool driven, bool drilled,
                    const char* drvNote, const char* drlNote, bool& drvFlag, bool& drlFlag) {
  openValueLine(text, soilStressField());
  if (r.T == 0 && r.B == 0) {
    cell(CVPSF(r.inTop));
    WRBLNK(IU, 4);
    cell(CVPSF(r.inBot));
    WREOL(IU);
    return;
  }
  if (!driven) {
    // Drilled-shaft estimates on the one line.
    if (r.T == 1) {
      cell(CVPSF(r.drlTop));
      echoOpen(drlNote);
    } else {
      cell(CVPSF(r.inTop));
      WRBLNK(IU, 4);
    }
    cell(CVPSF(r.B == 1 ? r.drlBot : r.inBot));
    if (r.B == 1) echoOpen(drlNote);
    WREOL(IU);
    drlFlag = true;
    return;
  }
  if (r.T == 1) {
    cell(CVPSF(r.drvTop));
    echoOpen(drvNote);
  } else {
    cell(CVPSF(r.inTop));
    WRBLNK(IU, 4);
  }
  cell(CVPSF(r.B == 1 ? r.drvBot : r.inBot));
  if (r.B == 1) echoOpen(drvNote);
  WREOL(IU);
  drvFlag = true;
  if (!drilled) return;
  // The drilled-shaft estimates below, under the columns they belong to.
  WRBLNK(IU, 51);
  if (r.T == 1) {
    cell(CVPSF(r.drlTop));
    echoOpen(drlNote);
    if (r.B == 1) {
      cell(CVPSF(r.drlBot));
      echoOpen(drlNote);
    }
  } else {
    WRBLNK(IU, 14);
    WRBLNK(IU, 4);
    cell(CVPSF(r.drlBot));
    echoOpen(drlNote);
  }
  WREOL(IU);
  drlFlag = true;
}

}  // namespace

void ECHOSOIL(int& ISTAT) {
  buildProfile();

  echoBlank(3);
  echoLine("     * TABLE F *   SOIL DATA");
  if (NSLAY == 0) {
    echoBlank();
    echoLine("       NO SOIL LAYERS DEFINED");
    return;
  }
  echoBlank(2);
  echoLine("     SOILS INFORMATION");
  echoBlank();
  echoOpen(fX(8) + " GROUND SURFACE          =");
  WRREAL(IU, 13, 5, CVFT(XLTOP(1)));
  echoOpen(" ");
  echoOpen(label(UDEP3));
  WREOL(IU);
  echoBlank();
  echoLine(fX(9) + fI(NSLAY, NSLAY < 10 ? 1 : 2) + " LAYER(S) OF SOIL");

  bool driven = false, drilled = false, generatedLS = false;
  for (int p = 1; p <= NPILES; ++p) {
    const int type = IPTYPE(IPROP(p));
    driven = driven || type == 1;
    drilled = drilled || type == 2;
    generatedLS = generatedLS || ILSCRV(p) == 0;
  }
  Notes notes;

  for (int L = 1; L <= NSLAY; ++L) {
    const int code = KSOIL(L);
    const int t = 2 * L - 1, b = 2 * L;
    bool tipInLayer = false;
    // The tip is the head plus the length: on a typed layer top or bottom
    // within the round-off of that sum, it stands on it.
    for (int p = 1; p <= NPILES; ++p) {
      const double tip = CorX(p) + PLENG(IPROP(p));
      const double scale = std::fabs(CorX(p)) + std::fabs(PLENG(IPROP(p)));
      tipInLayer =
          tipInLayer || (!depthAbove(tip, XLTOP(L), scale) && !depthBelow(tip, XLBOT(L), scale));
    }
    const bool maxStress = SOILPT.SPC(t) > 0.0 || SOILPT.SPC(b) > 0.0;

    const SoilModel* m = knownSoilModel(code);
    const unsigned lines = m ? m->echoed : 0u;
    auto shows = [&](EchoLine l) { return (lines & l) != 0; };

    echoBlank();
    echoLine(fX(9) + "LAYER" + fI(L, 3));
    // An elastic subgrade given a strength transfers at most that stress.
    if (m)
      echoLine(fX(9) + m->title +
               (shows(EL_ELASTIC) && maxStress ? " WITH MAXIMUM STRESS TRANSFER" : ""));
    echoLine(fX(9) + fX(30) + fX(15) + " TOP OF LAYER    BOTTOM OF LAYER ");

    valueLine(" X COORDINATE                  ", fX(7) + "(" + label(UDEP2) + ") ", CVFT(XLTOP(L)),
              CVFT(XLBOT(L)));
    valueLine(" EFFECTIVE UNIT WEIGHT         ", weightField(), CVPCF(SOILPT.SPGAM(t)),
              CVPCF(SOILPT.SPGAM(b)));
    if (shows(EL_COHESION))
      valueLine(" UNDRAINED COHESION, C         ", soilStressField(), CVPSF(SOILPT.SPC(t)),
                CVPSF(SOILPT.SPC(b)));
    if (shows(EL_ROCK_STRENGTH))
      valueLine(" UNIAXIAL COMPRESSIVE STRENGTH ", rockStressField(), SOILPT.SPC(t), SOILPT.SPC(b));
    if (shows(EL_FRICTION))
      valueLine(" FRICTION ANGLE                ", fX(2) + "(DEGREES) ",
                SOILPT.SPPHI(t) * 180.0 / PI, SOILPT.SPPHI(b) * 180.0 / PI);
    if (shows(EL_SUBGRADE)) subgradeModulus(L, code, notes);
    if (shows(EL_STRAIN)) strainLine(L, code, notes);
    if (shows(EL_ROCK_MODULI)) {
      valueLine(" YOUNG MODULUS,ER              ", rockStressField(), SOILPT.SPER(t),
                SOILPT.SPER(b));
      valueLine(" KRM                           ", fX(8) + "    ", SOILPT.SPE50(t),
                SOILPT.SPE50(b));
      valueLine(" RQD                           ", fX(8) + "(%) ", SOILPT.SPRQD(t),
                SOILPT.SPRQD(b));
    }
    if (shows(EL_ELASTIC)) {
      if (maxStress)
        valueLine(" MAXIMUM STRESS TRANSFER       ", soilStressField(), CVPSF(SOILPT.SPC(t)),
                  CVPSF(SOILPT.SPC(b)));
      valueLine(" ELASTIC SUBGRADE MODULUS      ", modulusField(), SOILPT.SPK(t), SOILPT.SPK(b));
    }
    if (shows(EL_J))
      valueLine(" J FACTOR                      ", fX(8) + "(%) ", SOILPT.SPRQD(t),
                SOILPT.SPRQD(b));

    // Estimated resistances, only where some pile takes its load-settlement
    // curve from the soil.
    Resistance side{0, 0, SOILPT.SPFS(t), SOILPT.SPFS(b), 0, 0, 0, 0};
    Resistance tip{0, 0, SOILPT.SPQT(t), SOILPT.SPQT(b), 0, 0, 0, 0};
    if (generatedLS) {
      ESTULT(code, XLTOP(L), side.T, side.drvTop, side.drlTop, tip.T, tip.drvTop, tip.drlTop,
             ISTAT);
      if (ISTAT != 0) return;
      ESTULT(code, XLBOT(L), side.B, side.drvBot, side.drlBot, tip.B, tip.drvBot, tip.drlBot,
             ISTAT);
      if (ISTAT != 0) return;
    }
    resistanceLine(" ULTIMATE UNIT SIDE FRICTION   ", side, driven, drilled, " (P)", " (S)",
                   notes.P, notes.S);
    // Tip estimates matter only where a pile tip stands in the layer.
    if (!tipInLayer) tip.T = tip.B = 0;
    resistanceLine(" ULTIMATE UNIT TIP RESISTANCE  ", tip, driven, drilled, " (R)", " (T)", notes.R,
                   notes.T);
  }

  if (!notes.any()) return;
  echoBlank();
  echoLine("       Notes :  Program estimated values for listed parameters");
  echoLine("                if zero input values were entered:");
  const std::string lead = fX(5) + "           ";
  if (notes.E) echoLine(lead + "(E) STRAIN AT 50% STRESS");
  if (notes.K) echoLine(lead + "(K) P-Y SUBGRADE MODULUS for Static Loading");
  if (notes.C) echoLine(lead + "(C) P-Y SUBGRADE MODULUS for Cyclic Loading");
  if (notes.P) echoLine(lead + "(P) ULTIMATE UNIT SIDE FRICTION for Driven Piles");
  if (notes.S) echoLine(lead + "(S) ULTIMATE UNIT SIDE FRICTION for Drilled Shafts");
  if (notes.R) echoLine(lead + "(R) ULTIMATE UNIT TIP RESISTANCE for Driven Piles");
  if (notes.T) echoLine(lead + "(T) ULTIMATE UNIT TIP RESISTANCE for Drilled Shafts");
}

}  // namespace korva
