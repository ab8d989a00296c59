// A load case or combination that puts no load on the foundation ran
// without a word, solved as zeros and entered the envelopes, and a
// combination of it silently equalled its other member. The echo now warns
// on the runtime file and the output echo file, naming it, and the run goes
// on. A case loads the foundation by a concentrated load whose sum at the
// origin is not zero, a specified cap displacement or load, a distributed
// load of a set that carries one, each times its scale factor, or by the
// soil movement that acts in every case. The decks are variants of the
// plane example (two cases, combination 1 = 1.2 case 1 + 1.6 case 2).
#include <gtest/gtest.h>

#include <string>

#include "control/echo_fixture.h"
#include "support/textfile.h"

using korvatest::changed;

namespace {

const std::string kLoad2 = "1\n150000.0 -10000.0 500000.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n";
const std::string kLine5of2 =
    "Dead load with overturning moment\n1 0 0 0 0 0 0 0\n2 1 1.0 0 0.0 0.0 0 0\n";

std::string warning(const std::string& who, const std::string& why) {
  return "     ** WARNING **  " + who + " CARRIES NO LOAD\n" + std::string(20, ' ') + why + "\n";
}

}  // namespace

TEST(EchoNoLoad, CasesAndCombinationsWithoutLoadAreNamedAndRun) {
  const std::string in =
      korva::testing::readText(std::string(KORVA_SOURCE_DIR) + "/examples/plane/input.dat");
  const std::string zeros = changed(in, kLoad2, "1\n0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n");
  // Case 2 as a distributed load along y of one set over both piles.
  const auto distributed = [&](const std::string& q) {
    const std::string d = changed(in, kLoad2, "0\n1\n1 0 1 2 0 1 1.0 0 0.0\n");
    return changed(d, "* DISTRIBUTED-LOAD SETS\n0\n",
                   "* DISTRIBUTED-LOAD SETS\n1\n2\n0.0 " + q + "\n600.0 " + q + "\n");
  };
  // Case 2 prescribing at the origin the vertical and lateral movement
  // (code 0), 0 and the given one, and the moment (code 1) 0.
  const auto specified = [&](const std::string& lateral) {
    std::string d = changed(in, kLine5of2,
                            "Dead load with overturning moment\n1 0 0 0 0 0 0 1\n2 1 1.0 0 0.0 "
                            "0.0 0 0\n");
    return changed(
        d, kLoad2 + "0\n",
        "0\n0\n0\n0 0 1 0 0 0\n0.0 0.0 " + lateral + " 0.0 0.0 0.0\n0 0 0 0 0 0\n0 0 0\n");
  };
  const std::string none =
      "NO CONCENTRATED LOAD, SPECIFIED CAP VALUE, DISTRIBUTED LOAD OR SOIL MOVEMENT";
  const std::string solved = none + ": IT SOLVES AS ZEROS; LOAD COMB. 1 TAKE NOTHING FROM IT";
  // Case 2 of zeros that combination 1 (1.2 case 1 alone) does not take,
  // without and with the envelopes over the cases.
  const std::string alone = changed(zeros, "2\n1 1.2\n2 1.6\n", "1\n1 1.2\n");
  const std::string envelopes =
      changed(alone, "* LOAD CASES\n2 0 0 0 0\n",
              "* LOAD CASES\n2 1 0 1 0\n1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n");
  const struct {
    const char* what;
    std::string input;
    std::string warning;  // "" none
  } rows[] = {
      {"the example", in, ""},
      {"case 2 with a load of zeros", zeros, warning("LOAD CASE 2", solved)},
      {"case 2 scaled by 0",
       changed(in, kLine5of2,
               "Dead load with overturning moment\n1 0 0 0 0 0 0 0\n2 1 0.0 0 0.0 0.0 0 0\n"),
       warning("LOAD CASE 2", solved)},
      {"case 2 of zeros skipped, still a member of combination 1",
       changed(zeros, kLine5of2,
               "Dead load with overturning moment\n1 0 0 0 0 0 0 0\n2 1 1.0 0 0.0 0.0 0 1\n"),
       warning("LOAD CASE 2", none + "; LOAD COMB. 1 TAKE NOTHING FROM IT")},
      {"case 2 of zeros that no combination takes", alone,
       warning("LOAD CASE 2", none + ": IT SOLVES AS ZEROS")},
      {"case 2 of zeros that no combination takes, with the load-case envelopes", envelopes,
       warning("LOAD CASE 2", none + ": IT SOLVES AS ZEROS AND ENTERS THE LOAD-CASE ENVELOPES")},
      {"case 2 a distributed load", distributed("50.0"), ""},
      {"case 2 a distributed load of a set of zeros", distributed("0.0"),
       warning("LOAD CASE 2", solved)},
      {"case 2 prescribing a lateral movement", specified("0.5"), ""},
      {"case 2 prescribing no movement", specified("0.0"), warning("LOAD CASE 2", solved)},
      {"combination 1 with factors of 0", changed(in, "1 1.2\n2 1.6\n", "1 0.0\n2 0.0\n"),
       warning("LOAD COMB. 1",
               "NO MEMBER CASE WITH A LOAD AND A FACTOR OTHER THAN 0, AND NO SOIL MOVEMENT: IT "
               "SOLVES AS ZEROS")},
      // The soil movement acts in every case and combination.
      {"case 2 with a load of zeros beside a soil movement",
       changed(zeros, "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n", "1 2 0 0 0 0 0 0 0 0 0 0 0 1 0 0\n") +
           "* SOIL MOVEMENT\n2\n0.0 1.0 0.0\n120.0 0.0 0.0\n",
       ""},
  };
  for (const auto& r : rows) {
    const auto run = korvatest::runToEcho(r.input);
    ASSERT_EQ(run.status, 0) << r.what << "\n" << run.runtime;
    const bool any = run.runtime.find("CARRIES NO LOAD") != std::string::npos;
    EXPECT_EQ(any, !r.warning.empty()) << r.what << "\n" << run.runtime;
    if (r.warning.empty()) continue;
    EXPECT_NE(run.runtime.find(r.warning), std::string::npos) << r.what << "\n" << run.runtime;
    EXPECT_NE(run.echo.find(r.warning), std::string::npos) << r.what;
  }
}
