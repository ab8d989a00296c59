// The public header and the engine name the same statuses: every code with a
// message of its own has its KORVA_STATUS_ constant, each constant is a code
// the engine knows (or one of the ranges), and the engine's own constants
// are the header's numbers.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "cap/capmsg.h"
#include "io/status.h"
#include "korva/korva.h"
#include "support/textfile.h"

using namespace korva;

// These checks fail the build rather than a test run. Each static_assert joins one group of pairs
// with &&, so the compiler reports the whole group, and the failing pair has to be found by hand.
static_assert(ST_OK == KORVA_STATUS_OK && ST_STOP == KORVA_STATUS_STOPPED);
static_assert(ST_NODEDEEP == KORVA_STATUS_NODE_BELOW_LAYERS &&
              ST_NODE2DDEEP == KORVA_STATUS_NODE2D_BELOW_LAYERS &&
              ST_DETZERO == KORVA_STATUS_SINGULAR_STIFFNESS &&
              ST_ROCKCOH == KORVA_STATUS_ROCK_STRENGTH_ZERO);
static_assert(ST_DEPGAMMA == KORVA_STATUS_DEPTH_UNIT_WEIGHT &&
              ST_DEPCOH == KORVA_STATUS_DEPTH_COHESION &&
              ST_DEPPHI == KORVA_STATUS_DEPTH_FRICTION &&
              ST_DEPSIDE == KORVA_STATUS_DEPTH_SIDE_FRICTION &&
              ST_DEPTIP == KORVA_STATUS_DEPTH_TIP &&
              ST_DEPBPHI == KORVA_STATUS_DEPTH_AXIAL_FRICTION);
static_assert(ST_SILTPHI == KORVA_STATUS_SILT_FRICTION_ZERO &&
              ST_SILTSLOPE == KORVA_STATUS_SILT_SLOPE &&
              ST_SANDPHI == KORVA_STATUS_SAND_FRICTION_ZERO &&
              ST_SANDSLOPE == KORVA_STATUS_SAND_SLOPE && ST_LSE50 == KORVA_STATUS_LS_E50_ZERO &&
              ST_LSCOH == KORVA_STATUS_LS_COHESION_ZERO && ST_TQE50 == KORVA_STATUS_TR_E50_ZERO &&
              ST_TQCOH == KORVA_STATUS_TR_COHESION_ZERO &&
              ST_AXCONV == KORVA_STATUS_AXIAL_NO_CONVERGENCE);
static_assert(
    ST_NONAMES == KORVA_STATUS_NAMES_MISSING && ST_SHORTNAMES == KORVA_STATUS_NAMES_SHORT &&
    ST_OPENFAIL == KORVA_STATUS_FILE_NOT_OPENED && ST_ENGINE == KORVA_STATUS_ENGINE_FAILURE &&
    ST_WRITEFAIL == KORVA_STATUS_FILE_NOT_WRITTEN && ST_BUSY == KORVA_STATUS_RUN_IN_PROGRESS &&
    ST_DIRBUSY == KORVA_STATUS_DIRECTORY_IN_USE &&
    ST_DIRLOCK == KORVA_STATUS_DIRECTORY_UNLOCKABLE && ST_REPLACED == KORVA_STATUS_REPORT_REPLACED);
static_assert(ST_INEOF == KORVA_STATUS_INPUT_ENDS && ST_INVALUE == KORVA_STATUS_INPUT_VALUE &&
              ST_INCOUNT == KORVA_STATUS_INPUT_COUNT &&
              ST_INANTYP == KORVA_STATUS_INPUT_ANALYSIS_TYPE &&
              ST_INUNITS == KORVA_STATUS_INPUT_UNITS && ST_INORDER == KORVA_STATUS_INPUT_ORDER);
static_assert(ST_ECMEMB == KORVA_STATUS_UNDEFINED_LOAD_CASE &&
              ST_ECPROP == KORVA_STATUS_UNDEFINED_PILE_PROPERTY &&
              ST_ECXSEC == KORVA_STATUS_UNDEFINED_CROSS_SECTION &&
              ST_ECPYSET == KORVA_STATUS_UNDEFINED_PY_SET &&
              ST_ECLSCRV == KORVA_STATUS_UNDEFINED_LS_CURVE &&
              ST_ECTRCRV == KORVA_STATUS_UNDEFINED_TR_CURVE &&
              ST_ECRFLSET == KORVA_STATUS_UNDEFINED_FACTOR_SET &&
              ST_ECDLSET == KORVA_STATUS_UNDEFINED_LOAD_SET &&
              ST_ECPRANGE == KORVA_STATUS_LOAD_PILES_OUTSIDE &&
              ST_ECNPILE == KORVA_STATUS_TOO_MANY_PILE_ROWS);
static_assert(ST_ECPLENG == KORVA_STATUS_PILE_LENGTH && ST_ECDIAM == KORVA_STATUS_PILE_DIAMETER &&
              ST_ECNOSECT == KORVA_STATUS_PROPERTY_WITHOUT_SECTIONS &&
              ST_ECMPSET == KORVA_STATUS_UNDEFINED_MPHI_SET &&
              ST_ECAXIS == KORVA_STATUS_LOAD_AXIS_CODE &&
              ST_ECSPEC == KORVA_STATUS_SPECIFIED_CODE &&
              ST_ECCURVPTS == KORVA_STATUS_CURVE_POINTS && ST_ECPLMESH == KORVA_STATUS_PLATE_MESH &&
              ST_ECCBRF == KORVA_STATUS_RESISTANCE_FACTOR &&
              ST_ECPYCURVE == KORVA_STATUS_USER_PY_CURVE);
static_assert(ST_RFNPILE == KORVA_STATUS_TOO_MANY_FACTOR_PILES &&
              ST_YFAC == KORVA_STATUS_Y_MULTIPLIER && ST_NONFINITE == KORVA_STATUS_NOT_FINITE &&
              ST_PYE50 == KORVA_STATUS_STIFF_CLAY_E50_ZERO &&
              ST_LIQSNDDIA == KORVA_STATUS_LIQUEFIED_SAND_DIAMETER);
static_assert(ST_TZGAMMA == KORVA_STATUS_UNIT_WEIGHT_ZERO &&
              ST_ZEROAE == KORVA_STATUS_AXIAL_STIFFNESS_ZERO &&
              ST_ZEROGJ == KORVA_STATUS_TORSIONAL_RIGIDITY_ZERO &&
              ST_ZERODIA == KORVA_STATUS_DIAMETER_ZERO);
static_assert(ST_PRGROUP == KORVA_STATUS_PRINT_GROUP &&
              ST_PRNDEF == KORVA_STATUS_PRINT_DEFLECTIONS &&
              ST_PLNDEF == KORVA_STATUS_PLOT_DEFLECTIONS &&
              ST_PLNSEG == KORVA_STATUS_PLOT_NO_SEGMENT &&
              ST_PLNSEGMAX == KORVA_STATUS_PLOT_TOO_MANY_SEGMENTS);
static_assert(ST_FACINC == KORVA_STATUS_LOAD_INCREMENT &&
              ST_FACMIN == KORVA_STATUS_MIN_LOAD_INCREMENT &&
              ST_STFRECORD == KORVA_STATUS_STIFFNESS_RECORD &&
              ST_STFDOF == KORVA_STATUS_STIFFNESS_DOF &&
              ST_STFTRIALS == KORVA_STATUS_STIFFNESS_TRIALS &&
              ST_STFTARGET == KORVA_STATUS_STIFFNESS_TARGET &&
              ST_TOLCAP == KORVA_STATUS_CAP_TOLERANCE && ST_TOLPIL == KORVA_STATUS_PILE_TOLERANCE &&
              ST_TOLALT == KORVA_STATUS_ALTERNATIVE_TOLERANCE &&
              ST_PLSTEP == KORVA_STATUS_PLATE_LOAD_STEP);
static_assert(ST_NOSOILLAY == KORVA_STATUS_NO_SOIL_LAYER &&
              ST_PILENODES == KORVA_STATUS_PILE_INCREMENTS &&
              ST_PILEEI == KORVA_STATUS_BENDING_STIFFNESS &&
              ST_PILEAREA == KORVA_STATUS_SECTION_AREA);
static_assert(ST_PLDECK == KORVA_STATUS_PLATE_DECK && ST_PLFILE == KORVA_STATUS_PLATE_FILE &&
              ST_PLCAP == KORVA_STATUS_PLATE_CAP);
static_assert(ST_PLSTEPMAX == KORVA_STATUS_PLATE_LOAD_STEP_MAX &&
              ST_PLSTEPS == KORVA_STATUS_PLATE_LOAD_STEPS);

namespace {

// The codes that have a message of their own (not "<code>, UNKNOWN CODE").
std::set<int> listedCodes() {
  // Only codes from -10 to 1000 are scanned. A code outside that range that has a message would
  // not count as listed, so its header constant would be reported as having no message in the
  // engine.
  std::set<int> v;
  // statusLines must give at least one line for every code in the range, because back() on an
  // empty list is undefined.
  for (int c = -10; c <= 1000; ++c)
    if (statusLines(c).back().find("UNKNOWN CODE") == std::string::npos) v.insert(c);
  return v;
}

// The KORVA_STATUS_ constants of the installed header, by name.
std::map<std::string, int> headerConstants() {
  // The header is read as text under KORVA_SOURCE_DIR and is not compiled in, so the numbers
  // checked are the ones the file spells out.
  const std::string text =
      korva::testing::readText(std::string(KORVA_SOURCE_DIR) + "/include/korva/korva.h");
  std::map<std::string, int> v;
  // This matches only a define with one space before the name and one before a plain decimal. For
  // example, "#define KORVA_STATUS_X 12" gives the entry {"KORVA_STATUS_X", 12}, while a hex,
  // signed or parenthesised value is not read at all.
  const std::regex def("#define (KORVA_STATUS_[A-Z0-9_]+) ([0-9]+)");
  // The iterator visits every non-overlapping match in order, and assigning into the map means a
  // name defined twice keeps its last number.
  for (auto it = std::sregex_iterator(text.begin(), text.end(), def); it != std::sregex_iterator();
       ++it)
    v[(*it)[1]] = std::stoi((*it)[2]);
  return v;
}

}  // namespace

TEST(StatusHeader, EveryListedCodeHasItsConstantAndEveryConstantIsACode) {
  const std::set<int> listed = listedCodes();
  const std::map<std::string, int> header = headerConstants();
  // Requiring more than 60 constants stops the test with one clear failure when the file is
  // missing or its format no longer matches, instead of one failure for each listed code.
  ASSERT_GT(header.size(), 60u);
  std::set<int> named;
  for (const auto& [name, code] : header) {
    // Range bounds are limits, not statuses, and they may share a number with a real code, so they
    // are skipped before the check for duplicate numbers.
    if (name.find("_FIRST") != std::string::npos || name.find("_LAST") != std::string::npos)
      continue;
    // The one code that is not a run's status: the answer to another request.
    if (name == "KORVA_STATUS_UNKNOWN_REQUEST") {
      // This constant must have no engine message. It is also kept out of named, so the reverse
      // check does not expect it.
      EXPECT_EQ(listed.count(code), 0u);
      continue;
    }
    EXPECT_TRUE(listed.count(code)) << name << " = " << code << " has no message in the engine";
    // insert().second is false when another name already took this number, so two names for one
    // code fail here. The set built here then feeds the reverse check below.
    EXPECT_TRUE(named.insert(code).second) << code << " has two names";
  }
  // This is the reverse direction: every code with a message of its own must appear under some
  // name.
  for (int code : listed) EXPECT_TRUE(named.count(code)) << code << " has no KORVA_STATUS_ name";
}

// Each code is checked against the numeric bounds rather than against the names, so a code whose
// name suggests one kind but whose number lies in the other range still passes here.
TEST(StatusHeader, RangesHoldEveryCodeOfTheirKind) {
  for (int code : listedCodes()) {
    // OK and STOPPED belong to neither range and are left out.
    if (code == KORVA_STATUS_OK || code == KORVA_STATUS_STOPPED) continue;
    const bool analysis = code >= KORVA_STATUS_ANALYSIS_FIRST && code <= KORVA_STATUS_ANALYSIS_LAST;
    const bool refusal = code >= KORVA_STATUS_REFUSAL_FIRST && code <= KORVA_STATUS_REFUSAL_LAST;
    // The inequality is false both when a code lies in no range and when it lies in both, so each
    // code must lie in exactly one.
    EXPECT_TRUE(analysis != refusal) << code;
  }
  // The analysis range must end before the refusal range begins, so the two ranges cannot overlap
  // whatever codes are listed.
  EXPECT_LT(KORVA_STATUS_ANALYSIS_LAST, KORVA_STATUS_REFUSAL_FIRST);
  // Exit codes of a process are 8 bits wide.
  EXPECT_LE(KORVA_STATUS_REFUSAL_LAST, 255);
}

// The host counts a case as not solved from the code of its outcome line
// through the header's predicate. Every line the cap solutions end a
// failed solution with reads, as the host reads it, as a code the header
// calls unsolved: the non-finite solution (8) as much as the others, which
// a host with its own list once left out.
TEST(StatusHeader, EveryFailedSolutionLineReadsAsAnUnsolvedOutcome) {
  // Each row pairs a KF_ failure value with the outcome code the host is expected to read from its
  // line.
  const struct {
    int kfail, outcome;
  } rows[] = {
      {KF_NOCLOSE, KORVA_OUTCOME_PILE_NOT_CLOSED},
      {KF_SINGULAR, KORVA_OUTCOME_SINGULAR},
      {KF_NONFINITE, KORVA_OUTCOME_NOT_FINITE},
  };
  for (const auto& r : rows) {
    int code = 0;
    // sscanf with "%d" skips leading blanks and reads the leading integer, as the host does. The
    // ASSERT stops the test if the line does not begin with a number, since code would otherwise
    // keep its zero.
    ASSERT_EQ(std::sscanf(pileFailStatus(r.kfail), "%d", &code), 1) << r.kfail;
    EXPECT_EQ(code, r.outcome) << pileFailStatus(r.kfail);
    // The header predicate is applied to the parsed number, not to the KF_ value, because the host
    // sees only the text.
    EXPECT_TRUE(KORVA_OUTCOME_UNSOLVED(code)) << pileFailStatus(r.kfail);
  }
  // These two unsolved outcomes have no KF_ row, so the predicate is checked on them directly.
  EXPECT_TRUE(KORVA_OUTCOME_UNSOLVED(KORVA_OUTCOME_PART_OF_LOAD));
  EXPECT_TRUE(KORVA_OUTCOME_UNSOLVED(KORVA_OUTCOME_NO_CONVERGENCE));
  // Zero is checked as well, so that a line reading 0 never counts as unsolved.
  for (int solved :
       {KORVA_OUTCOME_COMPLETED, KORVA_OUTCOME_NOT_PERFORMED, KORVA_OUTCOME_TRIAL_COMPLETED, 0})
    EXPECT_FALSE(KORVA_OUTCOME_UNSOLVED(solved)) << solved;
}
