// Plate meshes for the tests and the frontal-solver benchmark: structured
// meshes of four-, eight- and nine-node elements over a grid of corners that
// may be distorted (straight sides, midside nodes at the midpoints of the
// sides, centre nodes at the mean of the corners), node renumbering and
// element reordering, the element matrices of a mesh, a uniform pressure, and
// a plain dense Gaussian elimination as the reference solve.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "plate/elmat.h"
#include "plate/frsolv.h"
#include "plate/plcheck.h"
#include "plate/pldata.h"
#include "plate/shape.h"

namespace korva::platefix {

struct Mesh {
  int nnode = 8;
  std::vector<double> x, y;          // node n at index n - 1
  std::vector<std::vector<int>> el;  // local node order of each element
  int npoin() const { return static_cast<int>(x.size()); }
  int nelem() const { return static_cast<int>(el.size()); }
};

// Corner (i, j), i = 0..nx, j = 0..ny, of the grid.
using CornerFn = std::function<std::array<double, 2>(int i, int j)>;

// NX by NY elements of NNODE nodes on the corner grid, numbered row by row
// along x (nodes and elements).
inline Mesh gridMesh(int nnode, int nx, int ny, const CornerFn& corner) {
  Mesh m;
  m.nnode = nnode;
  auto exists = [&](int I, int J) {
    if (nnode == 4) return I % 2 == 0 && J % 2 == 0;
    if (nnode == 8) return I % 2 == 0 || J % 2 == 0;
    return true;
  };
  std::vector<int> id((2 * nx + 1) * (2 * ny + 1), 0);
  auto at = [&](int I, int J) -> int& { return id[J * (2 * nx + 1) + I]; };
  for (int J = 0; J <= 2 * ny; ++J)
    for (int I = 0; I <= 2 * nx; ++I) {
      if (!exists(I, J)) continue;
      // Mean of the corners around the half-grid point.
      const int i0 = I / 2, i1 = (I + 1) / 2, j0 = J / 2, j1 = (J + 1) / 2;
      const auto a = corner(i0, j0), b = corner(i1, j0), c = corner(i1, j1), d = corner(i0, j1);
      m.x.push_back((a[0] + b[0] + c[0] + d[0]) / 4.0);
      m.y.push_back((a[1] + b[1] + c[1] + d[1]) / 4.0);
      at(I, J) = m.npoin();
    }
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const int I = 2 * i, J = 2 * j;
      std::vector<int> e = {at(I, J), at(I + 2, J), at(I + 2, J + 2), at(I, J + 2)};
      if (nnode >= 8) {
        for (int n : {at(I + 1, J), at(I + 2, J + 1), at(I + 1, J + 2), at(I, J + 1)})
          e.push_back(n);
      }
      if (nnode == 9) e.push_back(at(I + 1, J + 1));
      m.el.push_back(e);
    }
  return m;
}

// A rectangle [0, A] x [0, B] of NX by NY equal elements.
inline Mesh rectMesh(int nnode, int nx, int ny, double A, double B) {
  return gridMesh(nnode, nx, ny, [=](int i, int j) {
    return std::array<double, 2>{A * i / nx, B * j / ny};
  });
}

// Corners of a mildly distorted grid over [0, 4 nx] x [0, 3 ny].
inline CornerFn wavy(int nx, int ny) {
  return [=](int i, int j) {
    const bool edge = i == 0 || i == nx || j == 0 || j == ny;
    const double dx = edge ? 0.0 : 0.3 * std::sin(1.7 * i + 2.3 * j);
    const double dy = edge ? 0.0 : 0.25 * std::cos(0.9 * i - 1.1 * j);
    return std::array<double, 2>{4.0 * i + dx, 3.0 * j + dy};
  };
}

// New number perm[n - 1] for node n.
inline void renumber(Mesh& m, const std::vector<int>& perm) {
  std::vector<double> x(m.x.size()), y(m.y.size());
  for (int n = 1; n <= m.npoin(); ++n) {
    x[perm[n - 1] - 1] = m.x[n - 1];
    y[perm[n - 1] - 1] = m.y[n - 1];
  }
  m.x = x;
  m.y = y;
  for (auto& e : m.el)
    for (int& n : e) n = perm[n - 1];
}

// A restrained node: codes and prescribed values of UX .. ROTZ.
struct Fix {
  int node;
  std::array<int, 6> code;
  std::array<double, 6> value;
};

struct Material {
  double E = 1.0E4, nu = 0.3, t = 0.1;
};

// Sets PLCTL for the mesh and returns its work arrays with
// coordinates, connectivity, one material and the restraints filled in.
inline std::unique_ptr<PlateArrays> makePlate(const Mesh& m, int ngaus, const Material& mat,
                                              const std::vector<Fix>& fixes) {
  PLCTL = PlateControl{};
  PLCTL.NPOIN = m.npoin();
  PLCTL.NELEM = m.nelem();
  PLCTL.NNODE = m.nnode;
  PLCTL.NGAUS = ngaus;
  PLCTL.NMATS = 1;
  PLCTL.NVFIX = static_cast<int>(fixes.size());
  setPlateFixed(PLCTL);
  auto a = std::make_unique<PlateArrays>(PLCTL);
  for (int n = 1; n <= m.npoin(); ++n) {
    a->COORD(1, n) = m.x[n - 1];
    a->COORD(2, n) = m.y[n - 1];
  }
  for (int e = 1; e <= m.nelem(); ++e) {
    for (int k = 1; k <= m.nnode; ++k) a->LNODS(k, e) = m.el[e - 1][k - 1];
    a->MATNO(e) = 1;
  }
  a->PROPS(1, 1) = mat.E;
  a->PROPS(2, 1) = mat.nu;
  a->PROPS(3, 1) = mat.t;
  for (int r = 1; r <= PLCTL.NVFIX; ++r) {
    a->NOFIX(r) = fixes[r - 1].node;
    for (int d = 1; d <= 6; ++d) {
      a->IFPRE(d, r) = fixes[r - 1].code[d - 1];
      a->PRESC(d, r) = fixes[r - 1].value[d - 1];
    }
  }
  return a;
}

// The element's node coordinates into the element work W.
inline void loadElement(const PlateArrays& a, int e, ElementWork& w) {
  for (int k = 1; k <= PLCTL.NNODE; ++k) {
    w.ELCOD(1, k) = a.COORD(1, a.LNODS(k, e));
    w.ELCOD(2, k) = a.COORD(2, a.LNODS(k, e));
  }
}

// Element matrices of every element, stored as the tangent assembly stores
// them (transposed), and zero element vectors.
inline bool assemble(PlateArrays& a) {
  a.ELOAD.fill(0.0);
  const int nv = PLCTL.NEVAB;
  ElementWork& w = *a.EWORK[0];
  for (int e = 1; e <= PLCTL.NELEM; ++e) {
    loadElement(a, e, w);
    if (!ELSTIF(a.MATNO(e), a.PROPS, GAUSPT(PLCTL.NGAUS), w)) return false;
    for (int q = 1; q <= nv; ++q)
      for (int p = 1; p <= nv; ++p) a.ESTIF(p, q, e) = w.EMAT(q, p);
  }
  return true;
}

// A uniform pressure q along +z: the consistent nodal forces of every
// element, integrated with the Gauss rule of the run.
inline void addPressure(PlateArrays& a, double q) {
  const GaussRule& g = GAUSPT(PLCTL.NGAUS);
  const int ng = g.NGAUS;
  ElementWork& w = *a.EWORK[0];
  for (int e = 1; e <= PLCTL.NELEM; ++e) {
    loadElement(a, e, w);
    for (int i = 1; i <= ng; ++i)
      for (int j = 1; j <= ng; ++j) {
        SHAPEF(g.POSGP(i), g.POSGP(j), PLCTL.NNODE, w);
        double detj = 0.0;
        JACOB2(detj, (i - 1) * ng + j, w);
        for (int k = 1; k <= PLCTL.NNODE; ++k)
          a.ELOAD(6 * (k - 1) + 3, e) += q * w.SHAPE(k) * detj * g.WEIGP(i) * g.WEIGP(j);
      }
  }
}

// FRSOLV on the arrays with the front width of the mesh check (whose
// counters CHECK1 would have cleared).
inline int solve(PlateArrays& a) {
  NDIAG.fill(0);
  if (CHECK2(a.COORD, a.NOFIX, a.IFPRE, a.LNODS, a.MATNO) != 0) return -1;
  return FRSOLV(a.PRESC, a.DSDIS, a.ELOAD, a.NOFIX, a.TREAC, a.ESTIF, a.IFPRE, a.LNODS, a.COORD);
}

// Reference: the global matrix from the upper triangles of the stored element
// matrices (as the frontal solver reads them), the prescribed variables moved
// to the right, the free ones by Gaussian elimination with partial pivoting.
// u: the solution of every variable; react: K u - f of the prescribed ones
// (0 elsewhere). Returns false on a singular matrix.
inline bool denseSolve(const PlateArrays& a, std::vector<double>& u, std::vector<double>& react) {
  const int nt = PLCTL.NPOIN * 6, nv = PLCTL.NEVAB;
  std::vector<double> K(static_cast<std::size_t>(nt) * nt, 0.0), f(nt, 0.0);
  auto k = [&](int i, int j) -> double& { return K[static_cast<std::size_t>(i) * nt + j]; };
  for (int e = 1; e <= PLCTL.NELEM; ++e)
    for (int c = 1; c <= nv; ++c) {
      const int gc = (a.LNODS((c - 1) / 6 + 1, e) - 1) * 6 + (c - 1) % 6;
      f[gc] += a.ELOAD(c, e);
      for (int r = 1; r <= c; ++r) {
        const int gr = (a.LNODS((r - 1) / 6 + 1, e) - 1) * 6 + (r - 1) % 6;
        k(gr, gc) += a.ESTIF(r, c, e);
        if (gr != gc) k(gc, gr) += a.ESTIF(r, c, e);
      }
    }
  std::vector<int> fixed(nt, 0);
  u.assign(nt, 0.0);
  for (int r = 1; r <= PLCTL.NVFIX; ++r)
    for (int d = 1; d <= 6; ++d)
      if (a.IFPRE(d, r) == KFIXPR) {
        const int g = (a.NOFIX(r) - 1) * 6 + d - 1;
        fixed[g] = 1;
        u[g] = a.PRESC(d, r);
      }
  std::vector<int> fr;
  for (int g = 0; g < nt; ++g)
    if (!fixed[g]) fr.push_back(g);
  const int n = static_cast<int>(fr.size());
  std::vector<double> A(static_cast<std::size_t>(n) * n), b(n);
  for (int i = 0; i < n; ++i) {
    b[i] = f[fr[i]];
    for (int g = 0; g < nt; ++g)
      if (fixed[g]) b[i] -= k(fr[i], g) * u[g];
    for (int j = 0; j < n; ++j) A[static_cast<std::size_t>(i) * n + j] = k(fr[i], fr[j]);
  }
  for (int c = 0; c < n; ++c) {
    int piv = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(A[static_cast<std::size_t>(r) * n + c]) >
          std::fabs(A[static_cast<std::size_t>(piv) * n + c]))
        piv = r;
    if (A[static_cast<std::size_t>(piv) * n + c] == 0.0) return false;
    if (piv != c) {
      for (int j = 0; j < n; ++j)
        std::swap(A[static_cast<std::size_t>(c) * n + j], A[static_cast<std::size_t>(piv) * n + j]);
      std::swap(b[c], b[piv]);
    }
    for (int r = c + 1; r < n; ++r) {
      const double m =
          A[static_cast<std::size_t>(r) * n + c] / A[static_cast<std::size_t>(c) * n + c];
      if (m == 0.0) continue;
      for (int j = c; j < n; ++j)
        A[static_cast<std::size_t>(r) * n + j] -= m * A[static_cast<std::size_t>(c) * n + j];
      b[r] -= m * b[c];
    }
  }
  for (int r = n - 1; r >= 0; --r) {
    double s = b[r];
    for (int j = r + 1; j < n; ++j) s -= A[static_cast<std::size_t>(r) * n + j] * b[j];
    b[r] = s / A[static_cast<std::size_t>(r) * n + r];
  }
  for (int i = 0; i < n; ++i) u[fr[i]] = b[i];
  react.assign(nt, 0.0);
  for (int g = 0; g < nt; ++g)
    if (fixed[g]) {
      double s = -f[g];
      for (int j = 0; j < nt; ++j) s += k(g, j) * u[j];
      react[g] = s;
    }
  return true;
}

// Largest |a - b| over the vectors, relative to the largest |b|.
inline double relDiff(const std::vector<double>& a, const std::vector<double>& b) {
  double d = 0.0, s = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    d = std::max(d, std::fabs(a[i] - b[i]));
    s = std::max(s, std::fabs(b[i]));
  }
  return s > 0.0 ? d / s : d;
}

// The bits of the values V as one 64-bit FNV-1a hash: a fingerprint that
// keeps a result of a solver bit for bit where storing it whole would not
// fit in a test (any change of any value changes it but for a chance of
// 2^-64).
inline std::uint64_t bitHash(const double* v, std::size_t n,
                             std::uint64_t h = 14695981039346656037ull) {
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char b[sizeof(double)];
    std::memcpy(b, v + i, sizeof(double));
    for (unsigned char c : b) h = (h ^ c) * 1099511628211ull;
  }
  return h;
}

// Restraints of a simply supported rectangle [0, A] x [0, B] ("hard"
// support: w and the rotation along each edge held), with the membrane held
// on the whole boundary so that the unloaded membrane has no rigid motion.
inline std::vector<Fix> simpleSupport(const Mesh& m, double A, double B) {
  std::vector<Fix> fixes;
  const double tol = 1.0E-9 * std::max(A, B);
  for (int n = 1; n <= m.npoin(); ++n) {
    const bool onX = std::fabs(m.x[n - 1]) < tol || std::fabs(m.x[n - 1] - A) < tol;
    const bool onY = std::fabs(m.y[n - 1]) < tol || std::fabs(m.y[n - 1] - B) < tol;
    if (!onX && !onY) continue;
    // On an edge x = const the slope along y (ROTY) is held, and ROTX on y = const.
    fixes.push_back({n, {1, 1, 1, onY ? 1 : 0, onX ? 1 : 0, 0}, {}});
  }
  return fixes;
}

// ROTZ of NODE without stiffness of its own: its rows and columns cleared in
// every element that holds the node, its diagonal VALUE in the first of
// them in element order, SECOND in the second and 0 in the others.
inline void spoilRotz(PlateArrays& a, int node, double value, double second = 0.0) {
  int held = 0;
  for (int e = 1; e <= PLCTL.NELEM; ++e)
    for (int k = 1; k <= PLCTL.NNODE; ++k)
      if (a.LNODS(k, e) == node) {
        const int v = 6 * k;
        for (int q = 1; q <= PLCTL.NEVAB; ++q) a.ESTIF(v, q, e) = a.ESTIF(q, v, e) = 0.0;
        ++held;
        a.ESTIF(v, v, e) = held == 1 ? value : held == 2 ? second : 0.0;
      }
}

// The 3 x 2 mesh of eight-node elements under a unit pressure, simply
// supported, with more restraints where asked. Twelve nodes are active at
// its third element (counted by hand), so its largest front is 72 variables.
struct ThreeByTwo {
  Mesh m = rectMesh(8, 3, 2, 6.0, 4.0);
  std::unique_ptr<PlateArrays> pl;
  explicit ThreeByTwo(std::vector<Fix> extra = {}) {
    auto fixes = simpleSupport(m, 6.0, 4.0);
    fixes.insert(fixes.end(), extra.begin(), extra.end());
    pl = makePlate(m, 2, Material{}, fixes);
    assemble(*pl);
    addPressure(*pl, 1.0);
  }
};

}  // namespace korva::platefix
