/*
 * Reads back the assembly's element-data records, one per element in element order from the first
 * record, and turns each into the eight resultants at every integration point: membrane and plate
 * D B times the total displacements. Each point's values are listed, folded into the extremes and
 * added to its element's nodes with inverse-squared-distance weights, which are divided out after
 * the last element.
 */
#include "plate/plstrs.h"

#include <vector>

#include "io/files.h"
#include "plate/elwork.h"
#include "plate/pllist.h"

namespace korva {

namespace {

// The record of one element, laid out as the assembly wrote it.
struct ElementData {
  std::vector<double> w = std::vector<double>(NEDWRD);
  // Plate D B (r, c, g), membrane D B (r, c, g), point x, y (k, g).
  double P(int r, int c, int g) const {
    // Index r runs fastest, then the column, then point g; each point takes NDOFP MXPLNN columns
    // whatever NNODE is.
    return w[(r - 1) + NSTRP * ((c - 1) + NDOFP * MXPLNN * (g - 1))];
  }
  double M(int r, int c, int g) const {
    return w[NEDDBP + (r - 1) + NSTRM * ((c - 1) + NDOFM * MXPLNN * (g - 1))];
  }
  double X(int k, int g) const { return w[NEDDBP + NEDDBM + (k - 1) + 2 * (g - 1)]; }
};

void fold(StressExtremes& x, const double R[8], int label, int g, bool first) {
  for (int k = 0; k < 8; ++k) {
    // The first call seeds every extreme; after that only a strictly larger or smaller value
    // replaces one, so ties keep the earliest element and point.
    if (first || R[k] > x.vmax[k]) {
      x.vmax[k] = R[k];
      x.emax[k] = label;
      x.gmax[k] = g;
    }
    if (first || R[k] < x.vmin[k]) {
      x.vmin[k] = R[k];
      x.emin[k] = label;
      x.gmin[k] = g;
    }
  }
}

}  // namespace

int PLSTRS(const Tab2<double>& COORD, const Tab1<double>& ASDIS, const Tab2<int>& LNODS,
           const Tab1<int>& NLABL, const Tab1<int>& ELABL, Tab2<double>& STRSN,
           Tab1<double>& WGTSN) {
  const PlateControl& c = PLCTL;
  const int nn = c.NNODE, ng = c.NGAUS, nd = c.NDOFN;
  ElementData rec;  // one record at a time, read whole before use
  StressExtremes ext{};
  wrStressHeading();
  STRSN.fill(0.0);
  WGTSN.fill(0.0);
  rewindChannel(IUPSC3);
  for (int e = 1; e <= c.NELEM; ++e) {
    if (!readRecord(IUPSC3, rec.w.data(), NEDWRD * sizeof(double))) {
      wrListing(" *** ELEMENT DATA OF ELEMENT " + std::to_string(e) + " CANNOT BE READ BACK");
      return PLST_FILES;
    }
    wrStressElement(ELABL(e));
    for (int i = 1; i <= ng; ++i)
      for (int j = 1; j <= ng; ++j) {
        // The slot order of the assembly: with NGAUS 2, i 2 and j 1 give point 3.
        const int g = (i - 1) * ng + j;
        double R[8] = {};
        for (int n = 1; n <= nn; ++n) {
          // o is the offset of the node's first global variable; membrane columns take degrees 1
          // to NDOFM, plate columns degrees 3 to 2 + NDOFP.
          const int o = nd * (LNODS(n, e) - 1);
          for (int k = 1; k <= NDOFM; ++k)
            for (int r = 1; r <= NSTRM; ++r)
              R[r - 1] += rec.M(r, NDOFM * (n - 1) + k, g) * ASDIS(o + k);
          // UZ, ROTX, ROTY; ROTZ enters no resultant.
          for (int k = 1; k <= NDOFP; ++k)
            for (int r = 1; r <= NSTRP; ++r)
              R[NSTRM + r - 1] += rec.P(r, NDOFP * (n - 1) + k, g) * ASDIS(o + 2 + k);
        }
        const double xg = rec.X(1, g), yg = rec.X(2, g);
        wrStressPoint(g, xg, yg, R);
        fold(ext, R, ELABL(e), g, e == 1 && g == 1);
        for (int n = 1; n <= nn; ++n) {
          const int node = LNODS(n, e);
          const double dx = COORD(1, node) - xg, dy = COORD(2, node) - yg;
          // A point at distance 2 from the node weighs 0.25.
          const double w = 1.0 / (dx * dx + dy * dy);
          for (int r = 1; r <= 8; ++r) STRSN(r, node) += w * R[r - 1];
          WGTSN(node) += w;
        }
      }
  }
  wrStressExtremes(ext);
  for (int n = 1; n <= c.NPOIN; ++n)
    for (int r = 1; r <= 8; ++r) STRSN(r, n) /= WGTSN(n);
  wrStepResults(NLABL, ASDIS, STRSN);
  return 0;
}

}  // namespace korva
