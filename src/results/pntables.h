// Tables along one pile: the 25 result quantities of every node as report
// rows (output results file), data rows (results data file) and the pile's
// minima and maxima along its length (envelope scratch file), with the column
// flags and the heading lines. Shared by the plane and three-dimensional
// result writers and by the extreme-value tables.
//
// Quantity order (q = 1..25): displacements x, y, z, y-z, X, Y, Z, Y-Z;
// moments z, y, y-z; shears y, z, y-z; soil reactions y, z, y-z; axial force;
// total stress; flexural rigidities z, y; distributed loads y, z;
// demand/capacity ratios of moment and shear.
#pragma once

#include <array>

#include "lateral/envnod.h"
#include "model/sizes.h"

namespace korva {

// IPFLAG(q) at IPFLAG[q - 1]: a report prints quantity q when it is above 0.
using PrintFlags = std::array<int, NQUANT>;

// The pile work table: the along-pile values of one pile, node j (0 at the
// head to NINC at the tip) at slot j + 1 + NODOFF, element packIndex(slot, q).
// The routines below take it as the address of its first element, so that
// they read a pile's block of PNVAL or ENVPILE (the same layout) in place.
using PileTable = PileBlock;

// Column flags of a report: the print options of the result set (KENV 0: the
// case or combination ICASE just solved; 1: the envelope of the load cases
// when ICOMB is 0, else of the combinations), less the quantities that do not
// exist for it: the lateral z and y-z columns in a plane analysis (KANTYP 2),
// the axial columns when ILS > 0 (the pile has a user load-settlement curve)
// or KAXV is 0, the demand/capacity ratios outside a combination.
void PNFLAGS(int KENV, int ILS, int KAXV, int KANTYP, PrintFlags& IPFLAG);
// The four heading lines of the flagged columns: MODE 1 on the output
// summary file (6-character pile column), else on the output results file.
void PNHEADWR(int MODE, const PrintFlags& IPFLAG);
// Report rows of nodes 0, NSTEP, 2 NSTEP, ... (depth in ft or m, then the
// flagged quantities) on the output results file.
void PNTABWR(const PrintFlags& IPFLAG, int NSLOT, int NSTEP, double H, const double* PV);
// Flag record and one row per node (depth in the input's length unit, then
// every quantity that exists for the result set) on the results data file.
void PNDATWR(int NSLOT, int ILS, int KAXV, int KCOMB, int KANTYP, double H, const double* PV);
// The pile's minima and maxima along its length with the depths of the
// shallowest nodes holding them: four records on the envelope scratch file.
void PNEXTWR(int IPILE, int NSLOT, double H, const double* PV);

}  // namespace korva
