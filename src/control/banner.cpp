#include "control/banner.h"

#include <ctime>

#include "control/files.h"
#include "control/fmt.h"
#include "model/labels.h"
#include "model/reset.h"
#include "model/run.h"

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

const std::string kRule = std::string(5, ' ') + std::string(73, '=');
const std::string kDashRule = std::string(5, ' ') + std::string(73, '-');
constexpr std::string_view kProduct = "  KORVA for Windows, Version ";
constexpr std::string_view kSubtitle1 = "Analysis of Pile Groups Joined by a Cap";
constexpr std::string_view kSubtitle2 = "under Cap Loads and Soil Movement";

void bannerOn(int iu) {
  writeLine(iu, kRule);
  writeLine(iu, "");
  writeLine(iu, std::string(20, ' ') + std::string(kProduct) + std::string(VERTXT.view()));
  writeLine(iu, "");
  writeLine(iu, std::string(20, ' ') + std::string(kSubtitle1));
  writeLine(iu, std::string(20, ' ') + std::string(kSubtitle2));
  writeLine(iu, "");
  writeLine(iu, kRule);
  writeLine(iu, "");
  writeLine(iu, "");
}

std::string_view trimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::size_t pathLength(std::string_view name) {
  const std::size_t sep = name.find_last_of("\\/");
  if (sep != std::string_view::npos) return sep + 1;
  // A drive without a directory ("C:cap1.inp") keeps its drive as the path.
  if (name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
    return 2;
  return 0;
}

void fileBlockOn(int iu) {
  writeLine(iu, "     Path to file locations      : " + pathPart(FNINP.view()));
  writeLine(iu, "     Name of input data file     : " + filePart(FNINP.view()));
  writeLine(iu, "     Name of output echo file    : " + filePart(FNECHO.view()));
  writeLine(iu, "     Name of output results file : " + filePart(FNOUT.view()));
  writeLine(iu, "     Name of output summary file : " + filePart(FNSUM.view()));
  writeLine(iu, "     Name of plot output file    : " + filePart(FNPLOT.view()));
  writeLine(iu, "     Name of runtime file        : " + filePart(FNRUN.view()));
  writeLine(iu, "");
  writeLine(iu, "");
}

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

std::string pathPart(std::string_view name) {
  return std::string(trimRight(name.substr(0, pathLength(name))));
}

std::string filePart(std::string_view name) {
  return std::string(trimRight(name.substr(pathLength(name))));
}

std::string dateLine(int year, int month, int day, int hour, int minute, int second) {
  static constexpr std::string_view kMonth[12] = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
  if (month < 1 || month > 12) return {};
  auto two = [](int v) { return fI(v, 2, 2); };
  return std::string(15, ' ') + "Date:  " + std::string(kMonth[month - 1]) + " " + two(day) + ", " +
         fI(year, 4) + std::string(5, ' ') + "Time:  " + two(hour) + ":" + two(minute) + ":" +
         two(second);
}

void BANNER() {
  for (int iu : {IUOUT, IUECHO, IUSUM}) bannerOn(iu);
  writeLine(IURUN, "");
  writeLine(IURUN, std::string(10, ' ') + std::string(kProduct) + std::string(VERTXT.view()));
  writeLine(IURUN, "");
  flushChannel(IURUN);
}

void FNBLOCK() {
  fileBlockOn(IUOUT);
  fileBlockOn(IUECHO);
}

void DATESTMP() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  const int order[4] = {IURUN, IUOUT, IUSUM, IUECHO};
  for (int iu : order) {
    writeLine(iu, kDashRule);
    writeLine(iu, std::string(26, ' ') + "Time and Date of Analysis");
    writeLine(iu, kDashRule);
    writeLine(iu, "");
  }
  const std::string line =
      dateLine(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  if (line.empty()) return;
  for (int iu : order) writeLine(iu, line);
}

void UNITLBL(int& KSYS) {
  const int s = KSYS > 0 ? 0 : (KSYS < 0 ? 1 : 2);  // English, SI, other
  auto pick = [s](std::string_view e, std::string_view m, std::string_view o) {
    return s == 0 ? e : (s == 1 ? m : o);
  };
  ULEN3.set(pick(" IN", "  M", "  L"));
  UFOR4.set(pick(" LBS", "  KN", "   F"));
  ULEN2.set(pick("IN", " M", " L"));
  UFOR3.set(pick("LBS", " KN", "  F"));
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

void PNHEAD(int& IANTYP) {
  for (int k = 1; k <= NQUANT; ++k) {
    PNHEAD1(k) = Text<10>();
    PNHEAD2(k) = Text<10>();
    PNHEAD3(k) = Text<10>();
  }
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
  const std::string stress = " " + fr + std::string(USLASH.view()) + len +
                             std::string(UPOW.view()) + std::string(UTWO.view());
  const std::string rigid = " " + fr + std::string(UDASH.view()) + len + std::string(UPOW.view()) +
                            std::string(UTWO.view());

  struct Col {
    const char* r1;
    const char* r2;
    const std::string* unit;  // nullptr: blank unit cell
    bool plane;               // the column exists in a plane analysis
  };
  const bool space = IANTYP == 3;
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

}  // namespace korva
