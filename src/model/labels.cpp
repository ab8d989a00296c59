/*
 * Fills the fixed-width unit labels and the heading rows of the per-node pile tables, and names
 * load-type codes. UNITLBL picks one of three spellings for each unit label from the sign of its
 * argument. PNHEAD builds its unit rows from those labels, so it must run after UNITLBL.
 * clearLabels blanks everything at the per-run reset.
 */
#include "model/labels.h"

#include <string>
#include <string_view>

#include "model/reset.h"

namespace korva {

Text<3> ULEN3, UFOR3, URAD, UDEG, UDEP3, USML3;
Text<4> UFOR4;
Text<2> ULEN2, UPOW, UBLK2, UDEP2, USML2;
Text<1> USLASH, UDASH, UTWO, UTHREE, UFOUR, UCARET, UBLK1, UASTER;
Text<5> USTR5;

Tab1<Text<10>> PNHEAD1({NQUANT});
Tab1<Text<10>> PNHEAD2({NQUANT});
Tab1<Text<10>> PNHEAD3({NQUANT});
Tab1<Text<10>> PNHEADX({4});
Tab1<Text<6>> PNHEADXS({4});

namespace {

// Blanks every label and heading cell; the hook below runs it at each per-run reset.
void clearLabels() {
  for (Text<3>* t : {&ULEN3, &UFOR3, &URAD, &UDEG, &UDEP3, &USML3}) *t = Text<3>();
  for (Text<2>* t : {&ULEN2, &UPOW, &UBLK2, &UDEP2, &USML2}) *t = Text<2>();
  for (Text<1>* t : {&USLASH, &UDASH, &UTWO, &UTHREE, &UFOUR, &UCARET, &UBLK1, &UASTER})
    *t = Text<1>();
  UFOR4 = Text<4>();
  USTR5 = Text<5>();
  PNHEAD1.fill(Text<10>());
  PNHEAD2.fill(Text<10>());
  PNHEAD3.fill(Text<10>());
  PNHEADX.fill(Text<10>());
  PNHEADXS.fill(Text<6>());
}
const ResetHook hook(&clearLabels);

}  // namespace

void UNITLBL(int& KSYS) {
  // The sign picks the system: KSYS 1 gives index 0 (English), -1 gives SI, and 0 gives the
  // generic L and F spellings.
  const int s = KSYS > 0 ? 0 : (KSYS < 0 ? 1 : 2);  // English, SI, other
  // Each alternative has the width of its target label, so report columns line up in any unit
  // system.
  auto pick = [s](std::string_view e, std::string_view m, std::string_view o) {
    return s == 0 ? e : (s == 1 ? m : o);
  };
  ULEN3.set(pick(" IN", "  M", "  L"));
  UFOR4.set(pick(" LBS", "  KN", "   F"));
  ULEN2.set(pick("IN", " M", " L"));
  UFOR3.set(pick("LBS", " KN", "  F"));
  // The symbol labels do not depend on the unit system and are set again on every call.
  USLASH.set("/");
  UDASH.set("-");
  UPOW.set("**");
  UTWO.set("2");
  UTHREE.set("3");
  UBLK2.set("  ");
  UFOUR.set("4");
  URAD.set("RAD");
  UDEG.set("DEG");
  UCARET.set("^");
  USTR5.set(pick(" PSI ", " KPA ", "F/L^2"));
  UBLK1.set(" ");
  UASTER.set("*");
  UDEP3.set(pick(" FT", "  M", "  L"));
  USML3.set(pick(" IN", " MM", "  L"));
  UDEP2.set(pick("FT", " M", " L"));
  USML2.set(pick("IN", "MM", " L"));
}

void PNHEAD(int& KANTYP) {
  // Clears the three rows first, so columns that a plane run skips stay blank even after an
  // earlier three-dimensional call.
  for (int k = 1; k <= NQUANT; ++k) {
    PNHEAD1(k) = Text<10>();
    PNHEAD2(k) = Text<10>();
    PNHEAD3(k) = Text<10>();
  }
  // These come from the labels UNITLBL sets; before it runs they are blank, and the unit row
  // carries no units.
  const std::string len = std::string(ULEN2.view());
  const std::string fr = std::string(UFOR3.view());
  PNHEADX(1).set("     x    ");
  PNHEADX(2).set("");
  PNHEADX(3).set("    " + std::string(UDEP2.view()) + "    ");
  PNHEADX(4).set(std::string(10, '*'));
  PNHEADXS(1).set(" PILE ");
  PNHEADXS(2).set("");
  PNHEADXS(3).set(" x(" + len + ")");
  PNHEADXS(4).set(std::string(6, '*'));

  // Unit row patterns, left-justified in their ten characters.
  const std::string displ = "    " + len;
  const std::string moment = "  " + fr + std::string(UDASH.view()) + len;
  const std::string force = "    " + fr;
  const std::string perLen = "  " + fr + std::string(USLASH.view()) + len;
  // Each pattern fits ten characters: in English units, stress reads " LBS/IN**2" and flexural
  // rigidity " LBS-IN**2", exactly ten.
  const std::string stress = " " + fr + std::string(USLASH.view()) + len +
                             std::string(UPOW.view()) + std::string(UTWO.view());
  const std::string rigid = " " + fr + std::string(UDASH.view()) + len + std::string(UPOW.view()) +
                            std::string(UTWO.view());

  // One column of the three-dimensional layout: two heading texts, its unit pattern and whether a
  // plane analysis keeps it.
  struct Col {
    const char* r1;
    const char* r2;
    const std::string* unit;  // nullptr: blank unit cell
    bool plane;               // the column exists in a plane analysis
  };
  // Only code 3 is three-dimensional; any other value, 2 included, takes the plane layout.
  const bool space = KANTYP == 3;
  // Three-dimensional rows first; the plane analysis keeps a subset with its own texts.
  const Col c3[NQUANT] = {
      {"  DISPL.  ", "   x-DIR  ", &displ, true},   {"  DISPL.  ", "   y-DIR  ", &displ, true},
      {"  DISPL.  ", "   z-DIR  ", &displ, false},  {"  DISPL.  ", "  y-z-DIR ", &displ, false},
      {"  DISPL.  ", "   X-DIR  ", &displ, true},   {"  DISPL.  ", "   Y-DIR  ", &displ, true},
      {"  DISPL.  ", "   Z-DIR  ", &displ, false},  {"  DISPL.  ", "  Y-Z-DIR ", &displ, false},
      {"  MOMENT  ", "   z-DIR  ", &moment, true},  {"  MOMENT  ", "   y-DIR  ", &moment, false},
      {"  MOMENT  ", "  y-z-DIR ", &moment, false}, {"   SHEAR  ", "   y-DIR  ", &force, true},
      {"   SHEAR  ", "   z-DIR  ", &force, false},  {"   SHEAR  ", "  y-z-DIR ", &force, false},
      {"SOIL REACT", "   y-DIR  ", &perLen, true},  {"SOIL REACT", "   z-DIR  ", &perLen, false},
      {"SOIL REACT", "  y-z-DIR ", &perLen, false}, {" AXIAL F. ", "   x-DIR  ", &force, true},
      {"   TOTAL  ", "  STRESS  ", &stress, true},  {"FLEX. RIG.", "   z-DIR  ", &rigid, true},
      {"FLEX. RIG.", "   y-DIR  ", &rigid, false},  {"DIST. LOAD", "   y-DIR  ", &perLen, true},
      {"DIST. LOAD", "   z-DIR  ", &perLen, false}, {" DEM./CAP.", "  MOMENT  ", nullptr, true},
      {" DEM./CAP.", "   SHEAR  ", nullptr, true}};
  // Plane texts of the columns a plane analysis keeps, where they differ.
  struct PlaneText {
    int slot;
    const char* r1;
    const char* r2;
  };
  const PlaneText c2[] = {{9, "  BENDING ", "  MOMENT  "},  {12, "   SHEAR  ", "   FORCE  "},
                          {15, "   SOIL   ", " REACTION "}, {18, "   AXIAL  ", "   FORCE  "},
                          {20, " FLEXURAL ", " RIGIDITY "}, {22, "DISTRIBUT.", "   LOAD   "}};
  for (int k = 1; k <= NQUANT; ++k) {
    const Col& c = c3[k - 1];
    // In a plane run, columns not marked plane are skipped and stay blank from the clearing loop,
    // and the kept columns keep their slot numbers.
    if (!space && !c.plane) continue;
    PNHEAD1(k).set(c.r1);
    PNHEAD2(k).set(c.r2);
    if (c.unit) PNHEAD3(k).set(*c.unit);
  }
  if (!space)
    for (const PlaneText& p : c2) {
      PNHEAD1(p.slot).set(p.r1);
      PNHEAD2(p.slot).set(p.r2);
    }
}

void LTYPNAME(const int& ICODE, Text<32>& NAME) {
  static constexpr const char* kNames[12] = {
      "Dead, DL", "Live, LL",   "Seismic, EQ",   "Impact, IM", "Wind, WN", "Water, WT",
      "Ice, IC",  "Soils, Hsl", "Roof Live, Lr", "Rain, Rn",   "Snow, Sn", "Temperature, Tm"};
  // Codes 0 to 11 index the table, so 2 gives "Seismic, EQ"; any other code, negative ones
  // included, gives "Special, Sp".
  NAME.set(ICODE >= 0 && ICODE <= 11 ? kNames[ICODE] : "Special, Sp");
}

}  // namespace korva
