// TABLE B: pile-cap dimensions and the options of an embedded cap.
#include <string>

#include "control/echo.h"
#include "io/writers.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/labels.h"

namespace korva {

void ECHOCAP() {
  // The cap is echoed when it is embedded or has any dimension at all.
  if (!(KCAPOPT > 0 || YY + ZZ + XX > f32(1.0E-10))) return;
  const std::string ft(UDEP2.view());
  echoBlank(3);
  echoLine("     * TABLE B *  PILE CAP OPTIONS");
  echoBlank();
  echoLine("     LENGTH,YY    ( " + ft + " ) = " + fG(CVFT(YY), 12, 4, 1) + "   ");
  echoLine("     WIDTH, ZZ    ( " + ft + " ) = " + fG(CVFT(ZZ), 12, 4, 1) + "   ");
  echoLine("     THICKNESS,XX ( " + ft + " ) = " + fG(CVFT(XX), 12, 4, 1));
  if (KCAPOPT <= 0) {
    echoBlank();
    echoLine("     * PILE CAP DIMENSIONS ARE NOT CONSIDERED");
    echoLine("       FOR THE PILE GROUP ANALYSIS ");
    echoBlank();
    return;
  }
  echoBlank();
  echoLine("     * PILE CAP IS EMBEDDED AND PASSIVE EARTH");
  echoLine("       RESISTANCE IN FRONT OF PILE CAP WILL BE CONSIDERED");
  echoBlank();
  if (KCAPOPT != 2) return;
  if (KCAPEMB == 0) {
    echoLine("     - USING EQUIVALENT LATERAL LOAD");
  } else {
    echoLine("     - USING EQUIVALENT LATERAL SPRING");
    echoLine("       INCREMENTS = " + fI(NCAPINC, 5));
  }
  if (KCAPSOIL == 0) {
    echoLine("     - USE SOIL MODEL FROM SOIL DATA");
  } else if (KCAPSOIL == 1) {
    echoLine("     - USE FHD MODEL BASED ON SOIL PARAMETERS");
  } else {
    const std::string force(UFOR3.view()), len(ULEN2.view());
    echoLine("     - USE FHD MODEL, PARAMETERS:    ");
    // The parameters of the cap model are printed in the input's units.
    echoLine("       K50    (" + force + "/" + len + "/" + len + ") = " + fG(K50, 12, 4, 1) +
             "   ");
    echoLine("       F ULT  (" + force + "/" + len + ")    = " + fG(FULT, 12, 4, 1) + "   ");
    echoLine("       Y MAX  (" + len + ")        = " + fG(YMAX, 12, 4, 1));
  }
}

}  // namespace korva
