/*
 * Defines the curve tables of model/curves.h, zeroes all of them through a reset hook, and lets
 * the analysis read a pile's axial or torque curve whichever table holds it. A curve number n > 0
 * reads the user tables (NAXUPT/AXUD/AXUL or NTQUPT/TQUR/TQUT); n <= 0 reads the generated row -n
 * of the property tables. Point counts are checked against the curve number's range and clipped to
 * 0..MXCVPT. The value readers take k unchecked, so a caller keeps k within 1..the returned count.
 */
#include "model/curves.h"

#include "model/reset.h"

namespace korva {

int NPYSET = 0;
Tab1<int> NPYCRV({MXCVSET});
Tab2<int> NPYPT({MXCVSET, MXPYCRV});
Tab3<double> PYY({MXCVSET, MXPYCRV, MXPYPLN});
Tab3<double> PYP({MXCVSET, MXPYCRV, MXPYPLN});

int NAXU = 0;
Tab1<int> NAXUPT({MXCVSET});
Tab2<double> AXUD({MXCVSET, MXCVPT});
Tab2<double> AXUL({MXCVSET, MXCVPT});
int NAXGEN = 0;
Tab1<int> KAXGEN({MXPPROP});
Tab1<int> NAXGPT({MXPPROP});
Tab2<double> AXGD({MXPPROP, MXCVPT});
Tab2<double> AXGL({MXPPROP, MXCVPT});

int NTQU = 0;
Tab1<int> NTQUPT({MXCVSET});
Tab2<double> TQUR({MXCVSET, MXCVPT});
Tab2<double> TQUT({MXCVSET, MXCVPT});
int NTQGEN = 0;
Tab1<int> KTQGEN({MXPPROP});
Tab1<int> NTQGPT({MXPPROP});
Tab2<double> TQGR({MXPPROP, MXCVPT});
Tab2<double> TQGT({MXPPROP, MXCVPT});

int NMPSET = 0;
Tab1<int> NMPLEV({MXCVSET});
Tab2<double> MPAXL({MXCVSET, MXMPLEV});
Tab2<int> MPNPT({MXCVSET, MXMPLEV});
Tab3<double> MPMOM({MXCVSET, MXMPLEV, MXMPPTS});
Tab3<double> MPCURV({MXCVSET, MXMPLEV, MXMPPTS});

int NAXPT = 0;
Tab2<double> LSTOPM({MXPPROP, NLSCOL});
Tab2<double> LSTIPM({MXPPROP, NLSCOL});

namespace {

void resetCurves() {
  NPYSET = 0;
  NPYCRV.fill(0);
  NPYPT.fill(0);
  PYY.fill(0.0);
  PYP.fill(0.0);
  NAXU = 0;
  NAXUPT.fill(0);
  AXUD.fill(0.0);
  AXUL.fill(0.0);
  NAXGEN = 0;
  KAXGEN.fill(0);
  NAXGPT.fill(0);
  AXGD.fill(0.0);
  AXGL.fill(0.0);
  NTQU = 0;
  NTQUPT.fill(0);
  TQUR.fill(0.0);
  TQUT.fill(0.0);
  NTQGEN = 0;
  KTQGEN.fill(0);
  NTQGPT.fill(0);
  TQGR.fill(0.0);
  TQGT.fill(0.0);
  NMPSET = 0;
  NMPLEV.fill(0);
  MPAXL.fill(0.0);
  MPNPT.fill(0);
  MPMOM.fill(0.0);
  MPCURV.fill(0.0);
  NAXPT = 0;
  LSTOPM.fill(0.0);
  LSTIPM.fill(0.0);
}

const ResetHook hook(&resetCurves);

// A stored count clipped to the room of its table, so a corrupt count can
// never lead a reader past the end of a row.
int clipCount(int n) { return n < 0 ? 0 : (n > MXCVPT ? MXCVPT : n); }

}  // namespace

int axCurvePoints(int n) {
  // For example, n = 3 with a stored NAXUPT(3) of 60 gives 50, and a stored -2 gives 0. n = 51 is
  // beyond MXCVSET and gives 0. n = 0 fails the -n >= 1 test and gives 0.
  if (n > 0) return n <= MXCVSET ? clipCount(NAXUPT(n)) : 0;
  return -n >= 1 && -n <= MXPPROP ? clipCount(NAXGPT(-n)) : 0;
}
double axCurveDisp(int n, int k) { return n > 0 ? AXUD(n, k) : AXGD(-n, k); }
double axCurveLoad(int n, int k) { return n > 0 ? AXUL(n, k) : AXGL(-n, k); }

// Same selection and clipping as axCurvePoints, over the torque-rotation tables.
int tqCurvePoints(int n) {
  if (n > 0) return n <= MXCVSET ? clipCount(NTQUPT(n)) : 0;
  return -n >= 1 && -n <= MXPPROP ? clipCount(NTQGPT(-n)) : 0;
}
double tqCurveRot(int n, int k) { return n > 0 ? TQUR(n, k) : TQGR(-n, k); }
double tqCurveMom(int n, int k) { return n > 0 ? TQUT(n, k) : TQGT(-n, k); }

}  // namespace korva
