// Run data of the flexible pile cap, the plate of shell elements on pile
// springs: the control values of the plate deck, the run state of the load
// stepping, the work arrays sized from the deck's counts, the diagnosis
// counters and the front width shared by the mesh checks and the frontal
// solver, and the axes of the plate with their map to the cap's axes. The
// channels of the plate run's files are in io/channels.h.
//
// Plate axes: x, y in the plane of the plate, z normal to it. Nodal vectors
// hold six values per node, UX, UY, UZ (length, in or m, along x, y, z) and
// ROTX, ROTY, ROTZ (rad); node i owns entries 6(i - 1) + 1 to 6i. ROTX and
// ROTY are the slopes dw/dx and dw/dy that the plate element couples to its
// transverse shear (ROTX = dw/dx, ROTY = dw/dy when the shear strain is
// zero); ROTZ is the in-plane (drilling) rotation, positive about +z. Loads
// and springs of the plate deck are given in these components, forces
// along x, y, z and the moments that do work on ROTX, ROTY, ROTZ.
//
// The control values and the run state are read and written by the thread
// of the three-dimensional cap solution that started the plate run; its
// parallel loops (the pile responses, the element loop of the tangent
// assembly, the sparse solve) write only their own slots of the work arrays.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "io/channels.h"
#include "model/table.h"
#include "plate/elwork.h"

namespace korva {

// ---- Sizes of the deck checks and the frontal solver. ----------------------
constexpr int NPLDIAG = 24;  // diagnosis counters of the two deck checks
constexpr int MINFRW = 60;   // fewest front positions the frontal solver gets
// Elements formed side by side before their element data are written, at
// an assembly that writes them (3.5 MB of records).
constexpr int PLEBLK = 256;

// ---- Status of the plate routines (0: go on). No caller outside the plate
// run looks at these; they end the plate run, not the main run. -------------
constexpr int PLST_CHECK1 = 1;  // control values refused by CHECK1
constexpr int PLST_CHECK2 = 2;  // mesh refused by CHECK2
constexpr int PLST_AREA = 3;    // element of zero or negative area (JACOB2)
constexpr int PLST_PIVOT = 4;   // zero or NaN pivot in the frontal solver
constexpr int PLST_FRONT = 5;   // solver data the mesh check would have refused
constexpr int PLST_NOMEM = 6;   // work storage not available (the run ends for want of memory)
constexpr int PLST_DECK = 7;  // plate deck refused while it was read (its diagnosis on the listing)
constexpr int PLST_FILES = 8;    // a file of the plate run cannot be read or written
constexpr int PLST_PILE = 9;     // a pile response ended with a fatal status
constexpr int PLST_NOCONV = 10;  // the load steps stopped short of the final load level
constexpr int PLST_STOP = 11;    // the front end asked the run to stop (stop-request file)

// Load steps a plate deck may ask for, (TEND - TINI) / DT, as the cap
// solution's load-increment factor allows at most 10,000 steps.
constexpr int PLMAXSTEP = 10000;

// ---- Control values: one shared set for every plate routine. --------------
struct PlateControl {
  // Deck, second record.
  int NPOIN = 0;   // nodes
  int NELEM = 0;   // elements
  int NMATS = 0;   // materials
  int NNODE = 0;   // nodes per element (4, 8 or 9)
  int NGAUS = 0;   // Gauss points per direction (1, 2 or 3)
  int NVFIX = 0;   // restrained nodes
  int NNLOD = 0;   // nodal loads
  int NNSTI = 0;   // nodal stiffnesses
  int NDLOD = 0;   // distributed loads
  int NDSTI = 0;   // distributed stiffnesses
  int NCLOD = 0;   // concentrated loads
  int NCSTI = 0;   // concentrated stiffnesses
  int NELOD = 0;   // edge loads
  int NESTI = 0;   // edge stiffnesses
  int NCTSTI = 0;  // concentrated total stiffnesses: one pile spring per pile
  int KCTSTI = 0;  // > 0: the pile springs are evaluated
  // Deck, third record.
  double DT = 0.0;     // first load increment
  double TINI = 0.0;   // initial load level
  double TEND = 0.0;   // final load level
  double DTMIN = 0.0;  // smallest increment allowed
  int MAXITER = 0;     // iteration limit of one attempt
  double TOLER = 0.0;  // read, then replaced by the driver before the first step
  // Fixed values (setPlateFixed).
  int NCASE = 1;  // load cases
  int NTYPE = 0;  // problem type
  int NDOFN = 6;  // variables per node
  int NDIME = 2;  // space dimensions
  int NPROP = 3;  // properties per material (Young modulus, Poisson ratio, thickness)
  int NSTRE = 8;  // stress resultants per point
  int NEVAB = 0;  // element variables, NDOFN x NNODE
};
extern PlateControl PLCTL;

// Sets the fixed control values and NEVAB = 6 NNODE, as the driver does once
// the deck's count record has been read.
void setPlateFixed(PlateControl& c);

// ---- Run state of the load stepping (changed only by the driver's loop). --
struct PlateRunState {
  int ISTEP = 1;        // step number: 1 at the start, one more after each converged step
  double TCUR = 0.0;    // load level the current step solves for
  double TCONV = 0.0;   // load level of the last converged step (TINI before any)
  double DTCUR = 0.0;   // current increment: DT at the start, halved after a failed attempt
  int ITER = 0;         // iterations of the current attempt
  double TOLUSE = 0.0;  // tolerance in use
  // The solutions behind the pile tangents of the current iteration close
  // finely (platePileClosure): from where the step's corrections come within
  // the piles' noise to the end of the step; before that at the case's
  // TOLPIL (plate/planal.cpp). The pile forces close finely in every
  // iteration.
  bool TANFINE = true;
  // The current iteration solves with the factor of the last iteration that
  // formed one (keepsFactor): the pile springs keep the tangents of that
  // iteration, which the factor holds, and only the piles' forces are
  // solved afresh (plate/plstif.cpp).
  bool TANKEPT = false;
  // Wall-clock seconds of the run by kind of work, and its iterations, all
  // attempts counted: what the benchmarks read (no report shows them).
  double TPILES = 0.0;  // pile responses and tangents, the final pile pass
  double TASSEM = 0.0;  // element matrices with their springs, loads, residual
  double TSOLVE = 0.0;  // the plate equations
  double TTRACE = 0.0;  // debug trace, log, listing tables, stresses, step results
  int NITTOT = 0;       // Newton iterations
};
extern PlateRunState PLRUN;

// ---- Shared check and solver values. ----------------------------------------
// NDIAG(1..24): CHECK1 clears all and counts 1 to 12; CHECK2 counts 13 to 24.
extern Tab1<int> NDIAG;
// Front positions of the frontal solver: set by CHECK2 to the largest front
// width of the mesh plus one, at least MINFRW.
extern int MAXFRW;

// ---- Work arrays of one plate run, sized exactly from the counts (a count
// of 0 or less gives an empty array). Arrays of several values per entry hold
// one entry per column. Positions hold x, y as read until the point locator
// replaces them by the natural coordinates xi, eta in the element named by
// the matching element-number array (0: in no element). ---------------------
struct PlateArrays {
  explicit PlateArrays(const PlateControl& c);

  Tab2<double> COORD;   // (2, NPOIN) node coordinates x, y
  Tab2<double> PROPS;   // (3, NMATS) Young modulus, Poisson ratio, thickness
  Tab2<double> PRESC;   // (6, NVFIX) prescribed values of the restrained nodes
  Tab2<double> VNLOD;   // (6, NNLOD) nodal load values
  Tab2<double> VNSTI;   // (6, NNSTI) nodal stiffness values
  Tab2<double> VELOD;   // (3, NELOD) edge load intensities
  Tab2<double> VESTI;   // (3, NESTI) edge stiffness intensities
  Tab2<double> VDLOD;   // (6, NDLOD) distributed load values
  Tab2<double> VDSTI;   // (6, NDSTI) distributed stiffness values
  Tab2<double> VCLOD;   // (6, NCLOD) concentrated load values
  Tab2<double> VCSTI;   // (6, NCSTI) concentrated stiffness values
  Tab2<double> PCLOD;   // (2, NCLOD) concentrated load positions
  Tab2<double> PCSTI;   // (2, NCSTI) concentrated stiffness positions
  Tab2<double> PCTSTI;  // (2, NCTSTI) pile spring positions
  Tab1<double> ASDIS;   // (6 NPOIN) total displacement of the last converged step
  Tab1<double> DSDIS;   // (6 NPOIN) correction of the current iteration
  Tab1<double> TSDIS;   // (6 NPOIN) displacement increment of the current step
  Tab1<double> DSPREV;  // (6 NPOIN) correction of the iteration before, as solved
  Tab2<double> ELOAD;   // (NEVAB, NELEM) element vectors (right-hand sides)
  Tab1<double> TREAC;   // (6 NPOIN) residual and reaction vector
  Tab2<double> STRSN;   // (8, NPOIN) nodal stress sums
  Tab1<double> WGTSN;   // (NPOIN) nodal weight sums
  Tab3<double> ESTIF;   // (NEVAB, NEVAB, NELEM) element stiffness matrices
  Tab1<int> NOFIX;      // (NVFIX) restrained node numbers
  Tab2<int> IFPRE;      // (6, NVFIX) restraint codes
  Tab1<int> INLOD;      // (NNLOD) nodal load node numbers
  Tab1<int> INSTI;      // (NNSTI) nodal stiffness node numbers
  Tab2<int> IELOD;      // (3, NELOD) edge load element, side and variable
  Tab2<int> IESTI;      // (3, NESTI) edge stiffness element, side and variable
  Tab1<int> IDLOD;      // (NDLOD) distributed load element numbers
  Tab1<int> IDSTI;      // (NDSTI) distributed stiffness element numbers
  Tab1<int> ICLOD;      // (NCLOD) concentrated load element numbers
  Tab1<int> ICSTI;      // (NCSTI) concentrated stiffness element numbers
  Tab1<int> ICTSTI;     // (NCTSTI) pile spring element numbers
  Tab2<int> LNODS;      // (NNODE, NELEM) element connectivity
  Tab1<int> MATNO;      // (NELEM) element material numbers
  Tab1<int> NLABL;      // (NPOIN) node labels
  Tab1<int> ELABL;      // (NELEM) element labels
  // Pile springs of the current assembly, one slot per pile, filled by the
  // one pile loop before the element loop takes them in element order: the
  // pile's T K T^T (by columns) and T F at the plate displacement of its
  // point (T below, K of PILESTIF, F of PILERESP), the status of its
  // response, and its records of the debug trace, each ended by a line end,
  // written when its element is assembled: those of its displacement
  // (PTRACE) and of its tangent (PTANTR, kept with PBPLT where an iteration
  // keeps the tangents, PLRUN.TANKEPT).
  Tab2<double> PBPLT;               // (36, NCTSTI)
  Tab2<double> PFPLT;               // (6, NCTSTI)
  Tab1<int> PSTAT;                  // (NCTSTI)
  std::vector<std::string> PTRACE;  // (NCTSTI)
  std::vector<std::string> PTANTR;  // (NCTSTI)
  // The pile springs of element e, in pile order: PELLST(k) for k from
  // PELFST(e) to PELFST(e + 1) - 1 (set at the first assembly of the run).
  Tab1<int> PELFST;  // (NELEM + 1)
  Tab1<int> PELLST;  // (NCTSTI)
  // The plate's own element matrices as ELSTIF forms them (EMAT, NEVAB x
  // NEVAB by columns, element after element), kept from the first assembly
  // of the run: the plate is linear and only its springs change from one
  // iteration to the next. Empty when the run cannot have the storage:
  // every assembly then forms them afresh.
  std::vector<double> EKEEP;
  int NASSEM = 0;  // assemblies of the run completed so far
  // The nodal springs of element e in the order they act, each record once
  // per assembly, in the first element (in element order) that holds its
  // node: record NSPLST(1, k) at local node NSPLST(2, k), for k from
  // NSPFST(e) to NSPFST(e + 1) - 1 (set at the first assembly of the run).
  Tab1<int> NSPFST;  // (NELEM + 1)
  Tab2<int> NSPLST;  // (2, NNSTI)
  // The element loop of the tangent assembly runs on the pile loops' team.
  // EWORK: the element work of each of its threads, made as a thread first
  // needs it, at most once per run; EWORK[0], made with the arrays, also
  // serves the routines that take one element at a time (the deck reader,
  // the load vector). ESTAT: how the forming of each element ended (0, or
  // the step that met an element of zero or negative area). EDREC: the
  // element-data records (NEDWRD values each) of the elements of one block
  // of PLEBLK, written in element order once the block is formed.
  std::vector<std::unique_ptr<ElementWork>> EWORK;
  Tab1<int> ESTAT;            // (NELEM)
  std::vector<double> EDREC;  // (NEDWRD, min(NELEM, PLEBLK))
};

// ---- The plate in the cap's axes: the one place that fixes how plate
// values and foundation values meet. The cap axes X, Y, Z of the foundation
// analysis have X vertical, positive downward. The plate lies in the plane
// of the cap origin with x along Y (the cap length YY), y along Z (the cap
// width) and z = x cross y along X, so that a point (x, y) of the plate is
// the point (0, Y, Z) = (0, x, y) of the cap, as the pile records and the
// node records of the plate deck give it. A displacement u of the plate at a
// point is the displacement U = T^T u of the cap there, in the axes and
// order of the pile heads (PILERESP):
//   U = (UZ, UX, UY, ROTZ, ROTY, -ROTX):
// a tilt w = a x + b y of the plate (ROTX = a, ROTY = b) is the rotation
// b about Y and -a about Z, the head settlement of PTRANS's lever arms
// (theta x r)_X = thetaY Z - thetaZ Y. Forces F of the foundation analysis
// come back to the plate as f = T F, a stiffness K as T K T^T; T is a
// signed permutation, so T^T is its inverse. --------------------------------
// The largest translation of a node (length) of the nodal vector A (+ B
// when given), NPOIN nodes of six values.
double largestTranslation(const Tab1<double>& A, const Tab1<double>* B = nullptr);

// T(i, j), i, j = 1..6.
double TPLCAP(int i, int j);
// U = T^T u.
void capFromPlate(const double u[6], double U[6]);
// f = T F.
void plateFromCap(const double F[6], double f[6]);

}  // namespace korva
