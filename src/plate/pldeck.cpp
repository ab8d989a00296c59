#include "plate/pldeck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/runnames.h"
#include "model/input.h"
#include "model/working.h"
#include "plate/pldata.h"
#include "plate/plinput.h"
#include "plate/pllist.h"

namespace korva {

namespace {

constexpr int kNamesLines = 9;           // Names.dat lines the plate files come from
constexpr double kTinyCos = 1.0E-10;     // direction values below it are written as 0
constexpr double kTinyTorque = 1.0E-10;  // a smaller moment about X needs no torque loads
constexpr double kHalfRoot2 = 0.7071067811865476;
constexpr const char* kTitle = "TEST OF KORVA5_FC";

// The plate files, by the lines of "Names.dat" they are named after.
struct PlateNames {
  std::string key, deck, listing, steps, log, trace;
};

bool readPlateNames(PlateNames& n, std::string& WHAT) {
  WHAT = "Names.dat";
  std::string line[kNamesLines + 1];
  if (!openChannel(IUNAMES, "Names.dat", Replace::ReadOnly)) return false;
  int k = 0;
  while (k < kNamesLines && readLine(IUNAMES, line[k + 1])) ++k;
  closeChannel(IUNAMES);
  if (k < kNamesLines) return false;
  for (int j = 5; j <= kNamesLines; ++j)
    if (trimmedName(line[j]).empty()) return false;
  n.key = trimmedName(line[9]) + PLSFXKEY;
  n.deck = trimmedName(line[5]) + PLSFXDECK;
  n.listing = trimmedName(line[6]) + PLSFXLIST;
  n.steps = trimmedName(line[7]) + PLSFXSTEP;
  n.log = trimmedName(line[8]) + PLSFXLOG;
  n.trace = trimmedName(line[6]) + PLSFXTRACE;
  WHAT.clear();
  return true;
}

// One file, one role: a plate file that is "Names.dat", a file of the run or
// another plate file would be written over (a link followed onto it) or read
// while it is written.
bool filesDistinct(const PlateNames& n, std::string& WHAT) {
  const std::pair<const char*, std::string> files[] = {
      {"RUN LIST", PLRUNLIST},  {"INPUT DECK", n.deck},     {"KEYWORD DECK", n.key},
      {"LISTING", n.listing},   {"STEP RESULTS", n.steps},  {"CONVERGENCE LOG", n.log},
      {"DEBUG TRACE", n.trace}, {"SCRATCH FILE", PLSCRATCH}};
  constexpr int nfiles = static_cast<int>(std::size(files));
  FileIdentity id[nfiles];
  const FileIdentity names = fileIdentity("Names.dat");
  RunFileIdentities run;
  runFileIdentities(run);
  for (int i = 0; i < nfiles; ++i) {
    const auto& [role, name] = files[i];
    id[i] = fileIdentity(name);
    std::string other;
    if (sameFile(id[i], names)) {
      other = "THE RUN-CONTROL FILE Names.dat";
    } else if (const int line = runFileLine(id[i], run); line != 0) {
      other = "THE FILE OF LINE " + std::to_string(line) + " OF Names.dat (" +
              runFileOfLine(line)->role + ")";
    } else {
      for (int j = 0; j < i && other.empty(); ++j)
        if (sameFile(id[i], id[j])) other = std::string("THE PLATE ") + files[j].first;
    }
    if (other.empty()) continue;
    WHAT = "PLATE " + std::string(role) + " \"" + name + "\" IS ALSO " + other;
    return false;
  }
  return true;
}

std::string padded(const std::string& s) {
  return s.size() >= PLRUNLEN ? s : s + std::string(PLRUNLEN - s.size(), ' ');
}

// A text line of a free-format write: one blank, then the text.
void textLine(int iu, const char* text) { writeLine(iu, std::string(" ") + text); }

std::string ints8(std::initializer_list<int> v) {
  std::string s;
  for (int x : v) s += fI(x, 8);
  return s;
}

// The mesh of the cap: nodes row by row from the top (y falling), elements
// by rows from the top, each element's nodes anticlockwise in x, y: corners
// lower left, lower right, upper right, upper left, then the midsides of the
// lower, right, upper and left sides.
struct Mesh {
  std::vector<double> x, y;
  std::vector<std::array<int, 8>> el;
};

Mesh capMesh(int nx, int ny) {
  Mesh m;
  const double dx = YY / nx, dy = ZZINP / ny;
  const double x0 = PLXC - YY / 2.0, y0 = ZZINP / 2.0 - PLYC;
  for (int r = 1; r <= 2 * ny + 1; ++r) {
    const double y = y0 - (r - 1) * (dy / 2.0);
    const bool full = r % 2 == 1;
    const int n = full ? 2 * nx + 1 : nx + 1;
    const double step = full ? dx / 2.0 : dx;
    for (int k = 0; k < n; ++k) {
      m.x.push_back(x0 + k * step);
      m.y.push_back(y);
    }
  }
  for (int J = 1; J <= ny; ++J)
    for (int I = 1; I <= nx; ++I) {
      const int s = 1 + (J - 1) * (3 * nx + 2);
      const int a = s + 2 * (I - 1), c = s + 2 * nx + 1 + (I - 1), b = s + 3 * nx + 2 + 2 * (I - 1);
      m.el.push_back({b, b + 2, a + 2, a, b + 1, c + 1, a + 1, c});
    }
  return m;
}

// One point-load record: position (0, x, y) and six plate components.
struct PointLoad {
  double x, y;
  double v[6];
};

std::vector<PointLoad> pointLoads(const double F6[6]) {
  std::vector<PointLoad> loads;
  // The moment about X reaches the plate as the torque loads, couples of
  // in-plane forces around the origin, not as a moment on its drilling
  // rotation.
  const double cap[6] = {F6[0], F6[1], F6[2], 0.0, F6[4], F6[5]};
  PointLoad main{0.0, 0.0, {}};
  plateFromCap(cap, main.v);
  loads.push_back(main);
  if (!(std::fabs(F6[3]) > kTinyTorque)) return loads;
  const double D = torqueArm(), F = torqueForce(F6[3], D);
  const double G = kHalfRoot2 * F, H = kHalfRoot2 * D;
  // Around the origin anticlockwise about z (= X), each pushing along the
  // tangent: force (-sin t, cos t) F at (cos t, sin t) D.
  const double pos[8][2] = {{D, 0.0}, {0.0, D}, {-D, 0.0}, {0.0, -D},
                            {H, H},   {-H, H},  {-H, -H},  {H, -H}};
  const double dir[8][2] = {{0.0, F}, {-F, 0.0}, {0.0, -F}, {F, 0.0},
                            {-G, G},  {-G, -G},  {G, -G},   {G, G}};
  for (int k = 0; k < 8; ++k) loads.push_back({pos[k][0], pos[k][1], {dir[k][0], dir[k][1]}});
  return loads;
}

std::string pointRecord(const PointLoad& p) {
  std::string s = fE(0.0, 13, 5) + fE(p.x, 13, 5) + fE(p.y, 13, 5);
  for (double v : p.v) s += fE(v, 13, 5);
  return s;
}

double tiny0(double v) { return v < kTinyCos ? 0.0 : v; }

std::string pileRecord(int p) {
  const double c1 = tiny0(std::fabs(std::cos(ALPHA(p))));
  const double c2 = tiny0(std::fabs(std::cos(ANG3(p)) * std::cos(BETA(p))));
  const double c3 = tiny0(std::fabs(std::sin(ANG3(p)) * std::cos(BETA(p))));
  // A pinned Y head (code 1) gives 0.0 to the three spring flags.
  const double r = CONNECTY(p) == 1 ? 0.0 : 1.0;
  std::string s;
  for (double v : {CorX(p), CorY(p), CorZ(p), c1, c2, c3, r, r, r}) s += fE(v, 13, 5);
  return s;
}

// The material record of both decks: Young modulus, Poisson's ratio and
// thickness, E13.5 each.
std::string materialRecord() { return fE(PLE, 13, 5) + fE(PLNU, 13, 5) + fE(XX, 13, 5); }

// A plate increment in its F10.4 field where the free-format read of the
// deck takes that field back as the value itself, with a blank before it;
// else (a value of more than four decimals, or one that fills the field
// and would run into the field before it) in exponent form with as few
// digits as give the value back, which the read takes as well.
std::string stepField(double v) {
  const std::string f = fF(v, 10, 4);
  if (f.front() == ' ' && std::strtod(f.c_str(), nullptr) == v) return f;
  constexpr int kDigits = 17;  // significant digits that give any double back
  std::string e;
  for (int d = 1; d < kDigits; ++d) {
    e = fE(v, d + 8, d, 1);
    if (std::strtod(e.c_str(), nullptr) == v) break;
  }
  return e;
}

std::string steppingRecord() {
  return stepField(TOLDEF) + fF(0.0, 10, 4) + fF(1.0, 10, 4) + stepField(TOLROT) + fI(MAXITF, 10) +
         fE(TOLCAP, 13, 5);
}

}  // namespace

std::string trimmedName(const std::string& line) {
  std::size_t n = line.size();
  while (n > 0 && (line[n - 1] == ' ' || line[n - 1] == '\t')) --n;
  return line.substr(0, n);
}

double torqueArm() {
  double D = std::min(YY, ZZINP) / 4.0;
  if (XX > 0.0) D = std::min(D, XX);
  return D;
}

double torqueForce(double F6_4, double D) { return F6_4 / (8.0 * D); }

bool PLFILECHK(std::string& WHAT) {
  PlateNames n;
  return readPlateNames(n, WHAT) && filesDistinct(n, WHAT);
}

bool PLFILES(std::string& DECKNM, std::string& KEYNM, std::string& WHAT) {
  PlateNames n;
  if (!readPlateNames(n, WHAT) || !filesDistinct(n, WHAT)) return false;
  KEYNM = n.key;
  DECKNM = n.deck;
  WHAT = PLRUNLIST;
  // A run list that cannot be made or written (a full disk, a file-size
  // limit, no descriptor left) is a work file that lost its records: the run
  // ends with the write failure's status naming it.
  if (!openChannel(IUPRUN, PLRUNLIST) || !emptyChannel(IUPRUN)) {
    closeChannel(IUPRUN);
    recordLost(IUPRUN, PLRUNLIST);
    return false;
  }
  for (const std::string* s : {&n.key, &n.deck, &n.listing, &n.steps, &n.log})
    writeLine(IUPRUN, padded(*s));
  closeChannel(IUPRUN);
  std::string lost;
  if (channelFailed(IUPRUN, lost)) return false;
  WHAT.clear();
  return true;
}

bool PLDECKFITS(std::string& WHY) {
  // Nodes lie from the first corner to the last along each axis, half an
  // element apart.
  const double hx = YY / (2.0 * NPLX), hy = ZZINP / (2.0 * NPLY);
  const std::pair<const char*, double> spacing[] = {{"X, YY / (2 NPLX)", hx},
                                                    {"Y, ZZ / (2 NPLY)", hy}};
  for (const auto& [what, h] : spacing)
    if (!(h >= PLMINSPACE)) {
      WHY = std::string("PLATE NODE SPACING ALONG ") + what + " = " + numText(h) +
            ", IS BELOW 1.0E-3: THE DECKS WRITE NODE COORDINATES TO 4 DECIMALS";
      return false;
    }
  const std::pair<const char*, double> corner[] = {{"X (CAP LENGTH YY, PLXC)", PLXC - YY / 2.0},
                                                   {"X (CAP LENGTH YY, PLXC)", PLXC + YY / 2.0},
                                                   {"Y (CAP WIDTH ZZ, PLYC)", ZZINP / 2.0 - PLYC},
                                                   {"Y (CAP WIDTH ZZ, PLYC)", -ZZINP / 2.0 - PLYC}};
  for (const auto& [what, v] : corner)
    if (fF(v, 12, 4).find('*') != std::string::npos) {
      WHY = std::string("PLATE NODE COORDINATE ") + what + " = " + numText(v) +
            " DOES NOT FIT THE 12 COLUMNS OF THE DECKS (F12.4)";
      return false;
    }
  return true;
}

bool PLDECKMATERIAL(std::string& DECKNM, std::string& WHY) {
  const std::string fault =
      plateModulusFault(std::strtod(materialRecord().substr(0, 13).c_str(), nullptr));
  PlateNames n;
  std::string names;
  // Names.dat that gives no deck name: the decks are not written either,
  // and their writer says why.
  if (fault.empty() || !readPlateNames(n, names)) return true;
  DECKNM = n.deck;
  WHY = "MATERIAL ENTRY 1: " + fault;
  return false;
}

bool PLDECK(const double F6[6], std::string& WHAT) {
  std::string deck, key;
  if (!PLDECKFITS(WHAT) || !PLFILES(deck, key, WHAT)) return false;
  const int nx = NPLX, ny = NPLY;
  const Mesh m = capMesh(nx, ny);
  const std::vector<PointLoad> loads = pointLoads(F6);
  const int npoin = static_cast<int>(m.x.size()), nelem = static_cast<int>(m.el.size());
  const int nclod = static_cast<int>(loads.size());

  for (auto [iu, name] : {std::pair{IUPDECK, deck}, std::pair{IUPKWD, key}})
    if (!openChannel(iu, name) || !emptyChannel(iu)) {
      closeChannel(IUPDECK);
      closeChannel(IUPKWD);
      WHAT = name;
      return false;
    }

  textLine(IUPDECK, kTitle);
  for (const char* t : {"KORVA5_FC", "TITLE", kTitle}) textLine(IUPKWD, t);
  writeLine(IUPDECK, ints8({npoin, nelem, 1, 8, 2, 0, 0, 0, 0, 0, nclod, 0, 0, 0, NPILES, 1}));
  writeLine(IUPDECK, steppingRecord());
  textLine(IUPKWD, "ELEMENT_DATA");
  textLine(IUPKWD, "QUAD8  REDUCED_INTEGRATION");
  for (int e = 1; e <= nelem; ++e) {
    const auto& n = m.el[e - 1];
    std::string nodes;
    for (int k : n) nodes += fI(k, 8);
    writeLine(IUPDECK, ints8({e, e, 1}) + nodes);
    writeLine(IUPKWD, std::string("*") + ints8({e, 1}) + nodes);
  }
  textLine(IUPKWD, "END_ELEMENT_DATA");
  textLine(IUPKWD, "NODE_DATA");
  for (int n = 1; n <= npoin; ++n) {
    const std::string pos = fF(0.0, 12, 4) + fF(m.x[n - 1], 12, 4) + fF(m.y[n - 1], 12, 4);
    writeLine(IUPDECK, ints8({n, n}) + pos);
    writeLine(IUPKWD, std::string("*") + fI(n, 8) + pos);
  }
  textLine(IUPKWD, "END_NODE_DATA");
  textLine(IUPKWD, "MATERIAL_DATA");
  const std::string mat = materialRecord();
  writeLine(IUPDECK, fI(1, 8) + mat);
  writeLine(IUPKWD, "*    ALL" + mat);
  textLine(IUPKWD, "END_MATERIAL_DATA");
  textLine(IUPKWD, "CONCENTRATED_LOAD_DATA");
  writeLine(IUPDECK, pointRecord(loads[0]));
  writeLine(IUPKWD, std::string("*") + pointRecord(loads[0]));
  for (int k = 1; k < nclod; ++k) writeLine(IUPDECK, pointRecord(loads[k]));
  for (int k = 1; k < nclod; ++k) writeLine(IUPKWD, std::string("*") + pointRecord(loads[k]));
  textLine(IUPKWD, "END_CONCENTRATED_LOAD_DATA");
  textLine(IUPKWD, "TOTAL_CONCENTRATED_STIFFNESS_DATA");
  for (int p = 1; p <= NPILES; ++p) {
    writeLine(IUPDECK, pileRecord(p));
    writeLine(IUPKWD, std::string("*") + pileRecord(p));
  }
  closeChannel(IUPDECK);
  textLine(IUPKWD, "END_TOTAL_CONCENTRATED_STIFFNESS_DATA");
  textLine(IUPKWD, "TIME_STEPPING_DATA");
  writeLine(IUPKWD, steppingRecord());
  textLine(IUPKWD, "END_TIME_STEPPING_DATA");
  textLine(IUPKWD, "END_DATA");
  closeChannel(IUPKWD);
  WHAT.clear();
  return true;
}

}  // namespace korva
