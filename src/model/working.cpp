#include "model/working.h"

#include "model/input.h"
#include "model/reset.h"

namespace korva {

int NPILES = 0;
Tab1<double> CorX({MXPSLOT});
Tab1<double> CorY({MXPSLOT});
Tab1<double> CorZ({MXPSLOT});
Tab1<double> ALPHA({MXPSLOT});
Tab1<double> BETA({MXPSLOT});
Tab1<double> ANG3({MXPSLOT});
Tab1<double> GROUND({MXPSLOT});
Tab1<double> SPy({MXPSLOT});
Tab1<double> SPz({MXPSLOT});
Tab1<double> FACTAX({MXPSLOT});
Tab1<double> NOPILE({MXPSLOT});
Tab1<int> CONNECTY({MXPSLOT});
Tab1<int> CONNECTZ({MXPSLOT});
Tab1<int> IPROP({MXPSLOT});
Tab1<int> IPYSET({MXPSLOT});
Tab1<int> ILSCRV({MXPSLOT});
Tab1<int> ITRCRV({MXPSLOT});
Tab1<int> IRFLSET({MXPSLOT});
Tab1<double> PFAC({MXPSLOT});
Tab1<double> YFAC({MXPSLOT});
Tab1<double> PFACY({MXPSLOT});
Tab1<double> YFACY({MXPSLOT});
Tab1<double> PFACZ({MXPSLOT});
Tab1<double> YFACZ({MXPSLOT});
Tab1<double> SPACING({MXPSLOT});
Tab1<double> XHEAD({MXPSLOT});
Tab1<double> YHEAD({MXPSLOT});
Tab1<double> BATTER({MXPSLOT});

double CAPTOP = 0.0;
double CAPTHK = 0.0;
double CAPWID = 0.0;

Tab1<int> NSECT({MXPPROP});
Tab1<int> NINC({MXPPROP});
Tab1<int> IPTYPE({MXPPROP});
Tab1<double> PLENG({MXPPROP});
SectionTable PSECT;

Tab1<int> NDLPT({MXPSLOT});
Tab2<double> DLDEPTH({MXPSLOT, MXDLPT});
Tab2<double> DLPROFY({MXPSLOT, MXDLPT});
Tab2<double> DLPROFZ({MXPSLOT, MXDLPT});
Tab1<double> DLAXSUM({MXPSLOT});
int KDLAX = 0;

Tab2<double> SMPDEP({MXPSLOT, MXJ2PT});
Tab2<double> SMPY({MXPSLOT, MXJ2PT});
Tab2<double> SMPZ({MXPSLOT, MXJ2PT});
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
int KPASS = 0;
int KFSTIF = 0;
int NSTLEV = 0;
Tab1<double> STFVAL({MXSTFVAL});
int KPRTNOD = 0;
double PI = 0.0;

namespace {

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

const ResetHook hook(&resetWorking);

}  // namespace

}  // namespace korva
