// Working curve tables that the input echo builds from the input and the
// analysis reads: user p-y curves (PYTAB), axial load-displacement curves
// (AXTAB), torque-rotation curves (TQTAB), moment-curvature sets (MPHITAB),
// and the stored load-settlement table of every pile property that the axial
// solution along a pile reads. One-based, first index fastest. Lengths,
// forces and stresses are in the units of IUNITS (English: in, lbs, psi;
// SI: m, kN, kPa); X is vertical, positive downward.
#pragma once

#include "model/sizes.h"
#include "model/table.h"

namespace korva {

constexpr int MXCVSET = 50;   // p-y sets, user axial and torque curves, moment-curvature sets
constexpr int MXPYCRV = 20;   // curves of one p-y set
constexpr int MXPYPLN = 50;   // planes of PYY/PYP: the curve's X, then up to 49 points
constexpr int MXCVPT = 50;    // points of one axial or torque-rotation curve
constexpr int MXMPLEV = 20;   // axial-load levels of one moment-curvature set
constexpr int MXMPPTS = 150;  // points of one moment-curvature curve
constexpr int NLSCOL = 19;    // columns of the stored load-settlement table

// ---- PYTAB: user p-y curves by set (filled when KPYIN = 1) ------------------
extern int NPYSET;        // number of sets (echo only)
extern Tab1<int> NPYCRV;  // (50) curves of set k, in increasing X
extern Tab2<int> NPYPT;   // (50, 20) points of curve c of set k
extern Tab3<double> PYY;  // (50, 20, 50) plane 1: X of the curve; plane 1 + p: deflection y
extern Tab3<double> PYP;  // (50, 20, 50) plane 1 + p: soil reaction p, force/length; plane 1 is 0

// ---- AXTAB: axial load-displacement curves ----------------------------------
// Head movement, length, positive in compression (settlement); axial load,
// force, positive in compression. Points in increasing movement.
// Set 1: user curves of TABLE H, row n = the n-th curve.
extern int NAXU;           // number of user curves (echo only)
extern Tab1<int> NAXUPT;   // (50) points of user curve n
extern Tab2<double> AXUD;  // (50, 50) displacement of point p of curve n
extern Tab2<double> AXUL;  // (50, 50) axial load
// Set 2: generated curve of pile property p (19 points, point 10 the origin).
extern int NAXGEN;         // pile-property slots of the generated set (NPPROP)
extern Tab1<int> KAXGEN;   // (102) 1: a curve is generated for property p
extern Tab1<int> NAXGPT;   // (102) points of the generated curve
extern Tab2<double> AXGD;  // (102, 50) displacement
extern Tab2<double> AXGL;  // (102, 50) axial load

// ---- TQTAB: torque-rotation curves, the same layout --------------------------
// Rotation in rad about the pile axis; torsional moment, force x length.
extern int NTQU;
extern Tab1<int> NTQUPT;   // (50)
extern Tab2<double> TQUR;  // (50, 50) rotation
extern Tab2<double> TQUT;  // (50, 50) torsional moment
extern int NTQGEN;
extern Tab1<int> KTQGEN;   // (102)
extern Tab1<int> NTQGPT;   // (102)
extern Tab2<double> TQGR;  // (102, 50)
extern Tab2<double> TQGT;  // (102, 50)

// ---- MPHITAB: moment-curvature sets (filled when KMPHI = 1) ------------------
extern int NMPSET;           // number of sets (echo only)
extern Tab1<int> NMPLEV;     // (50) curves (axial-load levels) of set s, increasing load
extern Tab2<double> MPAXL;   // (50, 20) axial load of curve c, force
extern Tab2<int> MPNPT;      // (50, 20) points of curve c
extern Tab3<double> MPMOM;   // (50, 20, 150) moment, force x length
extern Tab3<double> MPCURV;  // (50, 20, 150) curvature, rad/length

// ---- Stored load-settlement table of every pile property ---------------------
// Column m = 1..NAXPT: head movement LSTOPM and tip movement LSTIPM of curve
// point m, from the largest pull-out (negative) through the origin (column 10)
// to the largest compression movement; length.
extern int NAXPT;            // columns in use (19)
extern Tab2<double> LSTOPM;  // (102, 19)
extern Tab2<double> LSTIPM;  // (102, 19)

// Curve selection by a pile's curve number n (ILSCRV or ITRCRV): n > 0 the
// user curve n, otherwise the generated curve of property -n. A number
// outside the tables selects no curve (0 points).
int axCurvePoints(int n);
double axCurveDisp(int n, int k);
double axCurveLoad(int n, int k);
int tqCurvePoints(int n);
double tqCurveRot(int n, int k);
double tqCurveMom(int n, int k);

}  // namespace korva
