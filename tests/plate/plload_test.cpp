// Plate load vector: the consistent nodal loads of each load kind on an
// eight-node rectangle, and the load factor of the step.
#include "plate/plload.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "plate/shape.h"

using namespace korva;

namespace {

// One 40 x 30 eight-node rectangle (area 1200) with one load of the kind
// the test sets, at load level TCUR of TINI 0, TEND 1.
struct Rect {
  std::unique_ptr<PlateArrays> A;
  explicit Rect(int ngaus, int nnlod, int ndlod, int nclod, int nelod) {
    PLCTL = PlateControl{};
    PLCTL.NPOIN = 8;
    PLCTL.NELEM = 1;
    PLCTL.NMATS = 1;
    PLCTL.NNODE = 8;
    PLCTL.NGAUS = ngaus;
    PLCTL.NNLOD = nnlod;
    PLCTL.NDLOD = ndlod;
    PLCTL.NCLOD = nclod;
    PLCTL.NELOD = nelod;
    PLCTL.TINI = 0.0;
    PLCTL.TEND = 1.0;
    setPlateFixed(PLCTL);
    A = std::make_unique<PlateArrays>(PLCTL);
    const double xy[8][2] = {{0, 0},  {40, 0},  {40, 30}, {0, 30},
                             {20, 0}, {40, 15}, {20, 30}, {0, 15}};
    for (int n = 1; n <= 8; ++n) {
      A->COORD(1, n) = xy[n - 1][0];
      A->COORD(2, n) = xy[n - 1][1];
      A->LNODS(n, 1) = n;
    }
    PLRUN.TCUR = 1.0;
  }
  // Variable d of the element vector at the nodes, corners then midsides.
  void expectUZ(double corner, double midside, const char* source) const {
    for (int a = 1; a <= 8; ++a)
      EXPECT_NEAR(A->ELOAD(6 * (a - 1) + 3, 1), a <= 4 ? corner : midside, 1.0E-9) << source << a;
  }
};

TEST(PlateLoads, ConsistentNodalLoadsOfEachKind) {
  {  // Uniform p = 2 over the rectangle, 2 x 2 and 3 x 3 rules: -pA/12, pA/3.
    for (int ng : {2, 3}) {
      Rect r(ng, 0, 1, 0, 0);
      r.A->IDLOD(1) = 1;
      r.A->VDLOD(3, 1) = 2.0;
      ASSERT_EQ(PLLOAD(*r.A), 0);
      r.expectUZ(-2400.0 / 12.0, 2400.0 / 3.0, "distributed, full rule ");
    }
    Rect r(1, 0, 1, 0, 0);  // one point at the centre: -pA/4, pA/2
    r.A->IDLOD(1) = 1;
    r.A->VDLOD(3, 1) = 2.0;
    ASSERT_EQ(PLLOAD(*r.A), 0);
    r.expectUZ(-600.0, 1200.0, "distributed, one point ");
  }
  {  // A point load of 80 at the centre (xi = eta = 0): -1/4 and +1/2 of it.
    Rect r(2, 0, 0, 1, 0);
    r.A->ICLOD(1) = 1;
    r.A->VCLOD(3, 1) = 80.0;
    ASSERT_EQ(PLLOAD(*r.A), 0);
    r.expectUZ(-20.0, 40.0, "point at the centre ");
  }
  {  // A uniform edge load q = 3 on side 2 (x = 40, length 30), 3-point rule:
     // the quadratic side's shares L q / 6 at its corners, 2 L q / 3 at its
     // midside; nothing at the other nodes.
    Rect r(3, 0, 0, 0, 1);
    r.A->IELOD(1, 1) = 1;
    r.A->IELOD(2, 1) = 2;
    r.A->IELOD(3, 1) = 3;
    for (int k = 1; k <= 3; ++k) r.A->VELOD(k, 1) = 3.0;
    PLRUN.TCUR = 0.25;  // edge loads are not scaled
    ASSERT_EQ(PLLOAD(*r.A), 0);
    for (int a = 1; a <= 8; ++a) {
      const double want = a == 2 || a == 3 ? 15.0 : a == 6 ? 60.0 : 0.0;
      EXPECT_NEAR(r.A->ELOAD(6 * (a - 1) + 3, 1), want, 1.0E-9) << "edge " << a;
    }
  }
  {  // A nodal load at level 0.5, once, on its node's place in the element.
    Rect r(2, 1, 0, 0, 0);
    r.A->INLOD(1) = 6;
    r.A->VNLOD(1, 1) = 10.0;
    r.A->VNLOD(2, 1) = 1.0E-31 / 0.5;  // scaled below 1.0E-30: nothing
    PLRUN.TCUR = 0.5;
    ASSERT_EQ(PLLOAD(*r.A), 0);
    EXPECT_EQ(r.A->ELOAD(6 * 5 + 1, 1), 5.0);
    double sum = 0.0;
    for (int p = 1; p <= 48; ++p) sum += std::fabs(r.A->ELOAD(p, 1));
    EXPECT_EQ(sum, 5.0);
  }
  {  // TEND equal to TINI applies the whole load.
    Rect r(2, 0, 0, 1, 0);
    PLCTL.TINI = PLCTL.TEND = 2.0;
    PLRUN.TCUR = 0.0;
    r.A->ICLOD(1) = 1;
    r.A->VCLOD(3, 1) = 80.0;
    ASSERT_EQ(PLLOAD(*r.A), 0);
    r.expectUZ(-20.0, 40.0, "TEND = TINI ");
  }
}

}  // namespace
