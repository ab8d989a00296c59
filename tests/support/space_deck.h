// Input decks of three-dimensional projects for the cap-solution tests:
// vertical steel pipe piles (16 in, 40 ft, 40 increments) with fixed heads at
// the cap origin's level, in one soil layer (by default an elastic subgrade,
// p = k D y), each pile on the user axial curve of TABLE H and the user
// torque curve of TABLE I.
// English units (in, lbs). The load cases are given by their cap load at the
// origin (or by values given at a point) and their control values.
#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace korvatest {

struct SpaceCase {
  std::string name = "CASE";
  // Cap load at the origin: forces along X (vertical, down), Y, Z and
  // moments about X, Y, Z.
  double load[6] = {};
  int threads = 0, maxitf = 100, maxitllp = 200;
  double tolcap = 1.0E-7, tolpil = 1.0E-9, facinc = 1.0, facmin = 0.1;
  int iprint = 2, iprnod = 10, kaltol = 0;
  double toldef = 0.0, tolrot = 0.0;
  // Values given at a point: per degree of freedom 1..6 the code (0 the
  // displacement is given, 1 the load), the displacement and the load, and
  // the point relative to the cap origin.
  bool spec = false;
  int kode[6] = {1, 1, 1, 1, 1, 1};
  double disp[6] = {}, force[6] = {}, xyz[3] = {};
  // Stiffness estimation: the code KFSTIF, the options of the stiffness
  // tables (LCOPT 3 and 4) and the case's values (levels, then the record
  // of twelve values of a code above 10).
  int kfstif = 0, opt3 = 0, opt4 = 0;
  std::vector<double> stf;
};

struct SpaceDeck {
  std::vector<std::pair<double, double>> heads;  // (Y, Z) of each pile head, in
  // Soil code of the layer and its nine values (unit weight, strength,
  // friction angle, modulus k ...), the same at its top and bottom.
  int soil = 12;
  std::string soilValues = "0.035 0.0 34.0 200.0 0 0 0 0 0";
  // TABLE H points (displacement, load) and TABLE I points (rotation, torque).
  std::vector<std::pair<double, double>> axial = {
      {-2.0, -4.0E5}, {0.0, 0.0}, {0.1, 1.0E5}, {0.5, 3.0E5}, {2.0, 4.0E5}};
  std::vector<std::pair<double, double>> torque = {{-0.1, -1.0E8}, {0.0, 0.0}, {0.1, 1.0E8}};
  int ninc = 40;
  // Group reduction factors: KRFMODE, the direction line of KRFMODE 3, and
  // every pile's p- and y-multipliers for movement along Y and along Z.
  int krfmode = 0;
  double rfdir[2] = {1.0, 1.0};
  std::string factors = "1.0 1.0 1.0 1.0";
  std::vector<SpaceCase> cases;

  std::string text() const {
    std::ostringstream o;
    o.precision(12);
    o << "Cap-solution test deck\nEnglish units, static loading\n";
    o << "* CONTROL\n1 3 0 0 0 1 1 " << krfmode << " 0 0 0 0 0 0 0 0\n";
    if (krfmode == 3) o << rfdir[0] << " " << rfdir[1] << "\n";
    o << "* PILE CAP\n120.0 120.0 36.0\n";
    o << "* LOAD CASES\n" << cases.size() << " 0 0 0 0\n";
    for (const SpaceCase& c : cases) {
      o << "0 0 " << c.threads << " 1 100 " << c.maxitf << " " << c.maxitllp << "\n";
      o << c.tolcap << " " << c.tolpil << " " << c.facinc << " " << c.facmin << "\n";
      o << c.name << "\n";
      o << "1 " << c.kfstif << " " << c.opt3 << " " << c.opt4 << " 0 0 0 " << (c.spec ? 1 : 0)
        << "\n";
      o << c.iprint << " " << c.iprnod << " 1.0 " << c.kaltol << " " << c.toldef << " " << c.tolrot
        << " 0 0\n";
      o << "0\n";
      for (int k = 0; k < 25; ++k) o << "1 ";
      o << "\n";
      // The estimation values after the concentrated and distributed loads.
      std::ostringstream stf;
      stf.precision(12);
      stf << c.stf.size() << "\n";
      for (double v : c.stf) stf << v << "\n";
      if (c.spec) {
        o << "0\n0\n" << stf.str();
        // Input order of the degrees of freedom: 1, 2, 6, 3, 5, 4.
        const int order[6] = {0, 1, 5, 2, 4, 3};
        for (int j = 0; j < 6; ++j) o << c.kode[order[j]] << " ";
        o << "\n";
        for (int j = 0; j < 6; ++j) {
          o << c.disp[order[j]] << " " << c.force[order[j]] << " ";
          if (j == 2 || j == 5) o << "\n";
        }
        o << c.xyz[0] << " " << c.xyz[1] << " " << c.xyz[2] << "\n";
      } else {
        // One concentrated load at the origin, input order V, HY, MZ, HZ, MY, MX.
        o << "1\n"
          << c.load[0] << " " << c.load[1] << " " << c.load[5] << " " << c.load[2] << " "
          << c.load[4] << " " << c.load[3] << " 0.0 0.0 0.0\n";
        o << "0\n" << stf.str();
      }
    }
    o << "* LOAD COMBINATIONS\n0 0 0 0 0\n";
    o << "* DISTRIBUTED-LOAD SETS\n0\n";
    o << "* PILE GROUPS\n" << heads.size() << "\n";
    for (const auto& [y, z] : heads)
      o << "2 2 1 0 1 1 0 0\n0.0 0.0 " << factors << " 1.0\n0.0 " << y << " " << z
        << " 0.0 90.0 0.0\n";
    o << "* PILE PROPERTIES\n1\n1 1\n" << ninc << " 480.0 1\n0.0 480.0 1 29.0E6 0 0\n";
    o << "* CROSS SECTIONS\n1\n1 1 1\n'PIPE 16 X 0.500'\n16.0 15.0 0 0 0 0 0 0\n"
      << "11.2E6 24.347 731.9 731.9 0.0 1.6395E10 4.327E6 2.630E5 0.0 0\n";
    o << "* SOIL LAYERS\n1\n1 " << soil << "\n0.0 1200.0\n2 9\n";
    for (int r = 0; r < 2; ++r) o << soilValues << "\n";
    o << "* TABLE H\n1\n1 " << axial.size() << "\n";
    for (const auto& [d, p] : axial) o << p << " " << d << "\n";
    o << "* TABLE I\n1\n1 " << torque.size() << "\n";
    for (const auto& [r, t] : torque) o << t << " " << r << "\n";
    return o.str();
  }
};

// Heads of an n x m grid of piles at spacing s, centred on the cap origin.
inline std::vector<std::pair<double, double>> grid(int n, int m, double s) {
  std::vector<std::pair<double, double>> v;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < m; ++j) v.emplace_back((i - 0.5 * (n - 1)) * s, (j - 0.5 * (m - 1)) * s);
  return v;
}

}  // namespace korvatest
