// Small numerics of the rigid-cap solutions: the mixed system of a plane cap with
// values prescribed at a point, the increment measures of the convergence
// test, the passive resistance of an embedded plane cap, the measures and
// the bordered system of prescribed point values of the three-dimensional
// cap, and the direction its reduction factors of closely spaced piles are
// combined for.
//
// Plane cap vectors: 1 vertical (along X, positive downward), 2 horizontal
// (along Y), 3 rotation in the X-Y plane, rad (moves a point (X, Y) of the
// cap by -Y U3 along X and X U3 along Y); forces in the same order.
// Matrices passed as double* are column-major with the given leading
// dimension, element (i, j) at A[(i - 1) + (j - 1) * LDA].
#pragma once

#include <limits>

#include "model/algebra.h"
#include "model/table.h"

namespace korva {

// Mixed 6 x 6 system of a plane cap whose displacements are prescribed at
// the point XYZ = (X, Y) in the degrees of freedom k with KODE(k) = 0: the
// tangent KT bordered by the rigid-cap constraint rows c1 = (1, 0, -Y),
// c2 = (0, 1, X), c3 = (0, 0, 1); a unit diagonal for the other k.
void MIXMAT(double A[36], const Mat3& KT, const double XYZ[2], const int KODE[3]);
// Right side B (the residual R, then the prescribed displacement less the
// point's present one) and the point vector RUV (the pile-force sum F, then
// the prescribed displacements), zero in the rows of given loads.
void MIXRHS(double B[6], double RUV[6], const Vec3& R, const Vec3& F, const double DPT[3],
            const Vec3& U, const double XYZ[2], const int KODE[3]);

// Smallest load-increment factor FACINC: at most 10,000 load steps. A factor
// below it runs for hours and fills the runtime and trace files before the
// load is reached; one of 0 or less never advances.
constexpr double FACINCMIN = 1.0E-4;
// Most load-step attempts of one cap solution, halved retries included: the
// steps of the smallest FACINC and the one that lands on the full load. A
// failed step whose halves converge goes on at the halved increment, so a
// FACMIN far below FACINC would otherwise multiply the steps without end.
constexpr int MXLSTEP = 10001;

// Set-up of a cap solution, plane or three-dimensional. The load increment of
// the first step into DT: FACINC, or 1 for FACINC above 1 (the whole load in
// one step, halved like any other step when it fails). False with ISTAT =
// ST_FACINC for a factor below FACINCMIN or ST_FACMIN for a minimum factor of
// 0 or less, a step halved without end (the analysis driver refuses both
// before the first case).
bool firstIncrement(double& DT, int& ISTAT);
// True when the n values are all finite (neither NaN nor infinite).
bool allFinite(const double* v, int n);
// Iteration count of an attempt that fails at once: past the limit MAXITF,
// also when the limit is the largest integer.
int pastIterationLimit();
// Whether the loads and displacements given at a point take part: only in a
// load case (KIND 0) whose LCSPEC is above 0.
bool specifiedPoint(int KIND);

// Increment measures of one Newton iteration of a cap: dU the increment, UD
// the sum of the increments since the step attempt began.
struct CapMeasures {
  double incDsp = 0.0, incRot = 0.0;  // |translation| and |rotation| of dU
  double totDsp = 0.0, totRot = 0.0;  // the same of UD
  double errDsp = 0.0, errRot = 0.0;  // relative changes (absolute while UD is 0)
  double maxDsp = 0.0, maxRot = 0.0;  // largest component of dU
};
// The measures of the plane cap.
void CAPNORM(CapMeasures& m, const Vec3& dU, const Vec3& UD);
void CAPMAXN(CapMeasures& m, const Vec3& dU);
// Convergence test of an iteration after the first of its step: the
// translations and the rotations each pass one of their tests, the change
// relative to the step's movement within TOLCAP, the increment or the
// step's movement within the absolute limit, or with KALTOL = 1 the largest
// component within TOLDEF or TOLROT. A NaN measure passes none. The plane
// solution's limit is 1.0E-10; the three-dimensional one's 1.0E-12, relaxed
// to 1.0E-8 after 40 iterations (both single precision).
bool capConverged(const CapMeasures& m, double limit);

// Passive soil resistance on the face of an embedded plane cap, from the
// mean ground X of the piles' p-y evaluations GRND (negative when the
// ground lies above the pile heads), the mean reaction per length at the cap
// bottom PRES, the cap thickness THK and the head X of the last pile X0.
// H, M: the force and its moment about the origin for a cap pushed towards
// +Y; the signed pair Hs, Ms follows the sign of the horizontal cap
// displacement U2; PASSX the X of the line of action.
struct CapPassive {
  double H = 0.0, M = 0.0, Hs = 0.0, Ms = 0.0, PASSX = 0.0;
};
CapPassive capPassive(double GRND, double PRES, double THK, double X0, double U2);
// Mean of a per-pile value over the piles 1..NPILES, their sum divided by
// NPILES (0 without piles): the passive resistance reads the ground X and
// the reaction at the cap bottom that the piles' p-y evaluations left.
double pileMean(const Tab1<double>& v);

// ---- Three-dimensional cap --------------------------------------------------------
// Cap 6-vectors: translations along X (vertical, positive downward), Y, Z,
// then rotations about X, Y, Z (rad); forces, then moments, for a load.
// Matrices stored by columns (model/algebra.h). The point of prescribed
// values is D = (X, Y, Z) relative to the cap origin; KODE(k) = 0 when the
// displacement of degree of freedom k is prescribed at the point, any other
// value when its load is (1 by the input).

// A = |(V1, V2, V3)|, B = |(V4, V5, V6)|.
void VNORM6(const Vec6& V, double& A, double& B);
// A = largest |V1..V3|, B = largest |V4..V6|; NaN when a component is.
void VMAX6(const Vec6& V, double& A, double& B);
// Y = -X, componentwise (a zero becomes a negative zero).
void VNEG6(const Vec6& X, Vec6& Y);

// The 12 x 12 bordered matrix: K in the leading block; for each k with
// KODE(k) = 0 the row and column 6 + k hold the rigid-cap transfer of
// component k to the point D (the displacement there is the constraint);
// for the others a unit diagonal and nothing else, so a system without a
// prescribed displacement carries the inverse of K in its leading block.
void SPECMAT(double M[144], const Mat6& K, const double D[3], const int KODE[6]);
// Right side A and companion vector B of the bordered system: A(1..6) = R
// (the residual), B(1..6) = G (the pile-force sum); in row 6 + k with
// KODE(k) = 0, A = P(k) less the present displacement of component k at the
// point (cap displacement U) and B = P(k), the prescribed displacement; 0 in
// the other rows.
void SPECRHS(double A[12], double B[12], const Vec6& R, const Vec6& G, const double P[6],
             const Vec6& U, const double D[3], const int KODE[6]);
// Cap results carried to the point: IFLAG = 0 and nothing written when D is
// the origin; else IFLAG = 1, UD the displacement at the point and FD the
// loads at the point: the given load P(k) where KODE(k) = 1 (F(k) also takes
// it for a force, k <= 3; F(4..6) is never changed), the force F(k) or the
// moment of F about the point otherwise.
void SPECPT(const Vec6& U, Vec6& F, const double D[3], Vec6& UD, Vec6& FD, const double P[6],
            const int KODE[6], int& IFLAG);
// Marks of the point tables: C1(k) marked ("*") where the load of k is given
// (KODE(k) not 0), C2(k) where its displacement is; the other one blank.
void SPECMARK(const int KODE[6], Text<1> C1[6], Text<1> C2[6]);

// ---- Direction of the reduction factors of closely spaced piles -----------------
// The factors for movement along Y and along Z are combined by the
// direction cosines (a, b) of the cap's horizontal movement, re-estimated
// in every iteration (KRFMODE 1 and 2; 3 takes the direction given).

// The sense of the cap's movement along one axis over the re-estimations of
// one step attempt (KRFMODE 1).
struct RowSense {
  double sense = 1.0;     // the sense the rows are taken from (KRFMODE 1): -1 or +1
  double last = 0.0;      // the movement's sense at the last re-estimation, 0 before any
  int reversals = 0;      // of the movement's sense in the present step attempt
  bool held = false;      // it turns back and forth: the sense in use is kept
  bool direction = true;  // the movement along the axis gives the direction now
};
struct FactorSenses {
  RowSense y, z;
  // The cap's horizontal translation at the last re-estimation of the
  // attempt (KRFMODE 2), 0 before any and where it was round-off.
  double u2 = 0.0, u3 = 0.0;
  // The translation's side of the direction's edge at the last re-estimation
  // that placed it (KRFMODE 2): +1 above it as a reference, -1 below it
  // after that, 0 before either; and the crossings of the edge so far.
  int edgeSide = 0;
  int edgeCrossings = 0;
  // The change of the factors that kept the last iterate the cap test
  // passed from standing (factorsSettled), infinite before any.
  double unsettled = std::numeric_limits<double>::infinity();
};
// A new step attempt: no reversal counted, nothing held, no translation
// before; the senses in use stay.
void startFactorAttempt(FactorSenses& s);

// The direction of one re-estimation for KRFMODE mode, from the cap's
// horizontal translations u2, u3, the lateral movement of the farthest pile
// head that the twist gives (twistMove, length, not negative), the largest
// movement the cap gives a pile head (capMove, length: rigidCapMove of the
// cap's displacement) and that of the Newton correction that brought it
// there (correctionMove, 0 at a step's first iteration), the cap's
// tolerance (precision, relative to the movement as in the cap's test), the
// horizontal load l2, l3 and the given direction rfy, rfz (mode 3); s is
// updated. a, b: the direction, not normalised (both 0: the diagonal);
// senseY, senseZ: the senses the rows are taken from (mode 1).
//
// The direction is a = |u2|, b = |u3|; with both 0, the load's |l2|, |l3|;
// with that 0 too, (1, 0). A translation that gives no direction takes the
// load's, or (1, 0), as a cap at rest does.
//
// Mode 2, whose factors do not depend on the sense, takes the translation
// wherever the solution resolves it: above the user's precision (precision
// of capMove) and above the noise of the solution. A translation within the
// cap's tolerance is no value of the answer: the horizontal load that gives
// it beside the twist and the settlement is zero at that precision, and an
// edge below it leaves the factors jumping between the load's direction and
// the translation's where that load changes by round-off (the twelve piles
// under a torque of 8E6 lb-in took 0.6671 below a push of 1.5E-5 lbs, 0.6787
// above it, and 0.6804 in one step at some pushes just above). Taken as a
// direction, the noise turns the factors from one axis to the other between
// iterations and load steps, and the answer depends on the step. The noise
// is the round-off of the cap's movement (kTranslationNoise of capMove),
// and for a translation small beside that movement (kNegligibleMove of
// capMove) the scatter of the iteration itself: one that points against
// the translation of the last re-estimation has moved by more than its own
// size since. That translation counts only where it stood above the
// round-off and above what its own correction carries into a translation
// (kCorrectionNoise of correctionMove): the first corrections of a step
// swing a small translation far from its place through the differences of
// the tangent, and the next one that brings it back has not turned. A
// translation clear of both whose component reverses its sense twice in
// the attempt (kSenseCycle; a component negligible beside the translation
// not counted) turns back and forth: the factors taken from one direction
// move the cap towards the other (rows of piles with factors of their own,
// under a twist), and the translation gives no direction for the rest of
// the attempt. A translation that the factors of the two directions put on
// either side of the edge (the load's factors carry it above the edge, its
// own below) would take the one and the other in turn, and the step would
// never close: once it has crossed the edge down and up again within the
// attempt (kSenseCycle crossings, up only as a reference), the edge lies
// within its own swing, and it gives the direction on either side of the
// edge down to kEdgeHold of it.
//
// Mode 1 counts a component as giving no direction where it is negligible
// (kNegligibleMove) beside the translation and the twist, or where its
// sense has reversed twice in the attempt (kSenseCycle, counted only where
// it is not negligible): it turns back and forth, the factors taken from
// one sense moving the cap the other way (a twisted group, whose
// translation is what the factors make of its asymmetry). The sense in use
// along that axis is then kept; the rows follow the movement's sense
// otherwise, or the load's where the movement is negligible.
//
// Mode 3 takes |rfy|, |rfz|.
//
// The noise: a group of twelve piles in a linear subgrade, twisted by a
// torque alone or settling under a vertical load alone, ends the
// iterations of a step with a translation of 1E-17 to 7E-11 of the cap's
// movement (round-off and the tangent's differences), where a push of
// 6.5E-5 lbs beside a torque of 8E6 lb-in moves it by 3E-10 of it. A
// correction carries up to 6E-9 of its own movement into the translation,
// where the swings of a translation that no load drives reach 1E-7 of the
// correction and more. In soft clay, whose curves stiffen without bound
// toward no deflection, those swings reach 2E-5 of the cap's movement.
inline constexpr double kTranslationNoise = 1.0E-10;
inline constexpr double kCorrectionNoise = 3.0E-8;
// The twelve piles under a push of 1.58E-5 lbs and a tolerance finer than
// the round-off: their translation stands at 1.006 of the round-off's edge
// with the load's factors, 0.998 with its own; under 1.5061 lbs at a
// tolerance of 1E-5 it crosses that edge the same way. The reach below the
// edge covers the swing of factors that differ up to a factor of two
// between the load's direction and the translation's.
inline constexpr double kEdgeHold = 0.5;
// A component of the cap's movement below this fraction of the movement it
// is measured against may be the noise of the solution.
inline constexpr double kNegligibleMove = 1.0E-4;
struct FactorDirection {
  double a = 0.0, b = 0.0;
  double senseY = 1.0, senseZ = 1.0;
};
FactorDirection factorDirection(int mode, FactorSenses& s, double u2, double u3, double twistMove,
                                double capMove, double correctionMove, double precision, double l2,
                                double l3, double rfy, double rfz);

// Whether an iterate that passes the cap's convergence test may stand on the
// factors it was solved with (KRFMODE 2), change being the largest relative
// change of a pile's factors that the re-estimation at the iterate's own
// displacement would make: where it is within the cap's tolerance tol (a
// factor moves the lateral response of its pile by no more than its own
// share, so the factors then leave the answer within the test's closure),
// or where it has not fallen since the last iterate that it kept from
// standing (the factors then move by the scatter of the solution, not
// towards an answer). The test on the corrections does not see a
// translation far below the cap's movement, whose direction the factors
// hang on: the twelve piles under a push of 1.8E-5 lbs and a torque of 8E6
// lb-in, with the direction's edge at the round-off, passed it in one step
// at 7 iterations with the factors 0.6804 while the translation, still
// turning back from the swing of the first corrections, gave 0.6796, and in
// steps every iterate gives 0.6787.
bool factorsSettled(FactorSenses& s, double change, double tol);

}  // namespace korva
