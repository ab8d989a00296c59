// Writer of the stiffness output file: what the stiffness pass of a cap
// solution leaves for the pile-head condensation of the stiffness estimation
// (read back by EQSTRD, cap/eqstrd.h). After the driver's case line
// the file holds the cap tangent at the origin and one block per pile of the
// equivalent stiffnesses that the lateral pile solutions stored in PTEQ.
#pragma once

namespace korva {

// "* EQV. STIFFNESS MATRIX AT ORIGIN *" and the n rows of the cap tangent K
// (n x n, by columns; n 3 in a plane analysis, 6 in a three-dimensional
// one), each row 5 blanks and n cells of 19 columns with 5 digits, on the
// stiffness output file (channel IUEQST, opened by the driver).
void capStiffnessMatrix(const double* K, int n);

// One block per pile 1..NPILES on the stiffness output file, in the layout
// of the analysis (IANTYP): "* PILE GROUP *" and the pile number; the head
// row of 17-column cells with 8 digits (axial head force, axial stiffness
// and, in 3-D, torsional stiffness); the increment h (16 columns after 6
// blanks); then for every node, head first, 6 blanks, its depth below the
// head (16 columns) and its soil stiffness per length in the pile's y plane
// (17 columns) and, in 3-D, in its z plane (17 columns).
void EQSTWR();

// Around the pile solutions of a stiffness pass (KPASS = PASS_STIFF): before them,
// every pile's stored equivalent stiffnesses cleared and marked as not
// stored; after them, a pile still marked (its lateral solution did not
// close at the cap displacement, so it stored nothing) keeps zeros and is
// named on the output results and runtime files. The stiffness output file
// then never carries the values of an earlier level or case.
void markEquivalentStiffnesses();
void zeroUnstoredStiffnesses();

}  // namespace korva
