// Rigid pile cap of a plane analysis brought into equilibrium under the load
// of one load case, combination or stiffness-estimation point: load steps,
// a full Newton iteration per step on the three cap displacements with the
// tangent by central differences of the pile force sum, the passive
// resistance of an embedded cap, the mixed system of values prescribed at a
// point, then the outcome, the print pass or the stiffness pass.
//
// Plane cap vectors: 1 vertical (along X, positive downward), 2 horizontal
// (along Y), 3 rotation in the X-Y plane, rad; forces in the same order
// (vertical force, horizontal force, moment about the origin).
#pragma once

namespace korva {

// Embedded cap (KCAPOPT = 1), from the last iteration: the mean over the
// piles of the ground X of their p-y evaluations, length (negative when the
// ground lies above the pile heads), and of the soil reaction per length at
// the cap bottom, force/length.
extern double CAPGRND;
extern double CAPPRES;

// KIND 0 a load case (ICASE), 1 a combination. PYFLAG receives KPYGEN, which
// is cleared. ISTAT: the status word (4 stop request, a pile's fatal code).
// FCAP, UCAP (3 used): applied load and cap displacement of a settled
// target-search trial. LOAD (3 used): the total load at the origin. FPT, DPT,
// XYZ (2 used), KODE (3 used): the loads and displacements given at a point
// and the code of each degree of freedom (0 displacement prescribed), read
// only for a load case with LCSPEC > 0.
void CAPSOL2D(int KIND, int& PYFLAG, int& ISTAT, double FCAP[], double UCAP[], const double LOAD[],
              const double FPT[], const double DPT[], const double XYZ[], const int KODE[]);

}  // namespace korva
