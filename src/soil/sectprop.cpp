#include "soil/sectprop.h"

#include "model/f32.h"
#include "model/working.h"

namespace korva {

namespace {

// Section chosen by the interpolating rule for the distance d below the head:
// 0 above the first section, NSECT + 1 below the last, else the first
// section whose TO is at or below d.
int interpolatingSection(int IPROP, double d) {
  const int n = NSECT(IPROP);
  if (PSECT.FROM(IPROP, 1) > d) return 0;
  if (d > PSECT.TO(IPROP, n)) return n + 1;
  for (int s = 1; s <= n; ++s)
    if (PSECT.TO(IPROP, s) >= d) return s;
  return n;
}

// Interpolating look-up of one TOP/BOTTOM column pair.
double interpolate(int IPILE, int IPROP, double X, const Tab2<double>& top,
                   const Tab2<double>& bot) {
  const int n = NSECT(IPROP);
  if (n < 1) return 0.0;  // a property without sections has no values
  const double d = X - XHEAD(IPILE);
  const int s = interpolatingSection(IPROP, d);
  if (s == 0) return top(IPROP, 1);
  if (s > n) return bot(IPROP, n);
  const double from = PSECT.FROM(IPROP, s);
  const double to = PSECT.TO(IPROP, s);
  if (!(to > from)) return top(IPROP, s);  // a section of no length: no slope to follow
  return top(IPROP, s) + (d - from) * (bot(IPROP, s) - top(IPROP, s)) / (to - from);
}

// Section rule: the first section whose successor begins below d; the
// section after the last is taken to begin at 1.2 x PLENG.
int containingSection(int IPILE, int IPROP, double X) {
  const int n = NSECT(IPROP);
  const double d = X - XHEAD(IPILE);
  for (int s = 1; s < n; ++s)
    if (PSECT.FROM(IPROP, s + 1) > d) return s;
  // Below 1.2 x PLENG no section applies; the last one is the nearest.
  return n < 1 ? 1 : n;
}

}  // namespace

double SECDIA(int IPILE, int IPROP, double X) {
  const double dia = interpolate(IPILE, IPROP, X, PSECT.DIAT, PSECT.DIAB);
  // A section without a diameter borrows the head diameter of the last
  // section, so that no soil model divides by zero.
  if (dia < f32(1.0E-5) && NSECT(IPROP) >= 1) return PSECT.DIAT(IPROP, NSECT(IPROP));
  return dia;
}

double SECIZ(int IPILE, int IPROP, double X) {
  return interpolate(IPILE, IPROP, X, PSECT.IZT, PSECT.IZB);
}
double SECIY(int IPILE, int IPROP, double X) {
  return interpolate(IPILE, IPROP, X, PSECT.IYT, PSECT.IYB);
}
double SECAREA(int IPILE, int IPROP, double X) {
  return interpolate(IPILE, IPROP, X, PSECT.AREAT, PSECT.AREAB);
}
double SECGJ(int IPILE, int IPROP, double X) {
  return interpolate(IPILE, IPROP, X, PSECT.GJT, PSECT.GJB);
}
double SECMN(int IPILE, int IPROP, double X) {
  return interpolate(IPILE, IPROP, X, PSECT.MNT, PSECT.MNB);
}
double SECVN(int IPILE, int IPROP, double X) {
  return interpolate(IPILE, IPROP, X, PSECT.VNT, PSECT.VNB);
}
double SECEIZ(int IPILE, int IPROP, double X) {
  return interpolate(IPILE, IPROP, X, PSECT.EIZT, PSECT.EIZB);
}
double SECEIY(int IPILE, int IPROP, double X) {
  return interpolate(IPILE, IPROP, X, PSECT.EIYT, PSECT.EIYB);
}
// One value per section: constant along the section.
double SECHZ(int IPILE, int IPROP, double X) {
  return interpolate(IPILE, IPROP, X, PSECT.HZ, PSECT.HZ);
}
double SECHY(int IPILE, int IPROP, double X) {
  return interpolate(IPILE, IPROP, X, PSECT.HY, PSECT.HY);
}

int SECTYPE(int IPILE, int IPROP, double X) {
  const int n = NSECT(IPROP);
  if (n < 1) return 0;
  int s = interpolatingSection(IPROP, X - XHEAD(IPILE));
  if (s == 0) s = 1;
  if (s > n) s = n;
  return PSECT.ISHAPE(IPROP, s);
}

double SECE(int IPILE, int IPROP, double X) {
  return PSECT.E(IPROP, containingSection(IPILE, IPROP, X));
}
int SECNLEIY(int IPILE, int IPROP, double X) {
  return PSECT.NLEIY(IPROP, containingSection(IPILE, IPROP, X));
}
int SECNLEIZ(int IPILE, int IPROP, double X) {
  return PSECT.NLEIZ(IPROP, containingSection(IPILE, IPROP, X));
}

}  // namespace korva
