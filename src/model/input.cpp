/*
 * Defines every input count, switch, text and table, and the reset that returns them to
 * fresh-process values. The clear overloads choose the fresh value by kind: 0 for an int or
 * double, a default Text for a text, and T{} in every cell of a table. clearAll applies the
 * matching overload to each argument in turn through a fold expression. resetInputTables clears
 * the entries block by block and then puts back the starting unit system and analysis type.
 */
#include "model/input.h"

#include "model/reset.h"

namespace korva {

Text<4> CEND;
Text<80> TITLE1;
Text<80> TITLE2;
int IUNITS = 1;
int IANTYP = 2;
int KCAPOPT = 0;
int KPLATE = 0;
int KPYIN = 0;
int KTABH = 0;
int KTABI = 0;
int KRFMODE = 0;
int KMPHI = 0;
int KAXFAC = 0;
int KPYGEN = 0;
int KJ1 = 0;
int KJ2 = 0;
int KPLOT = 0;
int KPLBIN = 0;
double RFDIRY = 0.0;
double RFDIRZ = 0.0;
int NLSPT = 0;
double EPS5 = 0.0;
double EPS6 = 0.0;
double EPS14 = 0.0;
double YY = 0.0;
double ZZ = 0.0;
double ZZINP = 0.0;
double XX = 0.0;
int KCAPEMB = 0;
int KCAPSOIL = 0;
int NCAPINC = 0;
double K50 = 0.0;
double FULT = 0.0;
double YMAX = 0.0;
double PLXC = 0.0;
double PLYC = 0.0;
int NPLX = 0;
int NPLY = 0;
double PLE = 0.0;
double PLNU = 0.0;
int NLCASE = 0;
int KENVLC = 0;
int IPLENVC = 0;
int IPNENVC = 0;
// Every LC table has 100 rows in its first index, and so does every CB table below. IPENVC and
// IPENVM have 25 entries, as many as the second index of LCPRINT and CBPRINT.
Tab1<int> IPENVC({25});
Tab2<int> LCCTRL({100, 7});
Tab2<double> LCRCTL({100, 4});
Tab1<Text<80>> LCNAME({100});
Tab2<int> LCOPT({100, 7});
Tab1<int> LCSPEC({100});
Tab1<int> LCIPRT({100});
Tab1<int> LCIPRN({100});
Tab1<double> LCSCALE({100});
Tab1<int> LCKALT({100});
Tab1<double> LCTDEF({100});
Tab1<double> LCTROT({100});
Tab1<int> LCKAXV({100});
Tab1<int> LCSKIP({100});
Tab2<int> LCPRINT({100, 25});
Tab1<int> NCONC({100});
// 100 x 100 x 9 = 90,000 doubles, about 720 KB, written with zeros by each reset.
Tab3<double> LCCONC({100, 100, 9});
Tab1<int> NDLOAD({100});
Tab3<int> LCDIST({100, 100, 7});
Tab3<double> LCDFAC({100, 100, 2});
Tab1<int> NLCSTF({100});
Tab2<double> LCSTIF({100, 25});
Tab2<int> LCDOFK({100, 6});
Tab2<double> LCDOFV({100, 12});
Tab2<double> LCDOFX({100, 3});
int NCOMB = 0;
int KENVCB = 0;
int IPLENVM = 0;
int IPNENVM = 0;
Tab1<int> IPENVM({25});
Tab2<int> CBCTRL({100, 7});
Tab2<double> CBRCTL({100, 4});
Tab1<Text<80>> CBNAME({100});
Tab2<double> CBRF({100, 2});
Tab2<int> CBOPT({100, 3});
Tab1<double> CBTDEF({100});
Tab1<double> CBTROT({100});
Tab1<int> CBKAXV({100});
Tab1<int> CBSKIP({100});
Tab2<int> CBPRINT({100, 25});
Tab1<int> NCBMEM({100});
Tab2<int> CBMEMB({100, 100});
Tab2<double> CBFACT({100, 100});
int NDLSET = 0;
Tab1<int> NDLSPT({2000});
// DLSDEP and DLSLOAD each hold 2000 x 101 = 202,000 doubles, about 1.6 MB apiece.
Tab2<double> DLSDEP({2000, 101});
Tab2<double> DLSLOAD({2000, 101});
int NPG = 0;
// The pile-group tables take PILES as their first argument, as the per-pile result tables do, so
// their row count follows the run's pile slots rather than a literal.
Tab2<int> PGINT(PILES, {8});
Tab2<double> PGREAL(PILES, {7});
Tab2<double> PGGEOM(PILES, {6});
int NPG2D = 0;
Tab2<int> PGINT2D(PILES, {6});
Tab2<double> PGREAL2D(PILES, {5});
Tab2<double> PGGEOM2D(PILES, {4});
int NPPROP = 0;
Tab1<int> PPNSEC({50});
Tab1<int> PPNINC({50});
Tab1<double> PPLEN({50});
Tab1<int> PPTYPE({50});
Tab2<double> PPFROM({50, 20});
Tab2<double> PPTO({50, 20});
Tab2<int> PPXSEC({50, 20});
Tab2<double> PPE({50, 20});
Tab2<int> PPNLEY({50, 20});
Tab2<int> PPNLEZ({50, 20});
int NXSECT = 0;
Tab1<int> XSTYPE({100});
Tab1<Text<80>> XSNAME({100});
Tab2<double> XSGEOT({100, 8});
Tab2<double> XSPROT({100, 10});
Tab1<int> XSTAPER({100});
Tab2<double> XSGEOB({100, 8});
Tab2<double> XSPROB({100, 10});
int NLAYER = 0;
Tab1<int> SLTYPE({20});
Tab1<double> SLXTOP({20});
Tab1<double> SLXBOT({20});
Tab1<int> SLNROW({20});
Tab1<int> SLNVAL({20});
Tab3<double> SLVAL({20, 2, 10});
int NPYPRT = 0;
Tab1<int> PRGROUP({50});
Tab1<double> PRDEPTH({50});
Tab1<int> PRNDEF({50});
Tab2<double> PRDEFL({50, 25});
int NPYGIN = 0;
Tab1<int> PYGNCV({50});
Tab2<double> PYGDEP({50, 20});
Tab2<int> PYGNPT({50, 20});
// 49 points per curve is one fewer than MXPYPLN, whose first plane of PYY holds the curve's X.
Tab3<double> PYGP({50, 20, 49});
Tab3<double> PYGY({50, 20, 49});
int NAXHIN = 0;
Tab1<int> AXHNPT({50});
// 50 curves of 50 points, the same extents (MXCVSET, MXCVPT) as the working tables AXUD and AXUL.
Tab2<double> AXHLOAD({50, 50});
Tab2<double> AXHDISP({50, 50});
int NTQIIN = 0;
Tab1<int> TQINPT({50});
Tab2<double> TQITORQ({50, 50});
Tab2<double> TQIROT({50, 50});
int NMPJIN = 0;
Tab1<int> MPJNCV({50});
Tab2<double> MPJAXL({50, 20});
Tab2<int> MPJNPT({50, 20});
Tab3<double> MPJMOM({50, 20, 149});
Tab3<double> MPJCURV({50, 20, 149});
int NJ1SET = 0;
Tab1<int> J1SET({100});
Tab1<int> NJ1PT({100});
Tab2<double> J1DEP({100, 50});
Tab2<double> J1PFAC({100, 50});
Tab2<double> J1YFAC({100, 50});
int NJ2PT = 0;
Tab1<double> J2DEP({25});
Tab1<double> J2MOVY({25});
Tab1<double> J2MOVZ({25});
int NPLSEG = 0;
int KPYDEF = 0;
int KPLDF2 = 0;
int NPYDEF = 0;
Tab1<double> PLTDEFL({25});
int NPLDF2 = 0;
Tab1<double> PLTDEF2({25});

namespace {

// The fresh-process value of each kind of entry: zero, or blanks for a text.
void clear(int& v) { v = 0; }
void clear(double& v) { v = 0.0; }
template <int N>
void clear(Text<N>& t) {
  t = Text<N>();
}
// Fills table cells with T{}: 0 for the numeric tables and a default Text for LCNAME, CBNAME and
// XSNAME.
template <class T, int R>
void clear(Table<T, R>& t) {
  t.fill(T{});
}
// The comma fold clears the arguments from left to right. An argument with no clear overload stops
// compilation instead of being left as it was.
template <class... E>
void clearAll(E&... e) {
  (clear(e), ...);
}

}  // namespace

// Fresh-process state: every count, switch and value zero, every text blank.
// The unit system and analysis type start as English and plane, so that the
// routines driven alone (tests, benchmarks) see a meaningful pair; READIN
// always reads both.
void resetInputTables() {
  clearAll(CEND, TITLE1, TITLE2);
  clearAll(KCAPOPT, KPLATE, KPYIN, KTABH, KTABI, KRFMODE, KMPHI, KAXFAC, KPYGEN, KJ1, KJ2, KPLOT,
           KPLBIN, RFDIRY, RFDIRZ, NLSPT, EPS5, EPS6, EPS14);
  // Set after the clearAll calls so they stay as set, and kept equal to the initializers of IUNITS
  // and IANTYP.
  IUNITS = 1;
  IANTYP = 2;
  clearAll(YY, ZZ, ZZINP, XX, KCAPEMB, KCAPSOIL, NCAPINC, K50, FULT, YMAX, PLXC, PLYC, NPLX, NPLY,
           PLE, PLNU);
  clearAll(NLCASE, KENVLC, IPLENVC, IPNENVC, IPENVC, LCCTRL, LCRCTL, LCNAME, LCOPT, LCSPEC, LCIPRT,
           LCIPRN, LCSCALE, LCKALT, LCTDEF, LCTROT, LCKAXV, LCSKIP, LCPRINT, NCONC, LCCONC, NDLOAD,
           LCDIST, LCDFAC, NLCSTF, LCSTIF, LCDOFK, LCDOFV, LCDOFX);
  clearAll(NCOMB, KENVCB, IPLENVM, IPNENVM, IPENVM, CBCTRL, CBRCTL, CBNAME, CBRF, CBOPT, CBTDEF,
           CBTROT, CBKAXV, CBSKIP, CBPRINT, NCBMEM, CBMEMB, CBFACT);
  clearAll(NDLSET, NDLSPT, DLSDEP, DLSLOAD);
  clearAll(NPG, PGINT, PGREAL, PGGEOM, NPG2D, PGINT2D, PGREAL2D, PGGEOM2D);
  clearAll(NPPROP, PPNSEC, PPNINC, PPLEN, PPTYPE, PPFROM, PPTO, PPXSEC, PPE, PPNLEY, PPNLEZ);
  clearAll(NXSECT, XSTYPE, XSNAME, XSGEOT, XSPROT, XSTAPER, XSGEOB, XSPROB);
  clearAll(NLAYER, SLTYPE, SLXTOP, SLXBOT, SLNROW, SLNVAL, SLVAL);
  clearAll(NPYPRT, PRGROUP, PRDEPTH, PRNDEF, PRDEFL);
  clearAll(NPYGIN, PYGNCV, PYGDEP, PYGNPT, PYGP, PYGY);
  clearAll(NAXHIN, AXHNPT, AXHLOAD, AXHDISP, NTQIIN, TQINPT, TQITORQ, TQIROT);
  clearAll(NMPJIN, MPJNCV, MPJAXL, MPJNPT, MPJMOM, MPJCURV);
  clearAll(NJ1SET, J1SET, NJ1PT, J1DEP, J1PFAC, J1YFAC, NJ2PT, J2DEP, J2MOVY, J2MOVZ);
  clearAll(NPLSEG, KPYDEF, KPLDF2, NPYDEF, PLTDEFL, NPLDF2, PLTDEF2);
}
namespace {
// resetInputTables lies outside the unnamed namespace and has external linkage, unlike the other
// reset functions, so it can be called directly as well as being passed to this hook.
const ResetHook hook(&resetInputTables);
}  // namespace

}  // namespace korva
