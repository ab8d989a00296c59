// Loads of a load case or combination: the cap load vector at the origin of
// the global axes and the distributed loads along the piles.
//
// Six-component vectors (F6, FPT, DPT, KODE) are plain arrays of six with
// component k in element k - 1, in the cap order 1 force along X (vertical,
// positive downward), 2 force along Y, 3 force along Z, 4 moment about X,
// 5 moment about Y, 6 moment about Z; displacements the matching translations
// and rotations (rad). A plane analysis uses components 1, 2 and 6.
#pragma once

namespace korva {

// Equivalent concentrated load of case KCASE at the origin: the case's
// concentrated loads moved to the origin, times its scale factor; zero for a
// case that prescribes cap displacements or loads.
void EQLCASE(int KCASE, double F6[6]);

// Factored sum of the member cases of combination KCOMB.
void EQLCOMB(int KCOMB, double F6[6]);

// Specified cap displacements and loads of case KCASE at its point XYZ:
// F6 the loads moved to the origin, FPT the loads at the point (plane: the
// three loads packed into FPT(1..3)), DPT the prescribed displacements, KODE
// the code of each degree of freedom (0 displacement given, 1 load given,
// other both kept). All zero, KODE untouched, when the case prescribes none.
void SPECDL(int KCASE, double F6[6], double FPT[6], double DPT[6], double XYZ[3], int KODE[6]);
// The three-dimensional part of SPECDL.
void SPDL3D(int KCASE, double F6[6], double FPT[6], double DPT[6], double XYZ[3], int KODE[6]);

// Distributed-load profiles of the piles (NDLPT, DLDEPTH, DLPROFY, DLPROFZ,
// DLAXSUM, KDLAX) for a case, a combination, or none.
void DISTCASE(int KCASE);
void DISTCOMB(int KCOMB);
void DISTZERO();
// Adds the distributed-load records of case KCASE, times FACT, to the profiles.
void DISTADD(int KCASE, double FACT);
// Adds the axial loads lumped at the pile heads to the cap load vector F6.
void EQLDIST(double F6[6]);

// Intensity of distributed-load set iset at depth z below the pile head
// (force/length): the set's points interpolated linearly, 0 outside them.
double dlIntensity(int iset, double z);

}  // namespace korva
