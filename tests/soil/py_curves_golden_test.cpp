// Printed p-y curves of the clay and sand models, against golden files: for
// each of soil codes 1, 13, 2, 3, 10, 4 and 8 the default 17-point curve at
// 6 ft below the ground of a 24 in pile (English units), as the curve
// printers get it on the output echo file and the plot output file. The
// files were checked line by line against the heading formats of each model
// and the point rows of the dispatcher; the deflection ladders
// against their step rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "soil/pyfixture.h"
#include "support/golden.h"

namespace korva {
namespace {

std::string printedCurves(int iu) {
  const double phi = 35.0 * 3.141592653589793 / 180.0;
  std::string all;
  for (int code : {1, 13, 2, 3, 10, 4, 8}) {
    pyfix::Side s{.gam = 0.04, .c = 15.0, .phi = phi, .k = 500.0, .e50 = 0.005, .rqd = 0.8};
    pyfix::setUp(1, 0.0, 0.0, 24.0, 480.0, 20, {pyfix::layer(code, 0.0, 600.0, s)});
    pyfix::Reports rep;
    KPYGEN = 1;
    KPYMODE = 1;
    KPYOUT = 0;
    // One-node configuration at X = 72 (6 ft below the ground).
    XNODE(1, 1) = 72.0;
    XNODE(1, 2) = 96.0;
    LAYNOD1(1, 1) = LAYNOD2(1, 1) = 1;
    pyfix::Nodes n;
    EXPECT_EQ(n.eval(), 0);
    all += rep.read(iu);
  }
  return all;
}

// Derived by hand, soft clay (code 1) at z = 72 in, b = 24 in, c = 15 psi,
// unit weight 0.04 pci, E50 0.005, J 0.5: pu = (3 + 0.04 x 72 / 15 +
// 0.5 x 72 / 24) x 15 x 24 = 1689.12 lbs/in (below 9 c b), y50 = 2.5 x 0.005
// x 24 = 0.3 in, p(y50) = pu / 2 = 844.560; the headings' 2160 psf = 15 x 144
// and 69.12 pcf = 0.04 x 1728.
TEST(PyCurves, PrintedCurvesMatchGolden) {
  testing::compareGolden(printedCurves(32), "soil", "pycurves_echo.txt");
  testing::compareGolden(printedCurves(17), "soil", "pycurves_plot.txt");
}

}  // namespace
}  // namespace korva
