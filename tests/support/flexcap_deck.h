// The input data file of an NX x NY group of steel pipe piles under one
// rigid or flexible cap (the project of flexcap_bench, whose header tells
// the group, the soil and the load): 610 mm pipes 18 m long in 60
// increments at 1.8 m both ways, soft clay over sand, SI units, the plate
// one element per pile, one load case (by default 50 MN down with pushes
// along Y and Z and the moments of an eccentric load), eight threads asked for
// unless the options say otherwise (DeckOptions). KPLATE is
// the plate option (0 rigid cap, 2 the plate decks written, 1 the plate
// input deck analysed); DT and DTMIN the plate's load increment and its
// smallest, as the case's TOLDEF and TOLROT give them to the decks.
#pragma once

#include <sstream>
#include <string>

namespace korvatest {

constexpr double kGroupSpacing = 1.8;  // m, three diameters

inline std::string deckNum(double v) {
  std::ostringstream s;
  s.precision(10);
  s << v;
  return s.str();
}

// A cap load at the origin: vertical force V (down), horizontal forces HY,
// HZ, moments MY, MZ (kN, kN-m).
struct CapLoad {
  double V = 0.0, HY = 0.0, HZ = 0.0, MY = 0.0, MZ = 0.0;
};

// The design load of an NX x NY group: 500 kN down, 30 and 15 kN along Y and
// Z per pile, the vertical load 5 % of the half cap off centre along +Y and
// +Z (the moments of a load at (eY, eZ) are MY = eZ V, MZ = -eY V).
inline CapLoad designLoad(int nx, int ny) {
  const double n = nx * ny;
  CapLoad l;
  l.V = 500.0 * n;
  l.HY = 30.0 * n;
  l.HZ = 15.0 * n;
  l.MY = l.V * 0.05 * ny * kGroupSpacing / 2.0;
  l.MZ = -l.V * 0.05 * nx * kGroupSpacing / 2.0;
  return l;
}

// What a deck may set apart from the group and the load: the plate's
// elements along the cap's Y and Z (0: one per pile) and its modulus (kPa,
// as the deck gives it), and the case's thread request (0 lets the engine
// choose, -1 one thread).
struct DeckOptions {
  int nplx = 0, nply = 0;
  std::string plateE = "3.0E7";
  int threads = 8;
};

// The project's input data file with the plate option KPLATE under LOAD
// (by default the design load of the 10 x 10 group, whatever the size).
inline std::string groupDeck(int nx, int ny, int kplate, double dt, double dtmin,
                             const CapLoad& load = designLoad(10, 10),
                             const DeckOptions& opt = DeckOptions()) {
  const int n = nx * ny;
  const double yy = nx * kGroupSpacing, zz = ny * kGroupSpacing;
  std::ostringstream d;
  d << "Flexible-cap benchmark: " << nx << " x " << ny
    << " group of 610 mm pipe piles at 1.8 m under a 2.0 m cap\n"
    << "SI units (m, kN), soft clay over sand, static loading\n"
    << "* CONTROL\n"
    << "2 3 0 " << kplate << " 0 0 0 0 0 0 0 0 0 0 0 0\n"
    << "* PILE CAP: YY ZZ XX / PLXC PLYC NPLX NPLY PLE PLNU\n"
    << deckNum(yy) << " " << deckNum(zz) << " 2.0\n";
  // The plate line is read only with a plate option.
  if (kplate > 0)
    d << "0.0 0.0 " << (opt.nplx > 0 ? opt.nplx : nx) << " " << (opt.nply > 0 ? opt.nply : ny)
      << " " << opt.plateE << " 0.2\n";
  d << "* LOAD CASES\n"
    << "1 0 0 0 0\n"
    << "0 0 " << opt.threads << " 1 100 100 100\n"
    << "1.0E-5 1.0E-6 1.0 0.1\n"
    << "Vertical load with pushes along Y and Z and moments of an eccentric load\n"
    << "1 0 0 0 0 0 0 0\n"
    << "1 1 1.0 0 " << deckNum(dt) << " " << deckNum(dtmin) << " 0 0\n"
    << "0\n"
    << "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
    << "1\n"
    << deckNum(load.V) << " " << deckNum(load.HY) << " " << deckNum(load.MZ) << " "
    << deckNum(load.HZ) << " " << deckNum(load.MY) << " 0.0 0.0 0.0 0.0\n"
    << "0\n"
    << "0\n"
    << "* LOAD COMBINATIONS\n"
    << "0 0 0 0 0\n"
    << "* DISTRIBUTED-LOAD SETS\n"
    << "0\n"
    << "* PILE GROUPS\n"
    << n << "\n";
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i)
      d << "2 2 1 0 0 0 0 0\n"
        << "0.0 0.0 1.0 1.0 1.0 1.0 1.0\n"
        << "0.0 " << deckNum(-yy / 2.0 + (i - 0.5) * kGroupSpacing) << " "
        << deckNum(-zz / 2.0 + (j - 0.5) * kGroupSpacing) << " 0.0 90.0 0.0\n";
  d << "* PILE PROPERTIES\n"
    << "1\n"
    << "1 2\n"
    << "60 18.0 1\n"
    << "0.0 6.0 1 2.0E8 0 0\n"
    << "6.0 18.0 2 2.0E8 0 0\n"
    << "* CROSS SECTIONS\n"
    << "2\n"
    << "1 1 1\n"
    << "'PIPE 610 X 12.7'\n"
    << "0.61 0.5846 0.0 0.0 0.0 0.0 0.0 0.0\n"
    << "7.7E7 0.023831 1.0632E-3 1.0632E-3 0.0 1.6373E5 1132.9 1787.3 0.0 0\n"
    << "2 2 1\n"
    << "'PIPE 610 X 9.5'\n"
    << "0.61 0.591 0.0 0.0 0.0 0.0 0.0 0.0\n"
    << "7.7E7 0.017922 8.0813E-4 8.0813E-4 0.0 1.2445E5 856.5 1344.2 0.0 0\n"
    << "* SOIL LAYERS\n"
    << "2\n"
    << "1 1\n"
    << "0.0 5.0\n"
    << "2 9\n"
    << "8.0 25.0 0.0 0.0 0.0 0.020 0.0 0.0 0.0\n"
    << "8.0 35.0 0.0 0.0 0.0 0.020 0.0 0.0 0.0\n"
    << "2 4\n"
    << "5.0 30.0\n"
    << "2 9\n"
    << "10.0 0.0 34.0 24400.0 0.0 0.0 0.0 0.0 0.0\n"
    << "10.0 0.0 34.0 24400.0 0.0 0.0 0.0 0.0 0.0\n";
  return d.str();
}

}  // namespace korvatest
