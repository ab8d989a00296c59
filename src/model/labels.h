// Unit labels of the report headings, the heading rows of the per-node pile
// tables and the names of the load types. UNITLBL and PNHEAD fill the labels
// once per run after the control line is read; every report writer prints
// them unchanged.
#pragma once

#include "model/sizes.h"
#include "model/table.h"

namespace korva {

// Unit labels; English / SI / other unit systems.
extern Text<3> ULEN3;   // length: " IN", "  M", "  L"
extern Text<4> UFOR4;   // force: " LBS", "  KN", "   F"
extern Text<2> ULEN2;   // length: "IN", " M", " L"
extern Text<3> UFOR3;   // force: "LBS", " KN", "  F"
extern Text<1> USLASH;  // "/"
extern Text<1> UDASH;   // "-"
extern Text<2> UPOW;    // "**"
extern Text<1> UTWO;    // "2"
extern Text<1> UTHREE;  // "3"
extern Text<2> UBLK2;   // two blanks
extern Text<1> UFOUR;   // "4"
extern Text<3> URAD;    // "RAD"
extern Text<3> UDEG;    // "DEG"
extern Text<1> UCARET;  // "^"
extern Text<5> USTR5;   // stress: " PSI ", " KPA ", "F/L^2"
extern Text<1> UBLK1;   // one blank (also the unmarked cell of the specified-displacement marks)
extern Text<1> UASTER;  // "*" (the marked cell)
extern Text<3> UDEP3;   // depth: " FT", "  M", "  L"
extern Text<3> USML3;   // small length (diameter, deflection): " IN", " MM", "  L"
extern Text<2> UDEP2;   // depth: "FT", " M", " L"
extern Text<2> USML2;   // small length: "IN", "MM", " L"

// Heading rows of the per-node pile tables, one 10-character label per
// quantity column (NQUANT columns): two text rows and the unit row.
extern Tab1<Text<10>> PNHEAD1;  // (NQUANT)
extern Tab1<Text<10>> PNHEAD2;  // (NQUANT)
extern Tab1<Text<10>> PNHEAD3;  // (NQUANT)
// Depth and pile columns of those headings: four 10-character cells for the
// output results file ("     x    ", blank, "    FT    ", "**********") ...
extern Tab1<Text<10>> PNHEADX;  // (4)
// ... and four 6-character cells for the output summary file (" PILE ",
// blank, " x(IN)" with the length label, "******").
extern Tab1<Text<6>> PNHEADXS;  // (4)

// Unit labels: KSYS > 0 English, < 0 SI, 0 any other unit system.
void UNITLBL(int& KSYS);
// Heading rows of the per-node tables: 3 three-dimensional, otherwise plane.
void PNHEAD(int& KANTYP);

// Name of a load-type code, 32 characters blank padded.
void LTYPNAME(const int& ICODE, Text<32>& NAME);

}  // namespace korva
