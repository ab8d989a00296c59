/*
 * Defines the storage for the working tables and current-analysis variables declared in
 * model/working.h, each starting at zero except SMFAC, which starts at 1.0. resetWorking puts
 * every one of them back to those start values. It is handed to a file-scope ResetHook object so
 * that a run can return to the fresh-process state.
 */
#include "model/working.h"

#include "model/input.h"
#include "model/reset.h"

namespace korva {

int NPILES = 0;
Tab1<double> CorX(PILES);
Tab1<double> CorY(PILES);
Tab1<double> CorZ(PILES);
Tab1<double> ALPHA(PILES);
Tab1<double> BETA(PILES);
Tab1<double> ANG3(PILES);
Tab1<double> GROUND(PILES);
Tab1<double> SPy(PILES);
Tab1<double> SPz(PILES);
Tab1<double> FACTAX(PILES);
Tab1<double> NOPILE(PILES);
Tab1<int> CONNECTY(PILES);
Tab1<int> CONNECTZ(PILES);
Tab1<int> IPROP(PILES);
Tab1<int> IPYSET(PILES);
Tab1<int> ILSCRV(PILES);
Tab1<int> ITRCRV(PILES);
Tab1<int> IRFLSET(PILES);
Tab1<double> PFAC(PILES);
Tab1<double> YFAC(PILES);
Tab1<double> PFACY(PILES);
Tab1<double> YFACY(PILES);
Tab1<double> PFACZ(PILES);
Tab1<double> YFACZ(PILES);
Tab1<double> SPACING(PILES);
Tab1<double> XHEAD(PILES);
Tab1<double> YHEAD(PILES);
Tab1<double> BATTER(PILES);

double CAPTOP = 0.0;
double CAPTHK = 0.0;
double CAPWID = 0.0;

// The property tables are sized by MXPPROP, not by the pile slots, yet resetWorking clears them
// alongside the per-pile tables.
Tab1<int> NSECT({MXPPROP});
Tab1<int> NINC({MXPPROP});
Tab1<int> IPTYPE({MXPPROP});
Tab1<double> PLENG({MXPPROP});
SectionTable PSECT;

Tab1<int> NDLPT(PILES);
Tab2<double> DLDEPTH(PILES, {MXDLPT});
Tab2<double> DLPROFY(PILES, {MXDLPT});
Tab2<double> DLPROFZ(PILES, {MXDLPT});
Tab1<double> DLAXSUM(PILES);
int KDLAX = 0;

Tab2<double> SMPDEP(PILES, {MXJ2PT});
Tab2<double> SMPY(PILES, {MXJ2PT});
Tab2<double> SMPZ(PILES, {MXJ2PT});
// 1.0 is the factor when no load step is run, so resetWorking restores 1.0 here, not 0.
double SMFAC = 1.0;

int ICASE = 0;
int ICOMB = 0;
double NCYCLE = 0.0;
int NTHREQ = 0;
int MAXITF = 0;
int MAXITLLP = 0;
int IPRINT = 0;
int IPRNOD = 0;
int KSTATIC = 0;
int KALTOL = 0;
int KAXVAR = 0;
double TOLCAP = 0.0;
double TOLPIL = 0.0;
double FACINC = 0.0;
double FACMIN = 0.0;
double TOLDEF = 0.0;
double TOLROT = 0.0;
double BENDRF = 0.0;
double SHEARRF = 0.0;
// PASS_ITER is 0, so the plain 0 that resetWorking assigns gives the same starting pass.
int KPASS = PASS_ITER;
int KFSTIF = 0;
int NSTLEV = 0;
Tab1<double> STFVAL({MXSTFVAL});
int KPRTNOD = 0;
double PI = 0.0;

namespace {

// Zeroes all 28 SectionTable columns through two pointer lists, doubles first and then ints. A
// column added to SectionTable keeps its old values across resets unless it is also added to one
// of these lists.
void resetSectionTable(SectionTable& t) {
  for (Tab2<double>* f : {&t.FROM, &t.TO,   &t.E,    &t.DIAT, &t.DIAB, &t.AREAT, &t.AREAB, &t.IZT,
                          &t.IZB,  &t.IYT,  &t.IYB,  &t.GJT,  &t.GJB,  &t.MNT,   &t.MNB,   &t.VNT,
                          &t.VNB,  &t.EIZT, &t.EIZB, &t.EIYT, &t.EIYB, &t.HZ,    &t.HY})
    f->fill(0.0);
  for (Tab2<int>* f : {&t.IXSEC, &t.ITAPER, &t.NLEIY, &t.NLEIZ, &t.ISHAPE}) f->fill(0);
}

// Fresh-process state: every working table and variable zero.
void resetWorking() {
  NPILES = 0;
  // PLENG and STFVAL are not per-pile tables; they share this list only because they are also
  // one-index double tables.
  for (Tab1<double>* a : {&CorX,  &CorY,    &CorZ,   &ALPHA, &BETA,   &ANG3,  &GROUND,  &SPy,
                          &SPz,   &FACTAX,  &NOPILE, &PFAC,  &YFAC,   &PFACY, &YFACY,   &PFACZ,
                          &YFACZ, &SPACING, &XHEAD,  &YHEAD, &BATTER, &PLENG, &DLAXSUM, &STFVAL})
    a->fill(0.0);
  for (Tab1<int>* a : {&CONNECTY, &CONNECTZ, &IPROP, &IPYSET, &ILSCRV, &ITRCRV, &IRFLSET, &NSECT,
                       &NINC, &IPTYPE, &NDLPT})
    a->fill(0);
  CAPTOP = CAPTHK = CAPWID = 0.0;
  resetSectionTable(PSECT);
  DLDEPTH.fill(0.0);
  DLPROFY.fill(0.0);
  DLPROFZ.fill(0.0);
  KDLAX = 0;
  SMPDEP.fill(0.0);
  SMPY.fill(0.0);
  SMPZ.fill(0.0);
  SMFAC = 1.0;
  ICASE = ICOMB = 0;
  NCYCLE = 0.0;
  NTHREQ = MAXITF = MAXITLLP = IPRINT = IPRNOD = KSTATIC = KALTOL = KAXVAR = 0;
  TOLCAP = TOLPIL = FACINC = FACMIN = TOLDEF = TOLROT = 0.0;
  BENDRF = SHEARRF = 0.0;
  KPASS = KFSTIF = NSTLEV = KPRTNOD = 0;
  PI = 0.0;
}

// The hook is only ever constructed, so resetWorking, inside the anonymous namespace, is reachable
// only through it.
const ResetHook hook(&resetWorking);

}  // namespace

}  // namespace korva
