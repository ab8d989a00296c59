// Reader of the stiffness output file: the equivalent stiffnesses the plane
// stiffness pass writes come back to 8 digits with their trapezoid weights, a
// 3-D file (written here in its layout of two lateral planes) gives the
// larger plane's spring, and a file that ends early or holds no number gives
// a warning and zeros.
#include "foundation/eqstrd.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "foundation/capwork.h"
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

// Node stiffness per length of pile p, slot k (head 1 + NODOFF).
double ky(int p, int k) { return 1000.0 * p + 37.123456789 * k; }

// The stiffness output file of the plane stiffness pass: the case line,
// the matrix block, the pile blocks.
void writePlaneFile(const std::string& path) {
  openChannel(IUEQST, path);
  writeLine(IUEQST, "LOAD CASE :     1");
  capStiffnessMatrix(Mat3{{{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}, {7.0, 8.0, 9.0}}});
  for (int p = 1; p <= 2; ++p) {
    PTEQ(p, PTEQFAX) = 12345.678901 * p;
    PTEQ(p, PTEQKAX) = 987654.32101 * p;
    PTEQ(p, PTEQH2D) = p == 1 ? 25.0 : 100.0;
    for (int k = 1 + NODOFF; k <= NINC(p) + 1 + NODOFF; ++k) PTEQ(p, PTEQKY + k) = ky(p, k);
  }
  EQSTF2D();
  closeChannel(IUEQST);
}

// A 3-D block in the layout of the stiffness output file: head row with
// three fields of 17 columns, node rows with the y and z stiffnesses.
void writeSpaceFile(const std::string& path, bool cutShort) {
  openChannel(IUEQST, path);
  writeLine(IUEQST, "LOAD CASE :     1");
  writeLine(IUEQST, "     * EQV. STIFFNESS MATRIX AT ORIGIN *");
  for (int i = 0; i < 6; ++i) writeLine(IUEQST, "     matrix row");
  for (int p = 1; p <= 2; ++p) {
    writeLine(IUEQST, "* PILE GROUP *     " + std::to_string(p));
    writeLine(IUEQST, "       * PILE TOP EQUIVALENT STIFFNESSES");
    for (double v : {111.5 * p, 2.0E6 * p, 3.25E8 * p}) WRREAL(IUEQST, 17, 8, v);
    WREOL(IUEQST);
    writeLine(IUEQST, "       * EQUIVALENT STIFFNESSES ALONG PILE");
    WRBLNK(IUEQST, 6);
    WRREAL(IUEQST, 16, 8, p == 1 ? 25.0 : 100.0);
    WREOL(IUEQST);
    for (int m = 1; m <= NINC(p) + 1; ++m) {
      if (cutShort && p == 2) break;
      WRBLNK(IUEQST, 6);
      WRREAL(IUEQST, 16, 8, 10.0 * m);
      // The z plane stiffer at odd nodes; no deflection in z at node 2.
      WRREAL(IUEQST, 17, 8, 500.0 * m);
      WRREAL(IUEQST, 17, 8, m == 2 ? 0.0 : (m % 2 ? 900.0 * m : 100.0 * m));
      WREOL(IUEQST);
    }
  }
  closeChannel(IUEQST);
}

}  // namespace

TEST(StiffnessOutputReader, PlaneBlocksComeBackWithTheirTrapezoidWeights) {
  Files f(2);
  writePlaneFile(f.eqst);
  PTRD(1, PTRDKTOR) = 7.0;  // a plane file has no torsional column
  EQSTRD();
  for (int p = 1; p <= 2; ++p) {
    EXPECT_NEAR(PTRD(p, PTRDFAX), 12345.678901 * p, 1.0E-8 * 12345.678901 * p);
    EXPECT_NEAR(PTRD(p, PTRDKAX), 987654.32101 * p, 1.0E-8 * 987654.32101 * p);
    const int n = NINC(p);
    const double h = p == 1 ? 25.0 : 100.0;
    for (int m = 1; m <= n + 1; ++m) {
      // A pile of one increment has two nodes, both weighted h/2.
      const double w = (m == 1 || m == n + 1) ? h / 2.0 : h;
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

TEST(StiffnessOutputReader, SpaceNodesTakeTheLargerOfTheirTwoPlanes) {
  Files f(3);
  writeSpaceFile(f.eqst, false);
  EQSTRD();
  for (int p = 1; p <= 2; ++p) {
    EXPECT_EQ(PTRD(p, PTRDFAX), 111.5 * p);
    EXPECT_EQ(PTRD(p, PTRDKAX), 2.0E6 * p);
    EXPECT_EQ(PTRD(p, PTRDKTOR), 3.25E8 * p);
  }
  // Pile 1, h = 25: node 1 z (900 h/2), node 2 y (z is 0), node 3 z, node 4
  // y, node 5 z at h/2.
  EXPECT_EQ(SPRNR(1, 1), 900.0 * 12.5);
  EXPECT_EQ(SPRNR(1, 2), 1000.0 * 25.0);
  EXPECT_EQ(SPRNR(1, 3), 2700.0 * 25.0);
  EXPECT_EQ(SPRNR(1, 4), 2000.0 * 25.0);
  EXPECT_EQ(SPRNR(1, 5), 4500.0 * 12.5);
  EXPECT_EQ(SPRNR(2, 2), 1000.0 * 50.0);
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
      writeSpaceFile(f.eqst, true);
    } else if (std::string(r.source) == "no file at all") {
      FNEQST.set(f.dir.path + "/no/such/file");
    } else {
      writePlaneFile(f.eqst);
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
