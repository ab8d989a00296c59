// Formatting layer: the Fortran edit descriptors of the reports, with
// Fortran's rules (a field of asterisks when the value does not fit, the
// optional leading zero dropped when the field is tight, three-digit
// exponents without the E, text right-justified in a wider field). Nothing
// else formats report numbers.
#pragma once

#include <string>
#include <string_view>

namespace korva {

std::string fI(long long v, int w);                 // Iw
std::string fF(double v, int w, int d);             // Fw.d
std::string fE(double v, int w, int d, int p = 0);  // Ew.d, with p as the kP scale factor
std::string fG(double v, int w, int d);             // Gw.d
std::string fA(std::string_view s, int w);          // Aw
std::string fX(int n);                              // nX

// List-directed output items, each with the separating blank in front as the
// run-time library writes it: one blank before a text record, a field of
// fixed width for numbers.
std::string ldText(std::string_view s);  // " " + s
std::string ldInt(long long v);
std::string ldReal(double v);

}  // namespace korva
