// Report cell writers: each appends one cell to the open line of a channel;
// WREOL ends the line. LNREAL and LNBLNK build the same cells into a caller's
// line buffer with a cursor.
#pragma once

#include <string>
#include <string_view>

#include "io/fmt.h"

namespace korva {

void WRREAL(int iu, int iw, int id, double x);
void WRINT(int iu, int iw, int i);
void WRBLNK(int iu, int n);
void WRA10(int iu, std::string_view text);
void WRA6(int iu, std::string_view text);
void WRA1(int iu, std::string_view text);
void WRA2(int iu, std::string_view text);
void WRA3(int iu, std::string_view text);
void WREOL(int iu);
void LNREAL(std::string& line, int iw, int id, double x, int& icur);
void LNBLNK(std::string& line, int n, int& icur);

// Display conversions for printing: only IUNITS = 2 (SI) differs.
double CVFT(double x);
double CVPSF(double x);
double CVPCF(double x);
double CVMM(double x);
double CVMM2(double x);
double CVMM4(double x);

}  // namespace korva
