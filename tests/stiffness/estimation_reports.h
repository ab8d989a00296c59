// Reading the reports of whole runs with a stiffness estimation: lines,
// the numbers of a line, the cap matrices of the results data file and of
// the iteration trace, and the comparison of two stiffness matrices.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/textfile.h"

namespace korvatest {

using Mat = std::vector<std::vector<double>>;

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

inline std::vector<double> numbers(const std::string& line) {
  std::vector<double> v;
  std::istringstream in(line);
  for (std::string t; in >> t;) v.push_back(std::stod(t));
  return v;
}

// The k-th (from 1) line of v that holds what, as an index; v.size() if none.
inline size_t find(const std::vector<std::string>& v, const std::string& what, int k = 1) {
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].find(what) != std::string::npos && --k == 0) return i;
  return v.size();
}

using korva::testing::count;

// The n x n matrix of the results data rows after the diagonal row at line
// i: the rows (5X,I5,2X), each value in 18 columns.
inline Mat dataMatrix(const std::vector<std::string>& v, size_t i, int n) {
  Mat m;
  for (size_t r = i + 1; r < i + 1 + n && r < v.size(); ++r) {
    std::vector<double> x = numbers(v[r]);
    m.push_back(std::vector<double>(x.begin() + 1, x.end()));
  }
  return m;
}

// The n rows of the cap tangent of the first iteration of the run, at zero
// load, from the iteration trace ("SS  i" and the row).
inline Mat zeroLoadTangent(const std::string& trc, int n) {
  const std::vector<std::string> v = lines(trc);
  Mat m;
  for (int i = 1; i <= n; ++i)
    m.push_back(numbers(v[find(v, "SS  " + std::to_string(i))].substr(5)));
  return m;
}

// Every term of a within tol of the scale sqrt(|Bii Bjj|) of its row and
// column in b.
inline void expectClose(const Mat& a, const Mat& b, double tol, const std::string& what) {
  const size_t n = b.size();
  ASSERT_EQ(a.size(), n) << what;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j) {
      ASSERT_EQ(a[i].size(), n) << what;
      const double scale = std::sqrt(std::fabs(b[i][i] * b[j][j]));
      EXPECT_NEAR(a[i][j], b[i][j], tol * scale) << what << " K" << i + 1 << j + 1;
    }
}

// The two routes of a project whose case 1 runs the total-load method at
// two levels and case 2 the flexibility at two levels, against the
// stiffness K0 (n x n): the condensed group at each point of case 1 within
// 1 %, the inverted flexibility of each level of case 2 within 1.0E-4 (on
// the scale of the diagonal terms). ptab: the results data file.
inline void expectRoutesAgree(const std::string& ptab, const Mat& K0) {
  const int n = static_cast<int>(K0.size());
  const std::vector<std::string> p = lines(ptab);
  for (int point = 1; point <= 2; ++point) {
    // The title, the cap displacement, the diagonal, the rows.
    const Mat K = dataMatrix(p, find(p, "* DISPLACEMENT OF PILE CAP AT ORIGIN *", point) + 2, n);
    expectClose(K, K0, 1.0E-2, "condensed, point " + std::to_string(point));
  }
  const size_t tab = find(p, "* PILE CAP STIFFNESS ESTIMATION *", 2);
  ASSERT_LT(tab, p.size());
  for (int level = 1; level <= 2; ++level) {
    // The level line (case 1 has the first of each number), the diagonal.
    const size_t at = find(p, "N:    " + std::to_string(level) + "  FACTOR", 2);
    ASSERT_GT(at, tab);
    expectClose(dataMatrix(p, at + 1, n), K0, 1.0E-4,
                "flexibility, level " + std::to_string(level));
  }
}

// The report without the date line of its heading.
inline std::string maskDate(std::string s) {
  const size_t at = s.find("Date:  ");
  if (at != std::string::npos) s.erase(at, s.find('\n', at) - at);
  return s;
}

inline Mat negated(Mat m) {
  for (auto& row : m)
    for (double& x : row) x = -x;
  return m;
}

}  // namespace korvatest
