#include "results/envewr2d.h"

#include <omp.h>

#include <algorithm>
#include <string>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/threads.h"
#include "io/writers.h"
#include "model/analysis.h"
#include "model/envelope.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/run.h"
#include "model/working.h"
#include "results/extwr.h"
#include "results/pntables.h"

namespace korva {

namespace {

// One pile's values, copied from the large per-pile tables before the pile's
// pair of sections; both sections only read it.
struct PileHandOver {
  int I = 0;
  double A[3] = {};    // structural axes: displacement X, displacement Y, slope
  double B[3] = {};    // structural axes: force X, force Y, bending moment
  double T = 0.0;      // head stress, shown with both axis systems
  double C[3] = {};    // pile axes: displacement x, displacement y, slope
  double D[3] = {};    // pile axes: axial force, lateral force, bending moment
  int NSLOT = NODOFF;  // last node slot: NINC + 1 + NODOFF (NODOFF: no node)
  int ILS = 0;         // the pile's load-settlement curve number
  double H = 0.0;      // increment length of the pile's property
  int KIND = 0;
  PileTable PV{};  // along-pile values, slots 1 + NODOFF .. NSLOT
};

PileHandOver& handOver() {
  static PileHandOver* h = new PileHandOver;
  return *h;
}

std::string txt(std::string_view s) { return std::string(s); }

void fillHandOver(PileHandOver& h, int p, int env) {
  h.I = p;
  const int ip = IPROP(p);
  const bool prop = ip >= 1 && ip <= MXPPROP;
  h.NSLOT = prop ? std::min(NINC(ip) + 1 + NODOFF, MXNODE) : NODOFF;
  h.H = prop ? HINC(ip) : 0.0;
  h.ILS = ILSCRV(p);
  if (env <= 0) {
    for (int k = 0; k < 3; ++k) {
      h.A[k] = PTOP(p, PTOPCAP + TOP2D + k);
      h.B[k] = PTOP(p, PTOPCAP + TOP2F + k);
      h.C[k] = PTOP(p, PTOPPILE + TOP2D + k);
      h.D[k] = PTOP(p, PTOPPILE + TOP2F + k);
    }
    h.T = PTOP(p, PTOPCAP + TOP2S);
  } else {
    const EnvRecord& r = env == 1 ? ENVMIN : ENVMAX;
    for (int k = 0; k < 3; ++k) {
      h.A[k] = r.ENVTOP1(p, TOP2D + k);
      h.B[k] = r.ENVTOP1(p, TOP2F + k);
      h.C[k] = r.ENVTOP2(p, TOP2D + k);
      h.D[k] = r.ENVTOP2(p, TOP2F + k);
    }
    h.T = r.ENVTOP1(p, TOP2S);
  }
  // Node k (1 at the head) at position k + NODOFF, the same in PNVAL, in
  // ENVPILE and in the pile work table; the last is NSLOT.
  const int nodes = h.NSLOT - NODOFF;
  for (int q = 1; q <= NQUANT; ++q)
    for (int k = 1; k <= nodes; ++k) {
      const int s = k + NODOFF;
      h.PV[packIndex(s, q)] =
          env <= 0 ? PNVAL(p, s, q) : (env == 1 ? ENVMIN : ENVMAX).ENVPILE(p, s, q);
    }
}

// ---- First section: the pile's block on the results data file. -------------
void dataLine(const double* u, const double* f, double t) {
  const int iu = IUPTAB;
  WRBLNK(iu, 5);
  for (int k = 0; k < 3; ++k) {
    WRREAL(iu, 15, 8, u[k]);
    WRBLNK(iu, 2);
  }
  WRBLNK(iu, 5);
  for (int k = 0; k < 3; ++k) {
    WRREAL(iu, 15, 8, f[k]);
    WRBLNK(iu, 2);
  }
  WRREAL(iu, 15, 8, t);
  WREOL(iu);
}

void dataBlock(const PileHandOver& h) {
  writeLine(IUPTAB, "* PILE GROUP *" + fI(h.I, 6));
  writeLine(IUPTAB, fX(7) + "* PILE TOP DISP. AND REACT. GLOBAL");
  dataLine(h.A, h.B, h.T);
  writeLine(IUPTAB, fX(7) + "* PILE TOP DISP. AND REACT. LOCAL");
  dataLine(h.C, h.D, h.T);
  writeLine(IUPTAB, fX(8) + "* EFFECTS FOR LATERALLY LOADED PILE *   ");
  PNDATWR(h.NSLOT, h.ILS, KAXVAR, ICOMB, IANTYP, h.H, h.PV);
}

// ---- Second section: scratch records and the report tables of the pile. ----
// Plane pile-top record: 5X,I6,6X, then E11.4 values 2 columns apart.
void scratchRow(int pile, const double* v, int n, const double* extra) {
  std::string line = fX(5) + fI(pile, 6) + fX(6);
  for (int k = 0; k < n; ++k) line += (k > 0 ? fX(2) : "") + fE(v[k], 11, 4);
  if (extra) line += fX(2) + fE(*extra, 11, 4);
  writeLine(IUENVS, line);
}

void topValues(const double* u, const double* f, double t) {
  const int iu = IUOUT;
  WRBLNK(iu, 6);
  for (int k = 0; k < 3; ++k) WRREAL(iu, 12, 4, u[k]);
  for (int k = 0; k < 3; ++k) WRREAL(iu, 12, 4, f[k]);
  WRBLNK(iu, 4);
  WRREAL(iu, 12, 4, t);
  WREOL(iu);
}

void topTables(const PileHandOver& h) {
  const int iu = IUOUT;
  const std::string L2 = txt(ULEN2.view()), F3 = txt(UFOR3.view());
  const std::string bm = "BM," + F3 + txt(UDASH.view()) + L2;
  const std::string stress =
      "STRESS," + F3 + txt(USLASH.view()) + L2 + txt(UPOW.view()) + txt(UTWO.view());
  writeLine(iu, "");
  writeLine(iu, "");
  writeLine(iu, fX(7) + "* PILE GROUP *" + fI(h.I, 6));
  writeLine(iu, "");
  writeLine(iu, "");
  writeLine(iu, fX(8) + "* PILE TOP DISPLACEMENTS AND REACTIONS *");
  // Each coordinate system: its title, one label line and one value line
  // with the stress at its end.
  const auto axes = [&](std::string_view title, const std::string& labels, const double* u,
                        const double* f) {
    axesTitle(iu, title);
    writeLine(iu, fX(8) + labels + bm + fX(3) + stress);
    writeLine(iu, "");
    topValues(u, f, h.T);
  };
  axes("THE GLOBAL STRUCTURAL COORDINATE SYSTEM",
       "DISP.X," + L2 + fX(3) + "DISP.Y," + L2 + fX(5) + "SLOPE" + fX(5) + "FOR.X," + F3 + fX(3) +
           "FOR.Y," + F3 + fX(3),
       h.A, h.B);
  axes("THE PILE COORDINATE SYSTEM (LOCAL AXES)",
       "DISP.x," + L2 + fX(3) + "DISP.y," + L2 + fX(5) + "SLOPE" + fX(5) + "AXIAL," + F3 + fX(4) +
           "LAT," + F3 + fX(4),
       h.C, h.D);
}

void reportBlock(const PileHandOver& h) {
  scratchRow(h.I, h.A, 3, nullptr);
  scratchRow(h.I, h.B, 3, &h.T);
  scratchRow(h.I, h.C, 3, nullptr);
  scratchRow(h.I, h.D, 3, &h.T);

  // Print levels of the result set: pile-top tables from level 1; the
  // combination envelopes show the along-pile table only from level 2.
  bool tops = false, along = false;
  int step = 0;
  switch (h.KIND) {
    case 0:
      tops = along = KPRTNOD > 0;
      step = KPRTSTP;
      break;
    case 1:
      tops = along = IPLENVC > 0;
      step = IPNENVC;
      break;
    case 2:
      tops = IPLENVM > 0;
      along = IPLENVM > 1;
      step = IPNENVM;
      break;
    default:
      break;
  }
  if (tops) {
    topTables(h);
    if (along) {
      writeLine(IUOUT, "");
      writeLine(IUOUT, "");
      writeLine(IUOUT, fX(8) + "* EFFECTS FOR LATERALLY LOADED PILE *   ");
      writeLine(IUOUT, "");
      PrintFlags f;
      PNFLAGS(h.KIND == 0 ? 0 : 1, h.ILS, KAXVAR, IANTYP, f);
      PNHEADWR(0, f);
      PNTABWR(f, h.NSLOT, step, h.H, h.PV);
    }
  }
  PNEXTWR(h.I, h.NSLOT, h.H, h.PV);
}

// ---- Envelope heading and cap tables. ---------------------------------------
void envelopeHeading(int kind, int env) {
  const bool cases = kind == 1;
  const std::string num = env == 1 ? "1" : "2";
  const std::string name = env == 1 ? "MINIMUM ENVELOPE" : "MAXIMUM ENVELOPE";
  const std::string head = (cases ? "LOAD CASE ENV : " : "LOAD COMB. ENV : ") + num;
  for (int iu : {IUOUT, IUSUM}) {
    for (int k = 0; k < 3; ++k) writeLine(iu, "");
    writeLine(iu, fX(5) + head);
    writeLine(iu, fX(5) + (cases ? "CASE NAME     : " : "COMB. NAME     : ") + name);
  }
  writeLine(IUPTAB, head);
  writeLine(IUSTAT, head);
  writeLine(IUSTAT, fX(6) + name);
  writeLine(IUSTAT, "    1 CALCULATED AND PRINTED");
  flushChannel(IUSTAT);
}

void capRow(int iu, const double* v) {
  WRBLNK(iu, 8);
  for (int k = 0; k < 3; ++k) WRREAL(iu, 18, 5, v[k]);
  WREOL(iu);
}

void tableL(int iu, const double* load, const double* disp) {
  const std::string L2 = txt(ULEN2.view());
  for (int k = 0; k < 3; ++k) writeLine(iu, "");
  writeLine(iu, fX(5) + "* TABLE L *   COMPUTATION ON PILE CAP");
  writeLine(iu, "");
  writeLine(iu, "");
  writeLine(iu, fX(5) + "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  writeLine(iu, "");
  writeLine(iu, fX(13) + "VERT. LOAD," + txt(UFOR4.view()) + fX(4) + "HORI. LOAD," +
                    txt(UFOR4.view()) + fX(4) + "MOMENT," + L2 + txt(UDASH.view()) +
                    txt(UFOR3.view()));
  capRow(iu, load);
  writeLine(iu, "");
  writeLine(iu, "");
  writeLine(iu, fX(5) + "* DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *");
  writeLine(iu, "");
  writeLine(iu, fX(16) + "VERTICAL," + L2 + fX(6) + "HORIZONTAL," + L2 + fX(4) + "ROTATION," +
                    txt(URAD.view()));
  capRow(iu, disp);
}

void dataCapRow(const double* v) {
  for (int k = 0; k < 3; ++k) {
    WRREAL(IUPTAB, 18, 8, v[k]);
    WRBLNK(IUPTAB, 5);
  }
  WREOL(IUPTAB);
}

void envelopeCap(int env) {
  const EnvRecord& r = env == 1 ? ENVMIN : ENVMAX;
  double load[3], disp[3];
  for (int k = 0; k < 3; ++k) {
    load[k] = r.ENVCAPL(k + 1);
    disp[k] = r.ENVCAPD(k + 1);
  }
  tableL(IUOUT, load, disp);
  tableL(IUSUM, load, disp);
  for (int iu : {IUOUT, IUSUM}) {
    for (int k = 0; k < 3; ++k) writeLine(iu, "");
    writeLine(iu, fX(5) + "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
  }
  writeLine(IUPTAB, fX(5) + "* TABLE L *   COMPUTATION ON PILE CAP");
  writeLine(IUPTAB, "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  dataCapRow(load);
  writeLine(IUPTAB, "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
  dataCapRow(disp);
}

void scratchWarning() {
  for (int iu : {IUSUM, IURUN}) {
    writeLine(iu, "");
    writeLine(iu, "     ** WARNING **  ENVELOPE SCRATCH FILE CANNOT BE WRITTEN");
    writeLine(iu, fX(20) + "NO EXTREME-VALUE TABLES FOR THIS RESULT SET");
    writeLine(iu, "");
  }
}

}  // namespace

void ENVEWR2D(int KIND, int ENV) {
  const int npiles = std::clamp(NPILES, 0, MXPILE);
  // Curve sign of the extreme-value tables: -1 when some pile follows a
  // generated load-settlement curve (its axial columns may exist).
  int sign = 1;
  for (int p = 1; p <= npiles; ++p)
    if (ILSCRV(p) <= 0) {
      sign = -1;
      break;
    }

  if (ENV > 0) {
    envelopeHeading(KIND, ENV);
    envelopeCap(ENV);
  }
  writeLine(IUPTAB, "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");

  // The rows of this result set replace whatever the scratch file held.
  const bool scratch = openChannel(IUENVS, FNENVS.view()) && emptyChannel(IUENVS);
  PileHandOver& h = handOver();
  for (int p = 1; p <= npiles; ++p) {
    fillHandOver(h, p, ENV);
    h.KIND = KIND;
    SETNTHR(NTHREQ, NMAXTH, NTHUSE(1), NTHUSE(2), npiles, 1);
    const double t0 = omp_get_wtime();
    // The two sections write disjoint files (results data file; scratch and
    // output results files), so one thread or two give the same files.
#pragma omp parallel sections default(none) shared(h)
    {
#pragma omp section
      dataBlock(h);
#pragma omp section
      reportBlock(h);
    }
    TPRINT += omp_get_wtime() - t0;
  }
  closeChannel(IUENVS);

  // A scratch file that could not be emptied may still hold the rows of an
  // earlier result set (a read-only file): its extremes would be printed as
  // those of this one.
  if (!scratch) {
    scratchWarning();
    return;
  }
  PrintFlags f;
  PNFLAGS(KIND == 0 ? 0 : 1, sign, KAXVAR, IANTYP, f);
  EXTWR2D(npiles, f);
}

}  // namespace korva
