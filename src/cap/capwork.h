// What the cap solutions leave for later stages and print besides their
// iteration logs: the flexibility records of the stiffness estimation on the
// two work files (plane and three-dimensional alike), and of the plane
// solution the cap values folded into the envelope stores and the tables of
// the point of prescribed displacements and loads. The stiffness output
// file is written by cap/eqstwr.h.
//
// Plane cap vectors: 1 vertical (along X, positive downward), 2 horizontal
// (along Y), 3 rotation in the X-Y plane, rad; loads in the same order.
// Three-dimensional ones: translations along X, Y, Z, rotations about X, Y,
// Z.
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

// Level NREC of the flexibility point of cap DOF IDOF that reached a
// solution: P the load applied in IDOF at the load factor reached, U the ndof
// cap displacements (3 plane, 6 in 3-D) there. The imposed-load work file
// gets (NREC, P, U), then both work files (NREC, U / P), a column of the
// flexibility matrix; U itself when |P| < 1.0E-14.
void flexibilityRecords(int ndof, double P, const double* U);
// The same level without a solution: on the imposed-load file -NREC with
// ndof + 1 zeros, then -NREC with ndof zeros (the negative number marks the
// failed level for the readers); on the imposed-displacement file NREC and
// the unit vector of IDOF, the placeholder the stiffness tables warn about.
void flexibilityFailure(int ndof);

// Displacement UP and loads FP at the prescribed point XYZ = (X, Y), from
// the cap displacement U and the origin loads FO (replaced by the given point
// loads FPTT where KODE is 1; a moment not given at the point is carried
// from FO as it came in). IPT = 0 for a point at the origin (nothing else
// changes), else 1.
void PTXFER(const Vec3& U, Vec3& FO, const double XYZ[2], Vec3& UP, Vec3& FP, const Vec3& FPTT,
            const int KODE[3], int& IPT);
// Marker characters: CL "*" on the given loads, CD "*" on the prescribed
// displacements, a blank otherwise.
void PTFLAGS(const int KODE[3], char CL[3], char CD[3]);
// The three tables of the point on channel iu.
void pointTables(int iu, const double XYZ[2], const Vec3& FP, const Vec3& UP, const char CL[3],
                 const char CD[3]);

}  // namespace korva
