// Plot data file: the geometry, p-y, load-settlement and torque-rotation
// blocks of every pile group of a plane and a three-dimensional deck,
// formatted against golden files and unformatted read back record by record;
// the block structure (every announced point follows); the spring sums with
// one or repeated deflections; the refusal of a plot data file without pile
// segments.
#include "soil/plotdata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "axial/plotcurves.h"
#include "control/stages.h"
#include "driver/curveout.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/status.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/soil.h"
#include "model/working.h"
#include "pile/node2d.h"
#include "soil/pyeval.h"
#include "soil/pyfixture.h"
#include "support/golden.h"
#include "support/rundir.h"
#include "support/scratch.h"

extern "C" int IKORVA(int code);

namespace korva {
namespace {

using testing::defaultNames;
using testing::RunDir;

using testing::fileText;

// The deck with the last field of its control line (KPLBIN) and, when given,
// the segment count of its plot options replaced.
std::string deck(const std::string& name, int kplbin, int nplseg = -99) {
  std::string s = fileText(testing::deckPath("soil", name));
  std::size_t p = 0;
  for (int line = 0; line < 3; ++line) p = s.find('\n', p) + 1;
  const std::size_t e = s.find('\n', p);
  s[e - 1] = static_cast<char>('0' + kplbin);
  if (nplseg != -99) {
    const std::size_t q = s.find("* PLOT OPTIONS\n") + 15;
    s.replace(q, s.find(' ', q) - q, std::to_string(nplseg));
  }
  return s;
}

struct PlotRun {
  int status = -1;
  std::string pdat, echo, plot;
};

// The stages of a run with the analysis reduced to what the curve output
// needs of it: the node set-up of every pile and one pass of the p-y
// dispatcher at rest, which stores the equivalent depths of the layers.
// The whole run through the entry point when `entry` is set.
PlotRun runCurves(const std::string& input, bool entry = false) {
  static int serial = 0;
  RunDir d("plotdata" + std::to_string(++serial));
  d.writeNames(defaultNames());
  d.write("input.dat", input);
  PlotRun r;
  if (entry) {
    r.status = IKORVA(3);
  } else {
    int ISTAT = 0;
    resetRunState();
    RUNFILES(ISTAT);
    if (ISTAT == 0) READIN(ISTAT);
    if (ISTAT == 0) ECHOIN(ISTAT);
    if (ISTAT == 0) {
      const int PYFLAG = KPYGEN;
      KPYGEN = 0;
      KPYMODE = 0;
      setNodeIncrements();
      static NodeArray Y{}, ES{}, SMY{}, SMZ{}, FSM{}, P{};
      for (int ip = 1; ip <= NPILES && ISTAT == 0; ++ip) {
        layOutPileNodes(ip, ISTAT, 13);
        if (ISTAT == 0) PYEVAL(IPROP(ip), ISTAT, ip, ip, Y, ES, SMY, SMZ, FSM, P);
      }
      if (ISTAT == 0) CURVEOUT(PYFLAG, ISTAT);
    }
    ENDRUN(ISTAT);
    r.status = ISTAT;
  }
  r.pdat = d.read("job.pdat");
  r.echo = d.read("job.echo");
  r.plot = d.read("job.plot");
  return r;
}

std::string from(const std::string& text, const std::string& mark) {
  const std::size_t p = text.find(mark);
  return p == std::string::npos ? std::string() : text.substr(p);
}

// ---- Formatted records ---------------------------------------------------------

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

// Items of a record. A station record, "(I10,E10.4)" or "(I10,F10.4)", is
// read by its columns: a ten-column real can fill its field.
std::vector<std::string> tokens(const std::string& line) {
  if (line.size() == 20 && line.find('.', 10) != std::string::npos)
    return {line.substr(0, 10), line.substr(10)};
  std::vector<std::string> v;
  std::istringstream in(line);
  for (std::string t; in >> t;) v.push_back(t);
  return v;
}

bool isReal(const std::string& t) { return t.find('.') != std::string::npos; }

// Half a unit in the last printed place of a real token.
double lastPlace(const std::string& t) {
  const std::size_t dot = t.find('.');
  const std::size_t ex = t.find('E');
  const int decimals = static_cast<int>((ex == std::string::npos ? t.size() : ex) - dot - 1);
  const int e10 = ex == std::string::npos ? 0 : std::stoi(t.substr(ex + 1));
  return 0.51 * std::pow(10.0, e10 - decimals);
}

// ---- Unformatted records -------------------------------------------------------

std::vector<std::string> records(const std::string& bytes, bool& framed) {
  std::vector<std::string> v;
  framed = true;
  std::size_t p = 0;
  auto len = [&](std::size_t at) {
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i) n = n * 256 + static_cast<unsigned char>(bytes[at + i]);
    return n;
  };
  while (p + 4 <= bytes.size()) {
    const std::uint32_t n = len(p);
    if (p + 8 + n > bytes.size() || len(p + 4 + n) != n) {
      framed = false;
      break;
    }
    v.push_back(bytes.substr(p + 4, n));
    p += 8 + n;
  }
  if (p != bytes.size()) framed = false;
  return v;
}

// Every record of the unformatted file holds, item for item, the integers
// and reals of the formatted line in the same place of the formatted file.
void expectSameRecords(const std::string& text, const std::string& bytes) {
  bool framed = false;
  const std::vector<std::string> rec = records(bytes, framed);
  const std::vector<std::string> ln = lines(text);
  EXPECT_TRUE(framed);
  ASSERT_EQ(rec.size(), ln.size());
  for (std::size_t i = 0; i < ln.size(); ++i) {
    const std::vector<std::string> t = tokens(ln[i]);
    std::size_t want = 0;
    for (const std::string& s : t) want += isReal(s) ? 8 : 4;
    ASSERT_EQ(rec[i].size(), want) << "record " << i + 1 << ": " << ln[i];
    std::size_t at = 0;
    for (const std::string& s : t) {
      if (isReal(s)) {
        double v;
        std::memcpy(&v, rec[i].data() + at, 8);
        EXPECT_NEAR(v, std::stod(s), lastPlace(s)) << "record " << i + 1 << ": " << ln[i];
        at += 8;
      } else {
        std::int32_t v;
        std::memcpy(&v, rec[i].data() + at, 4);
        EXPECT_EQ(v, std::stoi(s)) << "record " << i + 1 << ": " << ln[i];
        at += 4;
      }
    }
  }
}

// ---- Tests ------------------------------------------------------------------

// The plane deck (English units, two pile rows, the first with its ground
// 100 in below the head, NPLSEG = 4, default p-y points): the plot data file,
// TABLE N of the output echo file and the printed curves of the plot output
// file. Checked by hand: header (2, 2, 1); per group three blocks; geometry
// length 600 in, direction (0, 1) of a vertical pile, section values of the
// 0.500 in wall above X = 240 and the 0.375 in wall below; 33-point p-y
// springs, flag 0 at the head station of row 1 and for its first axial
// station; 19-point axial springs with point 10 at the origin.
TEST(PlotData, PlaneFileMatchesGolden) {
  const PlotRun r = runCurves(deck("plot_plane.dat", 0));
  EXPECT_EQ(r.status, 0);
  testing::compareGolden(r.pdat, "soil", "plot_plane.pdat");
  testing::compareGolden(from(r.echo, "     * TABLE N *"), "soil", "plot_plane_tablen.txt");
  testing::compareGolden(from(r.plot, "     * GENERATED P-Y CURVES *"), "soil",
                         "plot_plane_curves.txt");
}

// The whole run through the entry point: the analysis driver ends with the
// same TABLE N, printed curves and plot data file.
TEST(PlotData, WholePlaneRunEndsWithTheSameCurves) {
  const PlotRun r = runCurves(deck("plot_plane.dat", 0), true);
  EXPECT_EQ(r.status, 0);
  testing::compareGolden(r.pdat, "soil", "plot_plane.pdat");
  testing::compareGolden(from(r.echo, "     * TABLE N *"), "soil", "plot_plane_tablen.txt");
  testing::compareGolden(from(r.plot, "     * GENERATED P-Y CURVES *"), "soil",
                         "plot_plane_curves.txt");
}

// The three-dimensional deck (SI, four piles, the second battered by alpha
// 30 and beta 80 degrees, the fourth with its ground 3 m below the head, five
// plot deflections): four blocks per group, six section values, 9-point p-y
// springs, the torque-rotation block. Checked by hand: header (4 piles,
// analysis 3, SI units 2); pile 1's length 18 m, head (0, -1.2, -1.2) and
// axis (1, cos 90 deg = 6.12323400E-17, 0).
TEST(PlotData, SpaceFileMatchesGolden) {
  const PlotRun r = runCurves(deck("plot_space.dat", 0));
  EXPECT_EQ(r.status, 0);
  testing::compareGolden(r.pdat, "soil", "plot_space.pdat");
}

TEST(PlotData, UnformattedRecordsHoldTheFormattedValues) {
  for (const char* name : {"plot_plane.dat", "plot_space.dat"}) {
    SCOPED_TRACE(name);
    const PlotRun text = runCurves(deck(name, 0));
    const PlotRun bin = runCurves(deck(name, 1));
    EXPECT_EQ(bin.status, 0);
    expectSameRecords(text.pdat, bin.pdat);
  }
}

// Walks the formatted file block by block: every count announces exactly the
// records that follow; side axial and torsional springs are odd curves with
// point 10 at the origin; the tip's pull-out half is the last side station's
// (no end bearing), and the torsional tip station repeats the station above.
void expectBlocks(const std::string& text, int npiles, bool twist, int pyPoints) {
  const std::vector<std::string> ln = lines(text);
  std::size_t i = 0;
  auto next = [&]() { return i < ln.size() ? tokens(ln[i++]) : std::vector<std::string>{}; };
  std::vector<std::string> t = next();
  ASSERT_EQ(t.size(), 3u);
  ASSERT_EQ(std::stoi(t[0]), npiles);
  for (int ig = 1; ig <= npiles; ++ig) {
    t = next();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(std::stoi(t[0]), ig);
    const int nseg = std::stoi(t[1]);
    EXPECT_EQ(std::stoi(t[2]), 0);
    i += twist ? 5 : 4;  // length, head, direction rows
    for (int s = 1; s <= nseg; ++s) {
      EXPECT_EQ(std::stoi(next()[0]), s);
      EXPECT_EQ(next().size(), twist ? 6u : 4u);
    }
    for (int type = 1; type <= (twist ? 3 : 2); ++type) {
      t = next();
      ASSERT_EQ(t.size(), 3u) << "block " << type << " of group " << ig;
      EXPECT_EQ(std::stoi(t[0]), ig);
      EXPECT_EQ(std::stoi(t[1]), nseg + 1);
      EXPECT_EQ(std::stoi(t[2]), type);
      std::vector<std::vector<std::string>> prev;
      for (int j = 1; j <= nseg + 1; ++j) {
        EXPECT_EQ(std::stoi(next()[0]), j);
        t = next();
        ASSERT_EQ(t.size(), type == 1 ? 3u : 2u);
        const int flag = std::stoi(t[0]), n = std::stoi(t[1]);
        EXPECT_EQ(n, flag == 1 ? (type == 1 ? 2 * pyPoints - 1 : 19) : 0);
        std::vector<std::vector<std::string>> pts;
        for (int k = 1; k <= n; ++k) {
          pts.push_back(next());
          ASSERT_EQ(pts.back().size(), 3u) << "point " << k << " of station " << j;
          EXPECT_EQ(std::stoi(pts.back()[0]), k);
        }
        if (type == 1 || n == 0) {
          prev = pts;
          continue;
        }
        EXPECT_EQ(std::stod(pts[9][1]), 0.0);
        EXPECT_EQ(std::stod(pts[9][2]), 0.0);
        const bool tip = j == nseg + 1;
        for (int k = 1; k <= 9; ++k) {
          if (!tip || type == 3) {
            EXPECT_EQ(std::stod(pts[k - 1][2]), -std::stod(pts[19 - k][2]));
          }
          if (tip && !prev.empty()) {
            EXPECT_EQ(pts[k - 1], prev[k - 1]);
          }
        }
        if (tip && type == 3 && !prev.empty()) {
          EXPECT_EQ(pts, prev);
        }
        prev = pts;
      }
    }
  }
  EXPECT_EQ(i, ln.size());
}

TEST(PlotData, EveryAnnouncedPointFollows) {
  expectBlocks(runCurves(deck("plot_plane.dat", 0)).pdat, 2, false, 17);
  expectBlocks(runCurves(deck("plot_space.dat", 0)).pdat, 4, true, 5);
}

TEST(PlotData, NoPileSegmentIsRefusedBeforeAnythingIsWritten) {
  const PlotRun r = runCurves(deck("plot_plane.dat", 0, 0));
  EXPECT_EQ(r.status, ST_PLNSEG);
  EXPECT_TRUE(r.pdat.empty());
  EXPECT_NE(r.echo.find("*** INPUT DATA ERROR: PLOT OPTIONS: 0 PILE SEGMENTS, AT LEAST 1"),
            std::string::npos);
}

// The curve output after the analysis, run on one pile with no print
// request: which of TABLE N and the plot data file it writes, and the flags it
// leaves. From the driver's tail: KPYGEN ends 0 unless it held neither 0 nor 1
// and no plot data file was written; KPLPAS is 0 after the printing and 1
// after a plot data file; KPASS ends 0; a deck without piles gets the file
// header alone.
TEST(CurveOutput, TablesWrittenAndFlagsLeft) {
  struct Case {
    int pyflag, kplot, npiles;
    bool tableN;
    const char* pdatHead;  // first record of the plot data file, "" for none
    int kpygen, kplpas;
    const char* why;
  };
  const Case cases[] = {
      {0, 0, 1, false, "", 0, 7, "nothing asked: KPLPAS untouched"},
      {1, 0, 1, true, "", 0, 0, "printing only"},
      {2, 0, 1, true, "", 2, 0, "print flag neither 0 nor 1 and no plot file: kept"},
      {0, 1, 1, false, "         1         2         1", 0, 1, "plot file without printing"},
      {2, 1, 1, true, "         1         2         1", 0, 1, "print flag 2 with a plot file"},
      {2, 1, 0, true, "         0         2         1", 0, 1, "plot file of a deck without piles"},
  };
  for (const Case& c : cases) {
    pyfix::setUp(1, 0.0, 0.0, 24.0, 480.0, 20,
                 {pyfix::layer(1, 0.0, 600.0, {.gam = 0.04, .c = 15.0, .e50 = 0.005})});
    NLAYER = NSLAY;
    IANTYP = 2;
    IPTYPE(1) = 1;
    PSECT.AREAB(1, 1) = 100.0;
    NPILES = c.npiles;
    sizePileTables(NPILES);
    NPYPRT = 0;
    KPLOT = c.kplot;
    NPLSEG = 2;
    NLSPT = 19;
    KPLPAS = 7;
    KPASS = 1;
    pyfix::Reports rep;
    openChannel(IUPDAT, rep.dir + "/p.txt");
    int istat = 0;
    CURVEOUT(c.pyflag, istat);
    closeChannel(IUPDAT);
    EXPECT_EQ(istat, 0) << c.why;
    EXPECT_EQ(KPYGEN, c.kpygen) << c.why;
    EXPECT_EQ(KPLPAS, c.kplpas) << c.why;
    EXPECT_EQ(KPASS, 0) << c.why;
    EXPECT_EQ(rep.read(IUECHO).find("     * TABLE N *   PRINTED P-Y CURVES\n") != std::string::npos,
              c.tableN)
        << c.why;
    const std::vector<std::string> pdat = lines(fileText(rep.dir + "/p.txt"));
    EXPECT_EQ(pdat.empty() ? std::string() : pdat[0], c.pdatHead) << c.why;
    // A pile group gets its geometry, p-y and load-settlement blocks.
    EXPECT_EQ(pdat.size() > 1, c.kplot == 1 && c.npiles > 0) << c.why;
  }
}

// ---- Spring sums ----------------------------------------------------------------

PlotSpring spring(std::initializer_list<std::pair<double, double>> pts) {
  PlotSpring s;
  for (auto [a, f] : pts) {
    ++s.n;
    s.a[s.n] = a;
    s.f[s.n] = f;
  }
  return s;
}

TEST(PlotSprings, ReadingAndSumsStayWithinThePoints) {
  struct Case {
    PlotSpring s;
    double x, f;
    const char* why;
  };
  const Case cases[] = {
      {spring({{0, 0}, {1, 10}, {2, 14}}), 1.5, 12.0, "linear between points 2 and 3"},
      {spring({{0, 0}, {1, 10}, {2, 14}}), 2.0, 14.0, "at the last point"},
      {spring({{0, 0}, {1, 10}, {2, 14}}), 3.0, 18.0, "beyond: the last segment extended"},
      {spring({{0.5, 5}}), 0.25, 2.5, "one point: the line from the origin"},
      {spring({{0.5, 5}}), 0.5, 5.0, "one point, at it"},
      {spring({{0.5, 5}, {0.5, 7}}), 0.5, 7.0, "repeated deflection: the upper point"},
      {spring({{0.0, 0}, {0.0, 3}}), 0.0, 3.0, "repeated zero deflection"},
      {spring({{0.0, 9}}), 0.0, 9.0, "one point at the origin"},
  };
  for (const Case& c : cases) {
    const double f = springAt(c.s, c.x);
    EXPECT_TRUE(std::isfinite(f)) << c.why;
    EXPECT_DOUBLE_EQ(f, c.f) << c.why;
  }
  // The sum is read at the abscissae of the spring that ends first.
  const PlotSpring a = spring({{0, 0}, {1, 10}, {2, 14}});
  const PlotSpring b = spring({{0, 0}, {0.5, 1}, {1.5, 3}});
  const PlotSpring s = sumSprings(a, b);
  ASSERT_EQ(s.n, 3);
  EXPECT_DOUBLE_EQ(s.a[3], 1.5);
  EXPECT_DOUBLE_EQ(s.f[2], 1.0 + 5.0);
  EXPECT_DOUBLE_EQ(s.f[3], 3.0 + 12.0);
}

// The plot pass with one plot deflection, and with one deflection repeated:
// every station's spring is finite and announces its points.
TEST(PlotSprings, OneOrRepeatedPlotDeflectionsGiveFiniteSprings) {
  for (int repeat : {1, 3}) {
    pyfix::setUp(1, 0.0, 0.0, 24.0, 480.0, 20,
                 {pyfix::layer(1, 0.0, 600.0, {.gam = 0.04, .c = 15.0, .e50 = 0.005})});
    NLAYER = NSLAY;
    IANTYP = 2;
    NPLSEG = 2;
    KPLOT = 1;
    KPYDEF = 1;
    NPYDEF = repeat;
    for (int k = 1; k <= repeat; ++k) PLTDEFL(k) = 0.5;
    KPYGEN = 1;
    KPLPAS = 1;
    const testing::ScratchDir scratch("plotspr");
    const std::string& dir = scratch.path;
    openChannel(IUPDAT, dir + "/p.txt");
    int istat = 0;
    PYCURVPG(1, istat);
    closeChannel(IUPDAT);
    const std::string text = fileText(dir + "/p.txt");
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(PLDZ, 240.0);  // the segment length of the curves just built
    EXPECT_EQ(text.find("NaN"), std::string::npos) << text;
    EXPECT_EQ(text.find("Inf"), std::string::npos) << text;
    const std::vector<std::string> ln = lines(text);
    // Header, then per station: station record, spring header, 2n - 1 points.
    ASSERT_EQ(ln.size(), 1u + 3u * (2u + 2u * repeat - 1u)) << text;
    EXPECT_EQ(tokens(ln[2])[1], std::to_string(2 * repeat - 1));
    // The last point of the middle station, which sums two half-springs.
    const std::size_t m = 2 * repeat - 1;
    EXPECT_GT(std::stod(tokens(ln[4 + 2 * m])[2]), 0.0) << text;
  }
}

// The axial block (with twist the torsional block) of the one pile set up
// by the caller, as a driven pile in four plot segments, as text; the
// warnings of the tip checks go to scratch results and runtime files.
std::string springBlock(bool twist, int& istat) {
  NLAYER = NSLAY;
  IANTYP = 3;
  IPTYPE(1) = 1;
  PSECT.AREAB(1, 1) = 100.0;
  NPLSEG = 4;
  NLSPT = 19;
  const testing::ScratchDir scratch("plotblk");
  const std::string& dir = scratch.path;
  openChannel(IUPDAT, dir + "/p.txt");
  openChannel(IUOUT, dir + "/o.txt");
  openChannel(IURUN, dir + "/r.txt");
  istat = 0;
  if (twist) {
    TRCURVPG(1, istat);
  } else {
    LSCURVPG(1, istat);
  }
  for (int iu : {IUPDAT, IUOUT, IURUN}) closeChannel(iu);
  return fileText(dir + "/p.txt");
}

// A soil look-up past the profile ends the axial and torsional blocks after
// the record of the station being built: no count announces points that do
// not follow.
TEST(PlotSprings, FailingLookUpEndsTheBlockAfterTheStationRecord) {
  for (bool twist : {false, true}) {
    pyfix::setUp(1, 0.0, 0.0, 24.0, 480.0, 20,
                 {pyfix::layer(1, 0.0, 300.0, {.gam = 0.04, .c = 15.0, .e50 = 0.005})});
    int istat = 0;
    const std::string text = springBlock(twist, istat);
    EXPECT_NE(istat, 0) << twist;
    const std::vector<std::string> ln = lines(text);
    // Header; stations 1 to 3 (middles at X = 60, 180, 300) with 19 points
    // each; the record of station 4, whose middle lies below the profile.
    ASSERT_EQ(ln.size(), 1u + 3u * 21u + 1u) << text;
    EXPECT_EQ(ln.back(), "         4  360.0000");
  }
}

// Ground between the middle of the last segment and half a segment below
// the tip: every side station lies above the ground, so the tip station has
// no spring to draw and writes (0, 0) instead of a count without points.
TEST(PlotSprings, TipStationWithoutSpringWritesNoCount) {
  for (bool twist : {false, true}) {
    pyfix::setUp(1, 0.0, 450.0, 24.0, 480.0, 20,
                 {pyfix::layer(4, 0.0, 900.0, {.gam = 0.04, .phi = 0.6, .k = 90.0})});
    int istat = 0;
    const std::string text = springBlock(twist, istat);
    EXPECT_EQ(istat, 0);
    if (twist) {
      EXPECT_EQ(NPLREC, 19);
    }
    const std::vector<std::string> ln = lines(text);
    ASSERT_EQ(ln.size(), 11u) << text;
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(ln[2 * j], "         0         0") << text;
    EXPECT_EQ(ln[9], "         5  480.0000");
  }
}

}  // namespace
}  // namespace korva
