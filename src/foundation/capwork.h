// What the plane cap solution leaves for later stages and prints besides its
// iteration log: the flexibility records of the stiffness estimation on the
// two work files, the equivalent stiffness on the stiffness output file, the
// cap values folded into the envelope stores, and the tables of the point of
// prescribed displacements and loads.
//
// Plane cap vectors: 1 vertical (along X, positive downward), 2 horizontal
// (along Y), 3 rotation in the X-Y plane, rad; loads in the same order.
#pragma once

#include "lateral/llpsol2d.h"

namespace korva {

// Cap response record (5X,I5,2X,1P,7(G18.8,3X)) on the work file iu: the
// record number nrec and the n values v (at most seven), the layout of every
// record of the imposed-load and imposed-displacement work files.
void responseRecord(int iu, int nrec, const double* v, int n);

// Folds the cap load FC and displacement UC of the print pass into
// ENVCAPL / ENVCAPD(1..3) of ENVMIN and ENVMAX.
void CAPENV2D(const Vec3& FC, const Vec3& UC);

// Per-DOF point of the flexibility estimation that reached a solution: P the
// applied load in the loaded DOF IDOF, U the cap displacement, LOADI the
// point's input load in that DOF. Records number NREC on the imposed-load
// and imposed-displacement work files.
void flexibilityRecords(double P, const Vec3& U, double LOADI);
// The same point without a solution: negative record numbers and zeros on
// the imposed-load file, the unit vector of IDOF on the imposed-displacement file.
void flexibilityFailure();

// Stiffness pass: the cap tangent KRAW (before symmetrisation) on the
// stiffness output file.
void capStiffnessMatrix(const Mat3& KRAW);
// Stiffness pass: the per-pile equivalent stiffnesses of PTEQ.
void EQSTF2D();

// Displacement UP and loads FP at the prescribed point XYZ = (X, Y), from
// the cap displacement U and the origin loads FO (replaced by the given point
// loads FPTT where KODE is 1). IPT = 0 for a point at the origin (nothing
// else changes), else 1.
void PTXFER(const Vec3& U, Vec3& FO, const double XYZ[2], Vec3& UP, Vec3& FP, const Vec3& FPTT,
            const int KODE[3], int& IPT);
// Marker characters: CL "*" on the given loads, CD "*" on the prescribed
// displacements, a blank otherwise.
void PTFLAGS(const int KODE[3], char CL[3], char CD[3]);
// The three tables of the point on channel iu.
void pointTables(int iu, const double XYZ[2], const Vec3& FP, const Vec3& UP, const char CL[3],
                 const char CD[3]);

}  // namespace korva
