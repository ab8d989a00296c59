// Fixed-column field reading of one record, as a Fortran formatted read
// with a fixed-column format takes a field: the w columns c1 .. c1 + w - 1
// (from 1) of the record, blank padded past its end, blanks and tabs in the
// field ignored, letters taken in upper case, a field of blanks read as 0.
// Files the engine wrote itself are read back this way (the envelope
// scratch file by the extreme-value tables, the stiffness output file by
// the stiffness estimation). Unlike the free-format reading of the input
// files (io/listread.h) there is no position in a file, no separator and no
// message: the caller names the columns and decides what an unreadable
// field means.
#pragma once

#include <string_view>

namespace korva {

// A real field: one number in fixed or exponent form (an E, D or Q exponent,
// or a sign alone before a three-digit exponent), NaN or Inf; correctly
// rounded. False when the field holds anything else.
bool readRealField(std::string_view line, int c1, int w, double& v);
// An integer field: an optional sign and at most nine digits. False when
// the field holds anything else.
bool readIntField(std::string_view line, int c1, int w, int& v);

}  // namespace korva
