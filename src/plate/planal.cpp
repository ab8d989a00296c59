#include "plate/planal.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "io/files.h"
#include "io/progress.h"
#include "model/analysis.h"
#include "model/loadlevel.h"
#include "model/working.h"
#include "pile/node2d.h"
#include "plate/frsolv.h"
#include "plate/pldeck.h"
#include "plate/pliter.h"
#include "plate/pllist.h"
#include "plate/plload.h"
#include "plate/plpile.h"
#include "plate/plstif.h"
#include "plate/plstrs.h"

namespace korva {

namespace {

constexpr double kTolerance = 1.0E-4;  // relative convergence limit of every plate run
constexpr double kTinyNorm = 1.0E-10;  // norms below it count as converged
// Load-step attempts of one plate run, the failed ones counted too: the deck
// asks for at most PLMAXSTEP steps, and as many again are left for the
// halvings of steps that fail, as a run that converges with some trouble
// needs. A run past it ends short of TEND with its message.
constexpr int kMaxAttempts = 2 * PLMAXSTEP;
constexpr int kRunListRecords = 5;

// ---- Vectors of six values per node. -----------------------------------------

// Euclidean norms of the translations (values 1-3 of each group of six) and
// of the rotations (values 4-6).
void TRNORM(const Tab1<double>& V, double& TN, double& RN, int N) {
  double t = 0.0, r = 0.0;
  for (int g = 0; g < N / 6; ++g)
    for (int k = 1; k <= 3; ++k) {
      t += V(6 * g + k) * V(6 * g + k);
      r += V(6 * g + 3 + k) * V(6 * g + 3 + k);
    }
  TN = std::sqrt(t);
  RN = std::sqrt(r);
}

void VECADD(Tab1<double>& A, const Tab1<double>& B, int N) {
  for (int i = 1; i <= N; ++i) A(i) += B(i);
}

// Adds the element vectors into the nodal vector G.
void ASMVEC(const Tab2<double>& EV, Tab1<double>& G, const Tab2<int>& LN) {
  const PlateControl& c = PLCTL;
  for (int e = 1; e <= c.NELEM; ++e)
    for (int k = 1; k <= c.NNODE; ++k)
      for (int d = 1; d <= 6; ++d) G(6 * (LN(k, e) - 1) + d) += EV(6 * (k - 1) + d, e);
}

void VECSET(Tab1<double>& A, int N, double X) {
  for (int i = 1; i <= N; ++i) A(i) = X;
}

// ---- Files. ------------------------------------------------------------------

struct RunList {
  std::string deck, listing, steps, log;
};

bool readRunList(RunList& rl) {
  if (!std::filesystem::is_regular_file(PLRUNLIST) ||
      !openChannel(IUPRUN, PLRUNLIST, Replace::ReadOnly))
    return false;
  std::string rec[kRunListRecords];
  int n = 0;
  while (n < kRunListRecords && readLine(IUPRUN, rec[n])) ++n;
  closeChannel(IUPRUN);
  if (n < kRunListRecords) return false;
  rl.deck = trimmedName(rec[1]);
  rl.listing = trimmedName(rec[2]);
  rl.steps = trimmedName(rec[3]);
  rl.log = trimmedName(rec[4]);
  return true;
}

// Opens the plate files; on failure names the file in out.
bool openFiles(const RunList& rl, PlateOutcome& out) {
  auto fail = [&](const std::string& name) {
    out.status = PLST_FILES;
    out.file = name;
    return false;
  };
  if (!std::filesystem::is_regular_file(rl.deck) ||
      !openChannel(IUPDECK, rl.deck, Replace::ReadOnly)) {
    std::error_code ec;
    out.missing = !std::filesystem::exists(rl.deck, ec) && !ec;
    return fail(rl.deck);
  }
  for (auto [iu, name] :
       {std::pair{IUPLST, rl.listing}, std::pair{IUPSTP, rl.steps}, std::pair{IUPLOG, rl.log}})
    if (!openChannel(iu, name) || !emptyChannel(iu)) return fail(name);
  if (!openChannel(IUPSC3, PLSCRATCH)) return fail(PLSCRATCH);
  // The trace gathers the plate runs of the whole run.
  if (!channelOpen(IUPDBG)) openChannel(IUPDBG, traceName(rl.listing));
  return true;
}

std::string lostPlateFile() {
  std::string path;
  for (int iu : {IUPSC3, IUPLST, IUPSTP, IUPLOG, IUPDBG})
    if (channelFailed(iu, path)) return path;
  return PLSCRATCH;
}

void closeFiles() {
  for (int iu : {IUPDECK, IUPLST, IUPSTP, IUPLOG, IUPSC3}) closeChannel(iu);
}

// ---- Load steps. -------------------------------------------------------------

// A correction of the plate that moves a node by more than the plate's size
// or turns it by more than a radian: no step of an iteration that converges
// on a pile cap, whose displacements are small beside its size (sound runs
// stay below 1E-2 of both), but that of one that runs away to displacements
// beyond the range of the numbers, each iteration some orders of magnitude
// further (a plate left without support, or too thin to carry its load).
constexpr double kRunawayMove = 1.0;  // times the plate's size
constexpr double kRunawayTurn = 1.0;  // rad

bool runsAway(const Tab1<double>& V, double size) {
  for (int g = 0; g < PLCTL.NPOIN; ++g)
    for (int k = 1; k <= 3; ++k)
      if (std::fabs(V(6 * g + k)) > kRunawayMove * size ||
          std::fabs(V(6 * g + 3 + k)) > kRunawayTurn)
        return true;
  return false;
}

enum class Attempt { Converged, Failed, Error };

// The product of the translations of A and B.
double translationDot(const Tab1<double>& A, const Tab1<double>& B, int N) {
  double t = 0.0;
  for (int g = 0; g < N / 6; ++g)
    for (int k = 1; k <= 3; ++k) t += A(6 * g + k) * B(6 * g + k);
  return t;
}

// Norm of the translations of A + B, as TRNORM takes it.
double translationNorm(const Tab1<double>& A, const Tab1<double>& B, int N) {
  double t = 0.0;
  for (int g = 0; g < N / 6; ++g)
    for (int k = 1; k <= 3; ++k) {
      const double u = A(6 * g + k) + B(6 * g + k);
      t += u * u;
    }
  return std::sqrt(t);
}

// The plate's test of a correction (D, R: the norms of its translations and
// rotations) against the step's movement so far (U, RU) and the
// out-of-balance forces it was solved from (RHS, RRHS): the translations and
// the rotations have each converged where their relative correction (ERR1,
// ERR2) is within TOL, or one of their norms is below kTinyNorm. A value that
// is not a number passes none of the tests.
bool correctionConverged(double ERR1, double D, double U, double RHS, double ERR2, double R,
                         double RU, double RRHS, double tol) {
  const bool trans = ERR1 <= tol || D <= kTinyNorm || U <= kTinyNorm || RHS <= kTinyNorm;
  const bool rots = ERR2 <= tol || R <= kTinyNorm || RU <= kTinyNorm || RRHS <= kTinyNorm;
  return trans && rots;
}

// What an attempt carries from one correction to the next.
struct StepIterate {
  CapStepClosure closure;     // the closure of the pile tangents (plateTangentsFine)
  PlateSwing swing;           // the swing of the corrections
  double prevD = 0.0;         // translation norm of the correction before, as taken
  double prevR = 0.0;         // and its rotation norm
  double prevSolved = 0.0;    // translation norm of the correction before, as solved
  double beforeSolved = 0.0;  // and of the one before it
};

// The equations of the iteration in hand at ASDIS + TSDIS: the pile springs
// and the element matrices (PLSTIF; the pile tangents of the kept factor
// where KEEP), the out-of-balance forces with the norms of their
// translations and rotations (RHS, RRHS), and the correction DSDIS
// (FRSOLV). Nothing when solved; else how the attempt ends (status set).
std::optional<Attempt> solveIteration(PlateArrays& A, bool keep, double& RHS, double& RRHS,
                                      int& status, bool& pilesFailed) {
  const PlateControl& c = PLCTL;
  PlateRunState& s = PLRUN;
  const int ntotv = 6 * c.NPOIN;
  A.ELOAD.fill(0.0);
  VECSET(A.DSDIS, ntotv, 0.0);
  KFAIL = 0;
  s.TANKEPT = keep;
  status = PLSTIF(A);
  if (status != 0) return Attempt::Error;
  pilesFailed = KFAIL != 0;
  const double t0 = omp_get_wtime();
  wrTraceIter(s.ITER, s.ISTEP);
  const double t1 = omp_get_wtime();
  s.TTRACE += t1 - t0;
  // A pile whose solution failed gives no true force nor tangent: the
  // attempt fails at once, as an iteration of the rigid cap does, before
  // equations that may leave the plate without support are solved.
  if (pilesFailed) return Attempt::Failed;
  status = PLLOAD(A);
  if (status != 0) return Attempt::Error;
  VECSET(A.TREAC, ntotv, 0.0);
  ASMVEC(A.ELOAD, A.TREAC, A.LNODS);
  TRNORM(A.TREAC, RHS, RRHS, ntotv);
  VECSET(A.TREAC, ntotv, 0.0);
  const double t2 = omp_get_wtime();
  s.TASSEM += t2 - t1;
  status =
      FRSOLV(A.PRESC, A.DSDIS, A.ELOAD, A.NOFIX, A.TREAC, A.ESTIF, A.IFPRE, A.LNODS, A.COORD, keep);
  s.TSOLVE += omp_get_wtime() - t2;
  // Equations the plate cannot be held by: at the first iteration of an
  // attempt they are the tangent of the last converged state, which a
  // smaller increment does not change, and the run ends; at a later one
  // the tangent of an iterate (piles past the end of their curves), and
  // the attempt fails, as the rigid cap's does on a singular tangent.
  if (status == PLST_PIVOT && s.ITER > 0) return Attempt::Failed;
  if (status != 0) return Attempt::Error;
  return std::nullopt;
}

// Takes the correction DSDIS of the iteration in hand into TSDIS, whole, or
// in part where the step's swing goes on (PlateSwing), and keeps it as solved
// in DSPREV; D and R the norms of its translations and rotations as taken.
// True when it was taken in part.
bool takeCorrection(PlateArrays& A, StepIterate& it, double& D, double& R) {
  const int ntotv = 6 * PLCTL.NPOIN;
  TRNORM(A.DSDIS, D, R, ntotv);
  const double part = it.swing.fraction(translationDot(A.DSDIS, A.DSPREV, ntotv), D, it.prevSolved);
  const bool relaxed = part < 1.0;
  it.beforeSolved = it.prevSolved;
  it.prevSolved = D;
  for (int i = 1; i <= ntotv; ++i) {
    A.DSPREV(i) = A.DSDIS(i);
    if (relaxed) A.DSDIS(i) *= part;
  }
  if (relaxed) TRNORM(A.DSDIS, D, R, ntotv);
  VECADD(A.TSDIS, A.DSDIS, ntotv);
  it.closure.increment(largestTranslation(A.DSDIS));
  return relaxed;
}

// One attempt at the level TCUR from ASDIS; *status set on an error.
Attempt attempt(PlateArrays& A, int& status, bool& pilesFailed) {
  const PlateControl& c = PLCTL;
  PlateRunState& s = PLRUN;
  const int ntotv = 6 * c.NPOIN;
  s.ITER = 0;
  double t0 = omp_get_wtime();
  wrStepLine();
  s.TTRACE += omp_get_wtime() - t0;
  VECSET(A.TSDIS, ntotv, 0.0);
  const double size = PLSIZE(A.COORD);
  StepIterate it;
  it.closure.startStep();
  for (;;) {
    // The front end sees the step and iteration of the plate as it sees the
    // rigid cap's, and may ask to stop: a plate run stops within one
    // iteration.
    capProgress(ICOMB != 0 ? 1 : 0, s.ISTEP, s.TCUR, s.ITER + 1, false);
    if (pollStopRequest() == STOPREQ) {
      status = PLST_STOP;
      return Attempt::Error;
    }
    s.TANFINE = plateTangentsFine(it.closure, s.ITER, TOLPIL);
    // An iteration that solves with a kept factor keeps the pile tangents
    // that factor holds: only the pile forces are solved afresh.
    const bool keep = keepsFactor(s.ITER, it.prevSolved, it.beforeSolved) && FRKEEPS();
    double RHS = 0.0, RRHS = 0.0;
    if (const auto end = solveIteration(A, keep, RHS, RRHS, status, pilesFailed)) return *end;
    t0 = omp_get_wtime();
    double D = 0.0, R = 0.0, U = 0.0, RU = 0.0;
    const bool relaxed = takeCorrection(A, it, D, R);
    TRNORM(A.TSDIS, U, RU, ntotv);
    ++s.ITER;
    ++s.NITTOT;
    const double ERR1 = U != 0.0 ? D / U : D;
    const double ERR2 = RU != 0.0 ? R / RU : R;
    // A correction that is not finite fails the attempt at once, as a pile
    // solution fails at deflections that are not finite; nothing of it is
    // written.
    if (!std::isfinite(ERR1 + D + U + RHS + ERR2 + R + RU + RRHS)) return Attempt::Failed;
    wrTraceNodal("DSDIS", A.DSDIS);
    wrTraceNodal("TSDIS", A.TSDIS);
    wrTraceNodal("ASDIS + TSDIS", A.ASDIS, &A.TSDIS);
    wrIterLines(ERR1, D, U, RHS, ERR2, R, RU, RRHS);
    s.TTRACE += omp_get_wtime() - t0;
    // One that runs away fails it after its lines, before the next
    // iteration would take it further.
    if (runsAway(A.DSDIS, size)) return Attempt::Failed;
    const double lastD = it.prevD, lastR = it.prevR;
    it.prevD = D;
    it.prevR = R;
    if (s.ITER == 1) continue;
    // A relaxed correction is a part of what the equations ask for: its size
    // is not the distance to the step's solution, and it never converges.
    if (!relaxed &&
        (correctionConverged(ERR1, D, U, RHS, ERR2, R, RU, RRHS, s.TOLUSE) ||
         stalledWithinWholeMovement(s.ITER, s.TANFINE, D, R, lastD, lastR,
                                    translationNorm(A.ASDIS, A.TSDIS, ntotv), size, s.TOLUSE)))
      return Attempt::Converged;
    if (s.ITER > c.MAXITER) return Attempt::Failed;
  }
}

// A converged state that leaves a pile past the end of its axial curve
// holds the load only through the bending of the piles: the group has
// failed in bearing (or pull-out), and the step is tried again with less
// load. The piles and the fraction of the load are kept in axial.
bool pastAxialCurves(const PlateArrays& A, AxialFailure& axial) {
  const PlateControl& c = PLCTL;
  if (!judgesAxialCurves(false, nullptr, 0)) return false;
  AxialFailure f;
  if (!PLPILEPAST(A.ASDIS, A.TSDIS, A.ICTSTI, A.LNODS, A.PCTSTI, f)) return false;
  f.level = c.TEND != c.TINI ? (PLRUN.TCUR - c.TINI) / (c.TEND - c.TINI) : 1.0;
  axial = std::move(f);
  return true;
}

// The step loop; returns 0 or the status that ended the run.
int stepLoop(PlateArrays& A, AxialFailure& axial) {
  const PlateControl& c = PLCTL;
  PlateRunState& s = PLRUN;
  const int ntotv = 6 * c.NPOIN;
  s.TCUR = c.TINI + c.DT;
  s.DTCUR = c.DT;
  s.ISTEP = 1;
  s.TCONV = c.TINI;
  s.TOLUSE = kTolerance;  // whatever TOLER says
  VECSET(A.ASDIS, ntotv, 0.0);
  VECSET(A.DSDIS, ntotv, 0.0);
  VECSET(A.TSDIS, ntotv, 0.0);
  // The pile responses read the increment lengths of the piles.
  if (c.KCTSTI > 0 && c.NCTSTI > 0) setNodeIncrements();
  bool pilesFailed = false;
  for (int attempts = 1; s.TCUR <= c.TEND; ++attempts) {
    if (attempts > kMaxAttempts) {
      wrTooManySteps(kMaxAttempts);
      return PLST_NOCONV;
    }
    int status = 0;
    Attempt a = attempt(A, status, pilesFailed);
    if (a == Attempt::Error) return status;
    if (a == Attempt::Converged && pastAxialCurves(A, axial)) a = Attempt::Failed;
    if (a == Attempt::Converged) {
      VECADD(A.ASDIS, A.TSDIS, ntotv);
      const double t0 = omp_get_wtime();
      PLDISP(A.ASDIS, A.TREAC);
      status = PLSTRS(A.COORD, A.ASDIS, A.LNODS, A.NLABL, A.ELABL, A.STRSN, A.WGTSN);
      s.TTRACE += omp_get_wtime() - t0;
      if (status != 0) return status;
      s.TCONV = s.TCUR;
      s.TCUR = nextLoadLevel(s.TCONV, s.DTCUR, c.TEND);
      ++s.ISTEP;
      continue;
    }
    if (!retryLevel(s.TCONV, s.TCUR, c.DTMIN, c.TEND, s.TCUR, s.DTCUR)) {
      wrMinIncrement();
      return PLST_NOCONV;
    }
  }
  return 0;
}

}  // namespace

std::string traceName(const std::string& listing) {
  const std::string sfx = PLSFXLIST;
  const bool ends = listing.size() >= sfx.size() &&
                    listing.compare(listing.size() - sfx.size(), sfx.size(), sfx) == 0;
  return (ends ? listing.substr(0, listing.size() - sfx.size()) : listing) + PLSFXTRACE;
}

int readDeck(DeckSource& in, std::unique_ptr<PlateArrays>& A) {
  int status = readDeckHead(in);
  if (status == 0) status = checkControls();
  if (status != 0) return status;
  if (countsTooLarge(PLCTL)) {
    wrDeckDiag("THE COUNTS OF THE DECK NEED MORE WORK STORAGE THAN A PLATE RUN MAY TAKE");
    copyDeckRest();
    return PLST_DECK;
  }
  try {
    A = std::make_unique<PlateArrays>(PLCTL);
  } catch (const std::bad_alloc&) {
    wrDeckDiag("WORK STORAGE FOR THE COUNTS OF THE DECK NOT AVAILABLE");
    return PLST_NOMEM;
  }
  return PLINPUT(in, *A);
}

namespace {

// One plate run from the run list; SOLVE false reads and checks the deck
// only. The files are closed and the work arrays freed in every case.
PlateOutcome plateRun(bool solve) {
  PlateOutcome out;
  PLRUN = PlateRunState{};
  clearPlateDiagnoses();
  RunList rl;
  if (!readRunList(rl)) {
    out.status = PLST_FILES;
    out.file = PLRUNLIST;
    return out;
  }
  if (!openFiles(rl, out)) {
    closeFiles();
    return out;
  }
  // The solver's storage (a large plate's factor is hundreds of megabytes)
  // goes at the end of the run also when a failure ends it by an exception.
  struct SolverStore {
    ~SolverStore() { FRFREE(); }
  } solverStore;
  std::unique_ptr<PlateArrays> A;
  {
    DeckSource in;
    out.status = readDeck(in, A);
  }
  closeChannel(IUPDECK);
  if (out.status != 0) out.file = rl.deck;
  if (out.status == 0 && solve) out.status = stepLoop(*A, out.axial);
  // A file of the plate run that did not take its records (a full disk):
  // the first such file, in the order of the plate channels.
  if (out.status == PLST_FILES && out.file.empty()) out.file = lostPlateFile();
  out.level = PLRUN.TCONV;
  // A stop request ends the run at once: no final pass over the piles.
  if (A && PLRUN.ISTEP > 1 && out.status != PLST_PILE && out.status != PLST_STOP) {
    const double t0 = omp_get_wtime();
    PLPILE(A->ASDIS, A->ICTSTI, A->LNODS, A->PCTSTI);
    PLRUN.TPILES += omp_get_wtime() - t0;
  }
  wrStepEnd();
  flushChannel(IUPDBG);
  A.reset();
  KFAIL = 0;
  closeFiles();
  out.diag = plateDiagnoses();
  // Work storage that is not available ends the run as everywhere else, for
  // want of memory, once the plate run has closed its files.
  if (out.status == PLST_NOMEM) throw std::bad_alloc();
  return out;
}

}  // namespace

PlateOutcome PLANAL() { return plateRun(true); }

PlateOutcome PLDECKCHK() {
  PlateOutcome out;
  std::string deck, key;
  if (!PLFILES(deck, key, out.file)) {
    out.status = PLST_FILES;
    return out;
  }
  return plateRun(false);
}

}  // namespace korva
