// Writer and reader of the stiffness output file: the equivalent
// stiffnesses the stiffness pass writes (plane and three-dimensional
// layouts) come back to 8 digits with their trapezoid weights, a 3-D node
// takes the larger of its two planes, and a file that ends early or holds no
// number gives a warning and zeros.
#include "cap/eqstrd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "cap/eqstwr.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/writers.h"
#include "model/analysis.h"
#include "model/input.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/working.h"
#include "support/golden.h"
#include "support/scratch.h"

namespace {

using namespace korva;

// Two piles: property 1 of four increments, property 2 of one.
struct Files {
  korva::testing::ScratchDir dir{"eqstrd"};
  std::string eqst = dir.path + "/eqst";
  explicit Files(int iantyp) {
    resetRunState();
    IANTYP = iantyp;
    NPILES = 2;
    sizePileTables(NPILES);
    IPROP(1) = 1;
    IPROP(2) = 2;
    NINC(1) = 4;
    NINC(2) = 1;
    FNEQST.set(eqst);
    openChannel(IUOUT, dir.path + "/out");
    openChannel(IURUN, dir.path + "/run");
  }
  ~Files() { closeAllChannels(); }
  std::string text(int iu, const char* name) {
    closeChannel(iu);
    return korva::testing::fileText(dir.path + "/" + name);
  }
};

// Node stiffness per length of pile p, slot k (head 1 + NODOFF), in the y
// and the z plane: the z plane stiffer at odd nodes, without deflection (0)
// at node 2; values of more than 8 digits.
double ky(int p, int k) { return 1000.0 * p + 37.123456789 * k; }
double kz(int p, int k) {
  const int m = k - NODOFF;
  return m == 2 ? 0.0 : (m % 2 ? 2.0 * ky(p, k) + 0.5 : 0.25 * ky(p, k));
}
double h(int p) { return p == 1 ? 25.0 : 100.0; }

// The stiffness output file of a stiffness pass in the analysis's layout:
// the case line, the matrix block, the pile blocks from PTEQ. cutShort ends
// the file after the first node row of pile 2.
void writeFile(const std::string& path, bool cutShort = false) {
  const bool plane = IANTYP == 2;
  openChannel(IUEQST, path);
  writeLine(IUEQST, "LOAD CASE :     1");
  double K[36];
  for (int k = 0; k < 36; ++k) K[k] = k + 1.0;
  capStiffnessMatrix(K, plane ? 3 : 6);
  for (int p = 1; p <= 2; ++p) {
    PTEQ(p, PTEQFAX) = 12345.678901 * p;
    PTEQ(p, PTEQKAX) = 987654.32101 * p;
    if (plane)
      PTEQ(p, PTEQH2D) = h(p);
    else {
      PTEQ(p, PTEQKTOR) = 3.2512345678E8 * p;
      PTEQ(p, PTEQH3D) = h(p);
    }
    for (int k = 1 + NODOFF; k <= NINC(p) + 1 + NODOFF; ++k) {
      PTEQ(p, PTEQDEP + k) = (k - 1 - NODOFF) * h(p);
      PTEQ(p, PTEQKY + k) = ky(p, k);
      if (!plane) PTEQ(p, PTEQKZ + k) = kz(p, k);
    }
  }
  EQSTWR();
  closeChannel(IUEQST);
  if (!cutShort) return;
  std::string t = korva::testing::fileText(path);
  const std::size_t pile2 = t.find("* PILE GROUP *     2");
  std::size_t at = pile2;
  for (int row = 0; row < 6; ++row) at = t.find('\n', at) + 1;
  std::ofstream(path, std::ios::binary) << t.substr(0, at);
}

}  // namespace

TEST(StiffnessOutputReader, PlaneBlocksComeBackWithTheirTrapezoidWeights) {
  Files f(2);
  writeFile(f.eqst);
  PTRD(1, PTRDKTOR) = 7.0;  // a plane file has no torsional column
  EQSTRD();
  for (int p = 1; p <= 2; ++p) {
    EXPECT_NEAR(PTRD(p, PTRDFAX), 12345.678901 * p, 1.0E-8 * 12345.678901 * p);
    EXPECT_NEAR(PTRD(p, PTRDKAX), 987654.32101 * p, 1.0E-8 * 987654.32101 * p);
    const int n = NINC(p);
    for (int m = 1; m <= n + 1; ++m) {
      // A pile of one increment has two nodes, both weighted h/2.
      const double w = (m == 1 || m == n + 1) ? h(p) / 2.0 : h(p);
      const double want = ky(p, m + NODOFF) * w;
      EXPECT_NEAR(SPRNR(p, m), want, 1.0E-8 * want) << p << " " << m;
    }
    EXPECT_EQ(SPRNR(p, n + 2), 0.0);
  }
  EXPECT_EQ(PTRD(1, PTRDKTOR), 7.0);
  EXPECT_EQ(f.text(IUOUT, "out"), "");
  // The reader leaves the file closed.
  EXPECT_FALSE(channelOpen(IUEQST));
}

// The three-dimensional blocks as the stiffness pass writes them: head
// values and springs back to 8 digits, each node's spring from the larger of
// its two planes (the y plane where the z plane has no deflection).
TEST(StiffnessOutputReader, SpaceBlocksComeBackToEightDigitsWithTheLargerPlane) {
  Files f(3);
  writeFile(f.eqst);
  EQSTRD();
  for (int p = 1; p <= 2; ++p) {
    EXPECT_NEAR(PTRD(p, PTRDFAX), 12345.678901 * p, 1.0E-8 * 12345.678901 * p);
    EXPECT_NEAR(PTRD(p, PTRDKAX), 987654.32101 * p, 1.0E-8 * 987654.32101 * p);
    EXPECT_NEAR(PTRD(p, PTRDKTOR), 3.2512345678E8 * p, 1.0E-8 * 3.2512345678E8 * p);
    const int n = NINC(p);
    for (int m = 1; m <= n + 1; ++m) {
      const int k = m + NODOFF;
      const double w = (m == 1 || m == n + 1) ? h(p) / 2.0 : h(p);
      const double want = std::max(ky(p, k), kz(p, k)) * w;
      EXPECT_NEAR(SPRNR(p, m), want, 1.0E-8 * want) << p << " " << m;
    }
  }
  // Node 2 of pile 1 takes its y plane, node 4 its y plane (z a quarter of
  // it), node 3 its z plane.
  EXPECT_NEAR(SPRNR(1, 2), ky(1, 2 + NODOFF) * 25.0, 1.0E-8 * SPRNR(1, 2));
  EXPECT_NEAR(SPRNR(1, 3), kz(1, 3 + NODOFF) * 25.0, 1.0E-8 * SPRNR(1, 3));
  EXPECT_EQ(f.text(IUOUT, "out"), "");
}

TEST(StiffnessOutputReader, ShortOrUnreadableFileGivesAWarningAndZeros) {
  struct Row {
    const char* source;
    int iantyp;
  };
  for (const Row& r : {Row{"3-D file ending inside pile 2", 3}, Row{"plane field not a number", 2},
                       Row{"no file at all", 2}}) {
    Files f(r.iantyp);
    if (r.iantyp == 3) {
      writeFile(f.eqst, true);
    } else if (std::string(r.source) == "no file at all") {
      FNEQST.set(f.dir.path + "/no/such/file");
    } else {
      writeFile(f.eqst);
      std::string t = korva::testing::fileText(f.eqst);
      // The last digit of the tip node's stiffness (each row ends in a blank).
      t[t.size() - 3] = 'x';
      std::ofstream(f.eqst, std::ios::binary) << t;
    }
    // Values of an earlier read must not survive.
    PTRD(1, PTRDKAX) = PTRD(2, PTRDFAX) = SPRNR(1, 2) = 5.0;
    PTRD(1, PTRDKTOR) = 7.0;
    EQSTRD();
    EXPECT_EQ(PTRD(1, PTRDKAX), 0.0) << r.source;
    EXPECT_EQ(PTRD(2, PTRDFAX), 0.0) << r.source;
    EXPECT_EQ(SPRNR(1, 2), 0.0) << r.source;
    EXPECT_EQ(PTRD(1, PTRDKTOR), r.iantyp == 3 ? 0.0 : 7.0) << r.source;
    const std::string w =
        "\n     ** WARNING **  STIFFNESS OUTPUT FILE ENDS EARLY OR HOLDS A FIELD THAT IS\n"
        "                    NOT A NUMBER: EQUIVALENT PILE STIFFNESSES TAKEN AS ZERO\n";
    EXPECT_EQ(f.text(IUOUT, "out"), w) << r.source;
    EXPECT_EQ(f.text(IURUN, "run"), w) << r.source;
  }
}
