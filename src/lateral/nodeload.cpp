#include "lateral/nodeload.h"

#include <algorithm>
#include <cmath>

#include "model/depth.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/working.h"

namespace korva {

namespace {

// Soil-movement points closer than this in depth are one step of the
// profile (single precision); the load profile takes EPS5.
const double kStep = f32(1.0E-5);
// The quarter turn of the batter factors, as the method writes it.
const double kRight = f32(1.5708);

// Profile of n rows of pile ipile, depth dep(ipile, j) and value
// val(ipile, j) in increasing depth, at the nodes 1 .. nnode of depth d(k),
// times scale; rows closer than step in depth give their mean. The row index
// only moves down the pile and never past row n. A node depth within the
// round-off of mag (the magnitudes the depths were formed from) of a row's
// depth lies on that row: a profile that starts or ends on a node reaches it.
void profileAtNodes(const Tab2<double>& dep, const Tab2<double>& val, int ipile, int n,
                    const double* d, int nnode, double step, double scale, double mag,
                    NodeArray& out) {
  for (int k = 1; k <= nnode; ++k) out[k + NODOFF] = 0.0;
  if (n < 1) return;
  const double top = dep(ipile, 1), bottom = dep(ipile, n);
  int j = 2;
  for (int k = 1; k <= nnode; ++k) {
    double dk = d[k];
    if (depthAbove(dk, top, mag) || depthBelow(dk, bottom, mag)) continue;
    if (n == 1) {  // one row: its value at its own depth only
      out[k + NODOFF] = val(ipile, 1) * scale;
      continue;
    }
    while (j < n && depthAbove(dep(ipile, j), dk, mag)) ++j;
    const double d0 = dep(ipile, j - 1), v0 = val(ipile, j - 1), v1 = val(ipile, j);
    if (depthsMeet(dk, dep(ipile, j), mag)) dk = dep(ipile, j);
    if (depthsMeet(dk, d0, mag)) dk = d0;
    const double delta = dep(ipile, j) - d0;
    out[k + NODOFF] =
        (std::fabs(delta) < step ? (v1 + v0) * 0.5 : v0 + (dk - d0) * (v1 - v0) / delta) * scale;
  }
}

int nodeCount(int ipile) { return NINC(IPROP(ipile)) + 1; }

// Depths of the nodes below the head as the distributed-load profile is
// built: laid from the head as the nodes are.
void loadDepths(int ipile, double d[MXNODE + 1]) {
  const int ip = IPROP(ipile);
  for (int k = 1; k <= nodeCount(ipile); ++k) d[k] = nodeX(0.0, NINC(ip), PLENG(ip), k);
}

// Magnitude from which the node depths below the head and the profile depths
// of a pile are formed (head, tip and the coordinates taken off them).
double depthScale(int ipile) {
  return std::fabs(XHEAD(ipile)) + std::fabs(CorX(ipile)) + std::fabs(PLENG(IPROP(ipile)));
}

// Depths of the nodes below the head on the pile's own node coordinates.
void nodeDepths(int ipile, double d[MXNODE + 1]) {
  for (int k = 1; k <= nodeCount(ipile); ++k) d[k] = XNODE(ipile, k) - XHEAD(ipile);
}

void distributedLoad(int ipile, const Tab2<double>& prof, NodeArray& Q) {
  double d[MXNODE + 1] = {};
  loadDepths(ipile, d);
  const int n = std::min(NDLPT(ipile), MXDLPT);
  profileAtNodes(DLDEPTH, prof, ipile, n, d, nodeCount(ipile), EPS5, 1.0, depthScale(ipile), Q);
}

void soilMovement(int ipile, const Tab2<double>& mov, double factor, NodeArray& SM) {
  double d[MXNODE + 1] = {};
  nodeDepths(ipile, d);
  const int n = std::min(NJ2PT, MXJ2PT);
  profileAtNodes(SMPDEP, mov, ipile, n, d, nodeCount(ipile), kStep, SMFAC, depthScale(ipile), SM);
  for (int k = 1; k <= nodeCount(ipile); ++k) SM[k + NODOFF] *= factor;
}

}  // namespace

void DLNODY([[maybe_unused]] int KPROP, int IPILE, NodeArray& Q) {
  distributedLoad(IPILE, DLPROFY, Q);
}

void DLNODZ([[maybe_unused]] int KPROP, int IPILE, NodeArray& Q) {
  distributedLoad(IPILE, DLPROFZ, Q);
}

void SMSETUP(int IPILE) {
  if (NJ2PT <= 0) return;
  for (int j = 1; j <= MXJ2PT; ++j) SMPDEP(IPILE, j) = SMPY(IPILE, j) = SMPZ(IPILE, j) = 0.0;
  const double al = ALPHA(IPILE), be = BETA(IPILE);
  for (int j = 1; j <= std::min(NJ2PT, MXJ2PT); ++j) {
    SMPDEP(IPILE, j) = J2DEP(j) - CorX(IPILE);
    if (!planeAnalysis()) {
      SMPY(IPILE, j) = std::sin(be) * (std::cos(al) * J2MOVY(j) + std::sin(al) * J2MOVZ(j));
      SMPZ(IPILE, j) = std::cos(al) * J2MOVZ(j) - std::sin(al) * J2MOVY(j);
    } else {
      SMPY(IPILE, j) = std::cos(BATTER(IPILE)) * J2MOVY(j);
    }
  }
}

void SMNODY(int IPILE, NodeArray& SM) {
  const double al = ALPHA(IPILE), be = BETA(IPILE);
  double factor = 1.0;
  if (!planeAnalysis() && be > 0.0)
    factor = std::cos(std::fabs(std::cos(al)) * std::fabs(be - kRight));
  else if (planeAnalysis())
    factor = std::cos(al);
  soilMovement(IPILE, SMPY, factor, SM);
}

void SMNODZ(int IPILE, NodeArray& SM) {
  const double al = ALPHA(IPILE), be = BETA(IPILE);
  soilMovement(IPILE, SMPZ, std::cos(std::fabs(std::sin(al)) * std::fabs(be - kRight)), SM);
}

}  // namespace korva
