// TABLE E: pile properties, their sections and the cross sections. Copies the
// pile properties into the working arrays and builds the section table PSECT
// from the cross sections as the input gives them; the only values derived
// here are a default moment of inertia for a section that gives none and the
// bending stiffness E x I.
#include <string>

#include "control/echo.h"
#include "io/channels.h"
#include "io/writers.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/working.h"

namespace korva {

namespace {

constexpr int IU = IUECHO;

std::string stressLabel() {
  return unitCell(UFOR3.view(), 3) + unitCell(USLASH.view(), 1) + unitCell(ULEN2.view(), 2) +
         unitCell(UPOW.view(), 2) + unitCell(UTWO.view(), 1);
}
std::string dimLabel() { return unitCell(USML2.view(), 2); }
std::string areaLabel() { return dimLabel() + unitCell(UPOW.view(), 2) + unitCell(UTWO.view(), 1); }
std::string inertiaLabel() {
  return dimLabel() + unitCell(UPOW.view(), 2) + unitCell(UFOUR.view(), 1);
}
std::string stiffnessLabel() {
  return momentLabel() + unitCell(UPOW.view(), 2) + unitCell(UTWO.view(), 1);
}

void workingCopy() {
  for (int p = 1; p <= NPPROP; ++p) {
    NSECT(p) = PPNSEC(p);
    NINC(p) = PPNINC(p);
    PLENG(p) = PPLEN(p);
    IPTYPE(p) = PPTYPE(p);
  }
  for (int p = 1; p <= NPPROP; ++p)
    for (int s = 1; s <= NSECT(p); ++s) {
      PSECT.FROM(p, s) = PPFROM(p, s);
      PSECT.TO(p, s) = PPTO(p, s);
      PSECT.E(p, s) = PPE(p, s);
      PSECT.IXSEC(p, s) = PPXSEC(p, s);
      PSECT.NLEIY(p, s) = PPNLEY(p, s);
      PSECT.NLEIZ(p, s) = PPNLEZ(p, s);
    }
}

void propertyRows() {
  echoBlank(3);
  echoLine(fX(5) + "* TABLE E *   PILE GEOMETRY AND PROPERTIES ");
  echoLine(fX(5) + "              PILE TYPE = 1 - DRIVEN PILE");
  echoLine(fX(5) + "                        = 2 - DRILLED SHAFT");
  echoBlank();
  echoLine(fX(7) + "PROP  " + " SECTS " + "  INC  " + "   PILE TYPE" + fX(6) + "LENGTH," +
           unitCell(UDEP3.view(), 3));
  for (int p = 1; p <= NPPROP; ++p) {
    WRBLNK(IU, 5);
    WRINT(IU, 5, p);
    WRINT(IU, 7, NSECT(p));
    WRINT(IU, 8, NINC(p));
    WRINT(IU, 11, IPTYPE(p));
    WRBLNK(IU, 3);
    WRREAL(IU, 16, 4, CVFT(PLENG(p)));
    WREOL(IU);
  }
}

void sectionRows() {
  const bool plane = planeAnalysis();
  const std::string ft = unitCell(UDEP2.view(), 2);
  echoBlank();
  echoLine(fX(5) + "* PILE SECTIONS *");
  echoBlank();
  std::string h = fX(7) + "PROP    " + "SECT" + fX(6) + "FROM," + ft + fX(9) + "TO," + ft + fX(4) +
                  "CROSS SECT" + fX(2) + "    E," + stressLabel();
  if (KMPHI == 1) h += plane ? fX(4) + "SET_NLEI" : fX(4) + "SET NLEIy" + fX(4) + "SET NLEIz";
  echoLine(h);
  for (int p = 1; p <= NPPROP; ++p)
    for (int s = 1; s <= NSECT(p); ++s) {
      WRBLNK(IU, 5);
      WRINT(IU, 5, p);
      WRINT(IU, 8, s);
      WRBLNK(IU, 1);
      WRREAL(IU, 14, 5, CVFT(PSECT.FROM(p, s)));
      WRREAL(IU, 15, 5, CVFT(PSECT.TO(p, s)));
      WRINT(IU, 8, PSECT.IXSEC(p, s));
      WRBLNK(IU, 6);
      WRREAL(IU, 15, 5, PSECT.E(p, s));
      if (KMPHI == 1) {
        WRINT(IU, 12, PSECT.NLEIY(p, s));
        if (!planeAnalysis()) WRINT(IU, 12, PSECT.NLEIZ(p, s));
      }
      WREOL(IU);
    }
}

// One line of a cross section's geometry or shear modulus: the top value, and
// for a tapered section the bottom value beside it.
// The bottom column lines up behind a short dimension label with a gap of 7
// blanks and directly behind the longer stress label.
void valueLine(const char* label, double top, double bot, bool tapered, const std::string& unit,
               int gap) {
  echoOpen(fX(5) + label);
  WRREAL(IU, 13, 5, top);
  if (tapered) {
    echoOpen(fX(1) + unit + fX(gap));
    WRREAL(IU, 13, 5, bot);
  }
  echoOpen(" " + unit);
  endLine(IU);
}

void crossSections() {
  echoBlank();
  echoLine(fX(5) + "* PILE CROSS SECTIONS *");
  static const char* const typeText[] = {" GENERAL SECTION  ", " CIRCULAR PIPE    ",
                                         " RECTANGULAR PIPE ", " I SECTION        ",
                                         " H SECTION        "};
  struct Dim {
    const char* label;
    int column;  // geometry column of XSGEOT and XSGEOB
  };
  static const Dim general[] = {{" EQUIVALENT DIAMETER : ", 1}};
  static const Dim circular[] = {{" EXTERNAL DIAMETER   : ", 1}, {" INTERNAL DIAMETER   : ", 2}};
  static const Dim rectangular[] = {{" EQUIVALENT DIAMETER : ", 1},
                                    {" EXTERNAL WIDTH      : ", 3},
                                    {" EXTERNAL DEPTH      : ", 4},
                                    {" INTERNAL WIDTH      : ", 5},
                                    {" INTERNAL DEPTH      : ", 6}};
  static const Dim flanged[] = {{" EQUIVALENT DIAMETER : ", 1},
                                {" EXTERNAL WIDTH      : ", 3},
                                {" EXTERNAL DEPTH      : ", 4},
                                {" FLANGE THICKNESS    : ", 7},
                                {" WEB THICKNESS       : ", 8}};
  for (int x = 1; x <= NXSECT; ++x) {
    const int type = XSTYPE(x);
    const bool tapered = XSTAPER(x) != 0;
    echoBlank();
    echoLine(fX(5) + " CROSS SECTION       : " + fI(x, 5));
    echoLine(fX(5) + " SECTION NAME        : " + std::string(XSNAME(x).view().substr(0, 32)));
    echoLine(fX(5) + " CROSS SECTION TYPE  :" + typeText[type >= 0 && type <= 3 ? type : 4]);
    if (tapered)
      echoLine(fX(5) + " TAPERED SECTION       " + "         TOP                  BOTTOM");
    const Dim* dims = flanged;
    int ndim = 5;
    if (type == 0) {
      dims = general;
      ndim = 1;
    } else if (type == 1) {
      dims = circular;
      ndim = 2;
    } else if (type == 2) {
      dims = rectangular;
    }
    for (int k = 0; k < ndim; ++k)
      valueLine(dims[k].label, CVMM(XSGEOT(x, dims[k].column)), CVMM(XSGEOB(x, dims[k].column)),
                tapered, dimLabel(), 7);
    if (!planeAnalysis() && type != 0)
      valueLine(" SHEAR MODULUS       : ", XSPROT(x, 1), XSPROB(x, 1), tapered, stressLabel(), 0);
  }
}

// The rows of one cross section in the properties table: the top values, and
// for a section with a positive taper flag a second row of bottom values. The
// plane form is wider, has one blank more after the TOP and BOT tags, and
// leaves out Iy and GJ (a plane pile bends about one axis and is not twisted).
void propertyRows(int x, bool plane) {
  const int w = plane ? 14 : 12, d = plane ? 5 : 4;
  const std::string tagEnd = plane ? fX(1) : "";
  for (int row = 1; row <= (XSTAPER(x) > 0 ? 2 : 1); ++row) {
    const Tab2<double>& geo = row == 1 ? XSGEOT : XSGEOB;
    const Tab2<double>& pro = row == 1 ? XSPROT : XSPROB;
    if (row == 1) {
      WRBLNK(IU, plane ? 5 : 2);
      WRINT(IU, 5, x);
      WRBLNK(IU, 1);
      echoOpen(XSTAPER(x) == 0 ? fX(plane ? 5 : 4) : fX(1) + "TOP" + tagEnd);
    } else {
      WRBLNK(IU, plane ? 11 : 8);
      echoOpen(fX(1) + "BOT" + tagEnd);
    }
    WRREAL(IU, w, d, CVMM(geo(x, 1)));
    WRREAL(IU, w, d, CVMM2(pro(x, 2)));
    WRREAL(IU, w, d, CVMM4(pro(x, 3)));
    if (!plane) {
      WRREAL(IU, w, d, CVMM4(pro(x, 4)));
      WRBLNK(IU, 1);
      WRREAL(IU, w, d, pro(x, 6));
    }
    WRREAL(IU, w, d, pro(x, 7));
    WRREAL(IU, w, d, pro(x, 8));
    WREOL(IU);
  }
}

void propertiesTable() {
  const bool plane = planeAnalysis();
  echoBlank();
  echoLine(fX(5) + "* PILE CROSS SECTIONS PROPERTIES *");
  echoBlank();
  if (!plane)
    echoLine(fX(2) + "  SECT" + fX(9) + "DIAM," + dimLabel() + fX(3) + "AREA," + areaLabel() +
             fX(2) + " Iz," + inertiaLabel() + fX(3) + " Iy," + inertiaLabel() + fX(2) + " GJ," +
             stiffnessLabel() + fX(2) + " Mn," + momentLabel() + fX(3) + " Vn," +
             unitCell(UFOR3.view(), 3));
  else
    echoLine(fX(5) + "  SECT" + fX(11) + "DIAM," + dimLabel() + fX(5) + "AREA," + areaLabel() +
             fX(4) + "  I," + inertiaLabel() + fX(4) + " Mn," + momentLabel() + fX(5) + " Vn," +
             unitCell(UFOR3.view(), 3));
  for (int x = 1; x <= NXSECT; ++x) propertyRows(x, plane);
}

// A moment of inertia the input leaves out (below 1.0E-10) is taken as that of
// a solid circle of the section's diameter, 0.0491 D^4 (pi/64 = 0.0491).
double inertia(double given, double dia) {
  if (given >= f32(1.0E-10)) return given;
  const double d2 = dia * dia;
  return f32(0.0491) * (d2 * d2);
}

// The fields of PSECT that hold the values at one end of a section.
struct SectionEnd {
  Tab2<double>&DIA, &AREA, &GJ, &MN, &VN, &IZ, &IY, &EIZ, &EIY;
};

// One end of section s of property p from cross section x: the top end from
// XSGEOT and XSPROT, the bottom end from XSGEOB and XSPROB.
void fillEnd(int p, int s, int x, const Tab2<double>& geo, const Tab2<double>& pro,
             const SectionEnd& f) {
  const double e = PSECT.E(p, s);
  f.DIA(p, s) = geo(x, 1);
  f.AREA(p, s) = pro(x, 2);
  f.GJ(p, s) = pro(x, 6);
  f.MN(p, s) = pro(x, 7);
  f.VN(p, s) = pro(x, 8);
  f.IZ(p, s) = inertia(pro(x, 3), f.DIA(p, s));
  f.IY(p, s) = inertia(pro(x, 4), f.DIA(p, s));
  f.EIZ(p, s) = e * f.IZ(p, s);
  f.EIY(p, s) = e * f.IY(p, s);
}

void sectionTable() {
  const SectionEnd top{PSECT.DIAT, PSECT.AREAT, PSECT.GJT,  PSECT.MNT, PSECT.VNT,
                       PSECT.IZT,  PSECT.IYT,   PSECT.EIZT, PSECT.EIYT};
  const SectionEnd bottom{PSECT.DIAB, PSECT.AREAB, PSECT.GJB,  PSECT.MNB, PSECT.VNB,
                          PSECT.IZB,  PSECT.IYB,   PSECT.EIZB, PSECT.EIYB};
  for (int p = 1; p <= NPPROP; ++p)
    for (int s = 1; s <= NSECT(p); ++s) {
      const int x = PSECT.IXSEC(p, s);
      PSECT.ITAPER(p, s) = XSTAPER(x);
      fillEnd(p, s, x, XSGEOT, XSPROT, top);
      fillEnd(p, s, x, XSGEOB, XSPROB, bottom);
    }
}

}  // namespace

void ECHOPROP() {
  workingCopy();
  propertyRows();
  sectionRows();
  crossSections();
  propertiesTable();
  sectionTable();
}

}  // namespace korva
