// Input tables: everything READIN reads from the input data file, under the
// names and layouts of the input description. All tables are one-based with
// the first index fastest, the pile-group rows per-pile tables sized by their
// count (model/table.h); rows beyond the current counts are not used.
// Lengths, forces and stresses are in the units of IUNITS (English: in, lbs,
// psi; SI: m, kN, kPa); angles in degrees as read.
#pragma once

#include "model/sizes.h"
#include "model/table.h"

namespace korva {

// Maximum sizes of the input tables that sizes.h does not hold.
constexpr int MXPYPRT = 50;   // print requests of generated p-y curves
constexpr int MXPRDEF = 25;   // user deflections of one print request and of a plot list
constexpr int MXPYSET = 50;   // user p-y curve sets (TABLE G)
constexpr int MXPYCV = 20;    // curves of one p-y set
constexpr int MXPYPT = 49;    // points of one user p-y curve
constexpr int MXAXCV = 50;    // axial load-displacement curves (TABLE H), torque-rotation (TABLE I)
constexpr int MXAXPT = 50;    // points of one TABLE H or TABLE I curve
constexpr int MXMPSET = 50;   // moment-curvature sets (TABLE J)
constexpr int MXMPCV = 20;    // axial load levels of one moment-curvature set
constexpr int MXMPPT = 149;   // points of one moment-curvature curve
constexpr int MXJ1SET = 100;  // sets of reduction factors along depth (TABLE J1)
constexpr int MXJ1PT = 50;    // points of one J1 set
constexpr int MXJ2PT = 25;    // soil-movement points (TABLE J2)
constexpr int MXCONC = 100;   // concentrated loads of one load case
constexpr int MXDLOAD = 100;  // distributed-load assignments of one load case
constexpr int MXLCSTF = 25;   // foundation-stiffness values of one load case
constexpr int MXSLROW = 2;    // value rows of a soil layer (top, bottom)
constexpr int MXSLVAL = 10;   // values per row of a soil layer
constexpr int NPRFLG = 25;    // result-print flags (one per along-pile quantity)

// ---- Titles ---------------------------------------------------------------
extern Text<4> CEND;     // "END ", stored just before TITLE1
extern Text<80> TITLE1;  // heads the echo and the reports
extern Text<80> TITLE2;  // read, used by nothing

// ---- Control line (section 1) ----------------------------------------------
extern int IUNITS;     // unit system: 1 English, 2 SI, 3 other
extern int IANTYP;     // analysis type: 2 plane, 3 three-dimensional
extern int KCAPOPT;    // > 1: the cap is embedded and the embedded-cap line follows
extern int KPLATE;     // > 0: plate line follows; 2 = write the plate decks only
extern int KPYIN;      // 1: user p-y curve sets (TABLE G)
extern int KTABH;      // 1: axial load vs displacement curves (TABLE H)
extern int KTABI;      // 1: torque vs rotation curves (TABLE I)
extern int KRFMODE;    // group reduction factors: 0 none, 1 by cap movement, 2 user, 3 by direction
extern int KMPHI;      // 1: moment-curvature sets (TABLE J), nonlinear bending stiffness
extern int KAXFAC;     // nonzero: the pile-group echo shows the axial-load factor
extern int KPYGEN;     // 1: print generated p-y curves (section 10)
extern int KJ1;        // 1: reduction factors along depth (TABLE J1)
extern int KJ2;        // 1: soil movement along depth (TABLE J2)
extern int KPLOT;      // 1: plot options follow; curve blocks on the plot data file
extern int KPLBIN;     // plot data file: 0 formatted text, otherwise unformatted records
extern double RFDIRY;  // cap movement direction for KRFMODE = 3, Y component (1.0 when absent)
extern double RFDIRZ;  // Z component
extern int NLSPT;      // points of the plot file's load-settlement and torque curves (19)

// A plane analysis (IANTYP 2) moves the cap in three degrees of freedom and
// bends the piles in one plane; any other analysis type is three-dimensional,
// six cap degrees of freedom.
inline bool planeAnalysis() { return IANTYP == 2; }

// Small constants READIN sets at the start of every run.
extern double EPS5;   // 1.0E-5
extern double EPS6;   // 1.0E-6
extern double EPS14;  // 1.0E-14 (double; the single-precision one is EPS14F, model/f32.h)

// ---- Pile cap (section 2) ---------------------------------------------------
extern double YY;     // cap length, in or m
extern double ZZ;     // cap width, in or m (ECHOIN replaces it by the diagonal in 3-D)
extern double XX;     // cap thickness, in or m
extern double ZZINP;  // cap width as read: the plate of a flexible cap spans it, not the diagonal
extern int KCAPEMB;   // 0: passive resistance as equivalent lateral load, else as a spring
extern int KCAPSOIL;  // passive-resistance model of the cap (echoed only)
extern int NCAPINC;   // depth increments over the embedded cap thickness
extern double K50;    // modulus of the cap model, force/length/length (echoed only)
extern double FULT;   // ultimate resistance of the cap model, force/length (echoed only)
extern double YMAX;   // deflection of the cap model, length (echoed only)
extern double PLXC;   // X offset of the cap centre for the plate mesh
extern double PLYC;   // Y offset of the cap centre for the plate mesh
extern int NPLX;      // plate elements along the cap length
extern int NPLY;      // plate elements along the cap width
extern double PLE;    // Young modulus of the plate, stress
extern double PLNU;   // Poisson ratio of the plate

// ---- Load cases (section 3) -------------------------------------------------
extern int NLCASE;
extern int KENVLC;           // > 0: envelopes over the load cases, flags IPENVC follow
extern int IPLENVC;          // print level of the load-case envelopes
extern int IPNENVC;          // node step of the load-case envelopes
extern Tab1<int> IPENVC;     // (25)
extern Tab2<int> LCCTRL;     // (100, 7) control integers: 3 threads, 4 static, 5 cycles, 6-7 limits
extern Tab2<double> LCRCTL;  // (100, 4) TOLCAP, TOLPIL, FACINC, FACMIN
extern Tab1<Text<80>> LCNAME;  // (100)
extern Tab2<int> LCOPT;        // (100, 7) 1 load type, 2 stiffness option, 3-4 estimation, 7 lump
extern Tab1<int> LCSPEC;       // (100) 1: specified cap displacements or loads follow
extern Tab1<int> LCIPRT;       // (100) print level
extern Tab1<int> LCIPRN;       // (100) node step of the along-pile print
extern Tab1<double> LCSCALE;   // (100) scale factor of the loads
extern Tab1<int> LCKALT;       // (100) nonzero: alternative cap tolerances
extern Tab1<double> LCTDEF;    // (100) alternative cap deflection tolerance, length
extern Tab1<double> LCTROT;    // (100) alternative cap rotation tolerance, rad
extern Tab1<int> LCKAXV;       // (100) 1: variation of axial load at the piles
extern Tab1<int> LCSKIP;       // (100) 1: the case is not analysed
extern Tab2<int> LCPRINT;      // (100, 25) result-print flags
extern Tab1<int> NCONC;        // (100)
extern Tab3<double> LCCONC;    // (100, 100, 9) PX, PY, MZ, PZ, MY, MX, X, Y, Z
extern Tab1<int> NDLOAD;       // (100)
extern Tab3<int> LCDIST;       // (100, 100, 7) NL, AXIS, INI_PILE, END_PILE, INC_PILE, SET_Y, SET_Z
extern Tab3<double> LCDFAC;    // (100, 100, 2) FACTOR_Y, FACTOR_Z
extern Tab1<int> NLCSTF;       // (100) foundation-stiffness values of the case
extern Tab2<double> LCSTIF;    // (100, 25)
extern Tab2<int> LCDOFK;     // (100, 6) DOF order 1, 2, 6, 3, 5, 4: 0 displacement given, else load
extern Tab2<double> LCDOFV;  // (100, 12) (displacement, load) pairs in the same order
extern Tab2<double> LCDOFX;  // (100, 3) point of the specified values, X, Y, Z

// ---- Load combinations (section 4) ------------------------------------------
extern int NCOMB;
extern int KENVCB;  // > 0: envelopes over the combinations, flags IPENVM follow
extern int IPLENVM;
extern int IPNENVM;
extern Tab1<int> IPENVM;       // (25)
extern Tab2<int> CBCTRL;       // (100, 7) as LCCTRL
extern Tab2<double> CBRCTL;    // (100, 4) as LCRCTL
extern Tab1<Text<80>> CBNAME;  // (100)
extern Tab2<double> CBRF;      // (100, 2) bending and shear resistance factors
extern Tab2<int> CBOPT;        // (100, 3) print level, node step, alternative-tolerance switch
extern Tab1<double> CBTDEF;    // (100)
extern Tab1<double> CBTROT;    // (100)
extern Tab1<int> CBKAXV;       // (100)
extern Tab1<int> CBSKIP;       // (100)
extern Tab2<int> CBPRINT;      // (100, 25)
extern Tab1<int> NCBMEM;       // (100) member cases
extern Tab2<int> CBMEMB;       // (100, 100) member load case (order number)
extern Tab2<double> CBFACT;    // (100, 100) load factor of the member

// ---- Distributed-load sets (section 5) --------------------------------------
extern int NDLSET;
extern Tab1<int> NDLSPT;      // (2000)
extern Tab2<double> DLSDEP;   // (2000, 101) depth, length
extern Tab2<double> DLSLOAD;  // (2000, 101) load intensity, force/length

// ---- Pile groups (section 6), three-dimensional form ------------------------
extern int NPG;
extern Tab2<int> PGINT;      // (piles, 8) CONNECTY, CONNECTZ, prop, p-y set, L-S, T-R, R-F-L set, -
extern Tab2<double> PGREAL;  // (piles, 7) SPy, SPz, PFAC-Y, YFAC-Y, PFAC-Z, YFAC-Z, FACTAX
extern Tab2<double> PGGEOM;  // (piles, 6) CorX, CorY, CorZ, ALPHA, BETA (deg), GROUND

// ---- Pile groups (section 6), plane form ------------------------------------
extern int NPG2D;
extern Tab2<int> PGINT2D;      // (piles, 6) CONNECT, piles, prop, p-y set, L-S, R-F-L set
extern Tab2<double> PGREAL2D;  // (piles, 5) SPRING, SPACING, PFAC, YFAC, FACTAX
extern Tab2<double> PGGEOM2D;  // (piles, 4) VERT, HOR, SLOPE (deg), GROUND

// ---- Pile properties (section 7) --------------------------------------------
extern int NPPROP;
extern Tab1<int> PPNSEC;     // (50) sections of the property
extern Tab1<int> PPNINC;     // (50) increments along the pile (PPNINC + 1 nodes)
extern Tab1<double> PPLEN;   // (50) pile length
extern Tab1<int> PPTYPE;     // (50) 1 driven pile, 2 drilled shaft
extern Tab2<double> PPFROM;  // (50, 20) start of the section below the head
extern Tab2<double> PPTO;    // (50, 20) end of the section
extern Tab2<int> PPXSEC;     // (50, 20) cross section (order number)
extern Tab2<double> PPE;     // (50, 20) elastic modulus, stress
extern Tab2<int> PPNLEY;     // (50, 20) moment-curvature set, bending about y
extern Tab2<int> PPNLEZ;     // (50, 20) moment-curvature set, bending about z

// ---- Cross sections (section 8) ---------------------------------------------
extern int NXSECT;
extern Tab1<int> XSTYPE;       // (100) 0 general, 1 circular pipe, 2 rectangular pipe, 3 I, else H
extern Tab1<Text<80>> XSNAME;  // (100)
extern Tab2<double> XSGEOT;    // (100, 8) geometry at the top
extern Tab2<double> XSPROT;    // (100, 10) properties at the top (column 10 always 0)
extern Tab1<int> XSTAPER;      // (100) > 0: tapered, bottom values given
extern Tab2<double> XSGEOB;    // (100, 8) geometry at the bottom
extern Tab2<double> XSPROB;    // (100, 10) properties at the bottom

// ---- Soil layers (section 9) ------------------------------------------------
extern int NLAYER;
extern Tab1<int> SLTYPE;     // (20) soil model code (SOIL_* of model/soil.h)
extern Tab1<double> SLXTOP;  // (20) X of the layer top
extern Tab1<double> SLXBOT;  // (20) X of the layer bottom
extern Tab1<int> SLNROW;     // (20) value rows given (1 top, 2 bottom)
extern Tab1<int> SLNVAL;     // (20) values per row
extern Tab3<double> SLVAL;   // (20, 2, 10) layer, row, value number

// ---- Print requests of generated p-y curves (section 10) --------------------
extern int NPYPRT;
extern Tab1<int> PRGROUP;     // (50) pile-group row
extern Tab1<double> PRDEPTH;  // (50) depth of the curve
extern Tab1<int> PRNDEF;      // (50) user deflections of the curve
extern Tab2<double> PRDEFL;   // (50, 25)

// ---- User p-y curves, TABLE G (section 11) ----------------------------------
extern int NPYGIN;
extern Tab1<int> PYGNCV;     // (50)
extern Tab2<double> PYGDEP;  // (50, 20) X of the curve
extern Tab2<int> PYGNPT;     // (50, 20)
extern Tab3<double> PYGP;    // (50, 20, 49) soil reaction, force/length
extern Tab3<double> PYGY;    // (50, 20, 49) deflection, length

// ---- Axial load vs displacement, TABLE H (section 12) -----------------------
extern int NAXHIN;
extern Tab1<int> AXHNPT;      // (50)
extern Tab2<double> AXHLOAD;  // (50, 50) axial load, force
extern Tab2<double> AXHDISP;  // (50, 50) axial displacement, length

// ---- Torque vs rotation, TABLE I (section 13) -------------------------------
extern int NTQIIN;
extern Tab1<int> TQINPT;      // (50)
extern Tab2<double> TQITORQ;  // (50, 50) torque, force x length
extern Tab2<double> TQIROT;   // (50, 50) rotation, rad

// ---- Moment-curvature sets, TABLE J (section 14) ----------------------------
extern int NMPJIN;
extern Tab1<int> MPJNCV;      // (50)
extern Tab2<double> MPJAXL;   // (50, 20) axial load of the curve
extern Tab2<int> MPJNPT;      // (50, 20)
extern Tab3<double> MPJMOM;   // (50, 20, 149) moment, force x length
extern Tab3<double> MPJCURV;  // (50, 20, 149) curvature, rad/length

// ---- Reduction factors along depth, TABLE J1 (section 15) -------------------
extern int NJ1SET;
extern Tab1<int> J1SET;      // (100) set number as written, unused
extern Tab1<int> NJ1PT;      // (100)
extern Tab2<double> J1DEP;   // (100, 50)
extern Tab2<double> J1PFAC;  // (100, 50) p-multiplier
extern Tab2<double> J1YFAC;  // (100, 50) y-multiplier

// ---- Soil movement, TABLE J2 (section 16) -----------------------------------
extern int NJ2PT;            // 0 when the section is absent
extern Tab1<double> J2DEP;   // (25)
extern Tab1<double> J2MOVY;  // (25) soil movement along Y, length
extern Tab1<double> J2MOVZ;  // (25) soil movement along Z, length

// ---- Plot options (section 17) ----------------------------------------------
extern int NPLSEG;            // depth segments per pile in the plot data file
extern int KPYDEF;            // 1: first deflection list follows
extern int KPLDF2;            // 1: second deflection list follows
extern int NPYDEF;            // deflections in the first list (0: model default points)
extern Tab1<double> PLTDEFL;  // (25)
extern int NPLDF2;
extern Tab1<double> PLTDEF2;  // (25) read, used by nothing

// Restores every input table to the fresh-process state (registered with the
// per-run reset; callable alone where only the input tables matter).
void resetInputTables();

}  // namespace korva
