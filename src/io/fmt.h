// Formatting layer: the Fortran edit descriptors of the reports, with
// Fortran's rules (a field of asterisks when the value does not fit, the
// optional leading zero dropped when the field is tight, three-digit
// exponents without the E, text right-justified in a wider field). Nothing
// else formats report numbers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korva {

// Powers of ten that are exact doubles: 10^0 .. 10^22.
inline constexpr double kExactTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

std::string fI(long long v, int w, int m = -1);  // Iw; Iw.m with m >= 0 (at least m digits)
std::string fF(double v, int w, int d);          // Fw.d
// Ew.d (Ew.dEe when e > 0), with p as the kP scale factor in effect.
std::string fE(double v, int w, int d, int p = 0, int e = 0);
// Gw.d (Gw.dEe when e > 0); the scale factor applies to the exponent form only.
std::string fG(double v, int w, int d, int p = 0, int e = 0);
// The same Fw.d and Ew.d fields appended to out, without a string of their
// own: the cells of the long report loops.
void appendF(std::string& out, double v, int w, int d);
void appendE(std::string& out, double v, int w, int d, int p = 0, int e = 0);
// The same fields written over the w characters at cell (w >= 0): the
// cells of a line laid out in advance.
void putF(char* cell, double v, int w, int d);
void putE(char* cell, double v, int w, int d, int p = 0, int e = 0);
// The cell of the number rule of the report cells (WRREAL and LNREAL): a
// value in the fixed-form band as Fw.d with as many decimals as keep ID
// significant digits, else 1PEw.d; as a string, or written over the iw
// characters at cell.
std::string realCell(int iw, int id, double x);
void putRealCell(char* cell, int iw, int id, double x);
// The cells of the n values of x side by side from cells (iw >= 1): a row of
// a long table laid out in advance.
void putRealCells(char* cells, int iw, int id, const double* x, int n);
// Two values that differ as texts that tell them apart: TEXT(v, d) with d
// significant digits, from DIGITS up until the two texts differ, or to 17,
// where any two doubles that differ do.
void textsApart(double a, double b, int digits, std::string (*text)(double, int), std::string& ta,
                std::string& tb);
std::string fA(std::string_view s, int w);  // Aw
std::string fX(int n);                      // nX

// Pile numbers in I5, twelve to a record, each record appended to lines:
// the first after lead and label, the others after lead and as many blanks
// as label has characters, as the format (lead, A, 12I5) writes them by
// reversion. No record for no piles.
void pileNumberLines(std::vector<std::string>& lines, std::string_view lead, std::string_view label,
                     const std::vector<int>& piles);

// List-directed output items, each with the separating blank in front as the
// run-time library writes it: " " + text; " " + I11 for an integer; for a
// 64-bit real " " + 17 significant digits, G25.17 between 0.1 and 1E17 (five
// trailing blanks), else 1PE25.16E3.
std::string ldText(std::string_view s);
std::string ldInt(long long v);
std::string ldReal(double v);

}  // namespace korva
