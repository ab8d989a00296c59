/*
 * Writes the shared pieces of the stiffness reports: a table-row prefix, the estimation title on
 * four files, the cap DOF names, and a free-format read of one response record that changes the
 * caller's values only when the read succeeds.
 */
#include "stiffness/stfio.h"

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/listread.h"

namespace korva {

void rowStart(int iu, int n) { putText(iu, fX(5) + fI(n, 5) + fX(2)); }

void estimationTitle(bool runtimeBlank) {
  const char* title = "     * PILE CAP STIFFNESS ESTIMATION *";
  for (int iu : {IUOUT, IUSUM}) {
    writeLine(iu, "");
    writeLine(iu, "");
    writeLine(iu, title);
  }
  writeLine(IUPTAB, title);
  if (runtimeBlank) writeLine(IURUN, "");
  writeLine(IURUN, title);
  flushChannel(IURUN);
}

std::string capDofName(int j, bool plane) {
  static const char* const names[6] = {"FORCE X",  "FORCE Y",  "FORCE Z",
                                       "MOMENT X", "MOMENT Y", "MOMENT Z"};
  if (j < 1 || j > 6) return "";
  // Plane DOF 3 is the rotation, so it takes the Z moment's name rather than "FORCE Z".
  if (plane && j == 3) return "MOMENT Z";
  return names[j - 1];
}

bool readResponseRecord(int iu, int& N, double* v, int n) {
  ListSource src;
  src.iu = iu;
  int rec = 0;
  double got[7] = {};
  FieldList fields;
  fields.add(fInt(rec));
  // Only the first 7 values are asked for, whatever n is.
  for (int k = 0; k < n && k < 7; ++k) fields.add(fReal(got[k]));
  if (!readList(src, fields, {"A CAP RESPONSE RECORD"})) return false;
  N = rec;
  // Copied only after a successful read, so a failed record leaves v as it was.
  for (int k = 0; k < n && k < 7; ++k) v[k] = got[k];
  return true;
}

}  // namespace korva
