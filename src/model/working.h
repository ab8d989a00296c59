// Working tables that the input echo derives from the input tables and the
// analysis reads: the per-pile arrays (slot NPILES + 1 holds the embedded cap
// as a pseudo-pile), the pile-property arrays with the section table PSECT,
// the distributed-load profiles of the current case, and the
// current-analysis variables that are set again for every case and
// combination. One-based, first index fastest; the per-pile tables hold the
// run's pile slots (model/table.h). Lengths, forces and stresses are in the
// units of IUNITS (English: in, lbs, psi; SI: m, kN, kPa). X is vertical,
// positive downward.
#pragma once

#include "model/sizes.h"
#include "model/table.h"

namespace korva {

constexpr int MXSTFVAL = 25;  // foundation-stiffness values of one case

// ---- Pile arrangement (TABLE D), per pile slot -------------------------------
extern int NPILES;            // pile rows of the analysis, at most 2000
extern Tab1<double> CorX;     // X of the pile head, length
extern Tab1<double> CorY;     // Y of the pile head, length
extern Tab1<double> CorZ;     // Z of the pile head, length (3-D only)
extern Tab1<double> ALPHA;    // first pile angle: degrees until TABLE D ends, then rad
extern Tab1<double> BETA;     // second pile angle: degrees, then rad (vertical pile pi/2)
extern Tab1<double> ANG3;     // third pile angle, always 0
extern Tab1<double> GROUND;   // distance from the pile head down to the ground surface
extern Tab1<double> SPy;      // rotational head spring, bending in Y, force x length/rad
extern Tab1<double> SPz;      // rotational head spring, bending in Z
extern Tab1<double> FACTAX;   // axial load factor of the row
extern Tab1<double> NOPILE;   // piles the row stands for (plane analysis), a real
extern Tab1<int> CONNECTY;    // head connection, Y: 1 pinned, 2 fixed, other elastic
extern Tab1<int> CONNECTZ;    // head connection, Z
extern Tab1<int> IPROP;       // pile property number
extern Tab1<int> IPYSET;      // user p-y curve set, 0 = soil models
extern Tab1<int> ILSCRV;      // load-settlement curve: n > 0 user curve, -p generated
extern Tab1<int> ITRCRV;      // torque-rotation curve, same convention
extern Tab1<int> IRFLSET;     // set of reduction factors along depth (TABLE J1)
extern Tab1<double> PFAC;     // working p-multiplier
extern Tab1<double> YFAC;     // working y-multiplier
extern Tab1<double> PFACY;    // p-multiplier for movement along Y
extern Tab1<double> YFACY;    // y-multiplier for movement along Y
extern Tab1<double> PFACZ;    // p-multiplier for movement along Z
extern Tab1<double> YFACZ;    // y-multiplier for movement along Z
extern Tab1<double> SPACING;  // plane analysis: spacing perpendicular to the plane, length
extern Tab1<double> XHEAD;    // head X used by the depth look-ups, length
extern Tab1<double> YHEAD;    // head Y used by the reduction factors (plane), length
extern Tab1<double> BATTER;   // plane analysis: pile angle, rad

// ---- Embedded cap ------------------------------------------------------------
extern double CAPTOP;  // X of the cap top: smallest head X less the thickness XX
extern double CAPTHK;  // cap thickness, length (copy of XX)
extern double CAPWID;  // cap width, length (ZZ; the diagonal in 3-D)

// ---- Pile properties (TABLE E), 102 slots ------------------------------------
extern Tab1<int> NSECT;     // sections of the property, at most 20
extern Tab1<int> NINC;      // increments along the pile
extern Tab1<int> IPTYPE;    // 1 driven pile, 2 drilled shaft
extern Tab1<double> PLENG;  // pile length

// Section table: one field per column, each (102, 20) with the property index
// fastest. Section s spans FROM..TO below the head; a T field holds the value
// at FROM, a B field the value at TO.
struct SectionTable {
  Tab2<double> FROM{{MXPPROP, MXPSEC}}, TO{{MXPPROP, MXPSEC}};
  Tab2<int> IXSEC{{MXPPROP, MXPSEC}};   // cross section (position in XSECT)
  Tab2<int> ITAPER{{MXPPROP, MXPSEC}};  // 0 uniform, 1 tapered (copy of XSTAPER)
  Tab2<double> E{{MXPPROP, MXPSEC}};    // elastic modulus, stress
  Tab2<int> NLEIY{{MXPPROP, MXPSEC}};   // moment-curvature set, bending about y
  Tab2<int> NLEIZ{{MXPPROP, MXPSEC}};   // moment-curvature set, bending about z
  Tab2<double> DIAT{{MXPPROP, MXPSEC}}, DIAB{{MXPPROP, MXPSEC}};    // diameter, length
  Tab2<double> AREAT{{MXPPROP, MXPSEC}}, AREAB{{MXPPROP, MXPSEC}};  // area, length^2
  Tab2<double> IZT{{MXPPROP, MXPSEC}}, IZB{{MXPPROP, MXPSEC}};      // Iz, length^4
  Tab2<double> IYT{{MXPPROP, MXPSEC}}, IYB{{MXPPROP, MXPSEC}};      // Iy, length^4
  Tab2<double> GJT{{MXPPROP, MXPSEC}}, GJB{{MXPPROP, MXPSEC}};      // GJ, force x length^2
  Tab2<double> MNT{{MXPPROP, MXPSEC}}, MNB{{MXPPROP, MXPSEC}};      // Mn, force x length
  Tab2<double> VNT{{MXPPROP, MXPSEC}}, VNB{{MXPPROP, MXPSEC}};      // Vn, force
  Tab2<double> EIZT{{MXPPROP, MXPSEC}}, EIZB{{MXPPROP, MXPSEC}};    // E x Iz
  Tab2<double> EIYT{{MXPPROP, MXPSEC}}, EIYB{{MXPPROP, MXPSEC}};    // E x Iy
  Tab2<double> HZ{{MXPPROP, MXPSEC}}, HY{{MXPPROP, MXPSEC}};        // stress depths, never filled
  Tab2<int> ISHAPE{{MXPPROP, MXPSEC}};                              // shape code, never filled
};
extern SectionTable PSECT;

// ---- Distributed loads of the current case or combination, per pile ---------
extern Tab1<int> NDLPT;       // load points of the pile, 0 = no distributed load
extern Tab2<double> DLDEPTH;  // (piles, 101) depth of the point below the head, length
extern Tab2<double> DLPROFY;  // (piles, 101) intensity along local y, force/length
extern Tab2<double> DLPROFZ;  // (piles, 101) intensity along local z (0 in a plane analysis)
extern Tab1<double> DLAXSUM;  // axial load lumped at the head from global loads, force
extern int KDLAX;             // 1 when some pile has a lumped axial load

// ---- Soil movement (TABLE J2) of every pile, 2001 piles x 25 points --------------
// The points of TABLE J2 as a pile meets them, rebuilt by SMSETUP for the pile
// at every lateral solution that uses them: depth below the pile head, length,
// and the movement resolved onto the pile's local y and z axes, length.
extern Tab2<double> SMPDEP;  // (piles, 25)
extern Tab2<double> SMPY;    // (piles, 25)
extern Tab2<double> SMPZ;    // (piles, 25)
// Load factor of the load step the cap solution is solving: the soil
// movement grows with the load (1.0 when no step is run, the last factor in
// the print pass). Set by the cap solutions before their pile loops.
extern double SMFAC;

// ---- Current-analysis variables ----------------------------------------------
extern int ICASE;            // load case under analysis
extern int ICOMB;            // load combination under analysis, 0 while cases run
extern double NCYCLE;        // number of cycles of a cyclic loading
extern int NTHREQ;           // requested thread count, 0 = automatic
extern int MAXITF;           // iteration limit of the foundation analysis
extern int MAXITLLP;         // iteration limit of the lateral pile analysis
extern int IPRINT;           // print level: 0 cap, 1 cap and heads, 2+ along piles
extern int IPRNOD;           // node step of the along-pile print
extern int KSTATIC;          // 1 static, 0 cyclic
extern int KALTOL;           // nonzero: alternative cap tolerances TOLDEF, TOLROT
extern int KAXVAR;           // 1: variation of axial load at the piles
extern double TOLCAP;        // tolerance on the cap movement
extern double TOLPIL;        // tolerance on the pile deflections, length
extern double FACINC;        // load-increment factor
extern double FACMIN;        // minimum load-increment factor
extern double TOLDEF;        // alternative cap deflection tolerance, length
extern double TOLROT;        // alternative cap rotation tolerance, rad
extern double BENDRF;        // bending resistance factor (1.0 for a load case)
extern double SHEARRF;       // shear resistance factor (1.0 for a load case)
extern int KPASS;            // pass: PASS_ITER, PASS_PRINT or PASS_STIFF (below)
extern int KFSTIF;           // foundation-stiffness option of the case
extern int NSTLEV;           // foundation-stiffness values of the case
extern Tab1<double> STFVAL;  // (25) the case's foundation-stiffness values
extern int KPRTNOD;          // print level the result tables of the current case are written with
extern double PI;            // 3.14159 (single precision) as read, pi after TABLE D

// Passes of the pile solutions (KPASS).
constexpr int PASS_ITER = 0;   // the cap iteration: nothing is stored
constexpr int PASS_PRINT = 1;  // at the settled cap: results and envelopes are stored
constexpr int PASS_STIFF = 2;  // at a settled trial: equivalent stiffnesses are stored

}  // namespace korva
