// The plate deck reader: every refused kind of entry gives its diagnosis on
// the listing, the convergence log and the standard error stream, with the
// rest of the deck after it, and ends the plate run; a pile spring outside
// the plate is named and left out.
#include "plate/plinput.h"

#include <gtest/gtest.h>

#include <functional>

#include "model/working.h"
#include "plate/planal.h"
#include "plate/plate_run.h"

using namespace korva;
using namespace korva::platefix;

namespace {

// Indices of the counts in DeckText::n.
enum {
  NPOIN,
  NELEM,
  NMATS,
  NNODE,
  NGAUS,
  NVFIX,
  NNLOD,
  NNSTI,
  NDLOD,
  NDSTI,
  NCLOD,
  NCSTI,
  NELOD,
  NESTI,
  NCTSTI,
  KCTSTI
};

struct Refusal {
  const char* kind;
  std::function<void(DeckText&)> edit;
  const char* diagnosis;
  int status = PLST_DECK;
};

// Adds a section entry after the concentrated load (the sections after it
// come in the reader's order, so each case adds one kind only).
void add(DeckText& d, int count, const std::string& entry) {
  ++d.n[count];
  d.rest.push_back(entry);
}

TEST(PlateDeckReader, EachRefusedEntryGivesItsDiagnosisAndEndsThePlateRun) {
  const Refusal cases[] = {
      {"element number 0", [](DeckText& d) { d.el[0].replace(0, 8, "       0"); },
       "ELEMENT ENTRY 1: ELEMENT NUMBER 0 OUTSIDE 1 TO 1"},
      {"element node beyond the mesh", [](DeckText& d) { d.el[0].replace(80, 8, "       9"); },
       "ELEMENT ENTRY 1: NODE NUMBER 9 OUTSIDE 1 TO 8"},
      {"element material undefined", [](DeckText& d) { d.el[0].replace(16, 8, "       2"); },
       "ELEMENT ENTRY 1: MATERIAL NUMBER 2 OUTSIDE 1 TO 1"},
      {"node number beyond the mesh", [](DeckText& d) { d.nodes[3] = "9 9 0.0 0.0 50.0"; },
       "NODE ENTRY 4: NODE NUMBER 9 OUTSIDE 1 TO 8"},
      {"restrained node 0", [](DeckText& d) { d.fix[1] = " 0  0 1 1 0 0 0  0 0 0 0 0 0"; },
       "RESTRAINED NODE ENTRY 2: NODE NUMBER 0 OUTSIDE 1 TO 8"},
      {"modulus 0", [](DeckText& d) { d.mat[0] = " 1 0.0 0.2 10.0"; },
       "MATERIAL ENTRY 1: YOUNG MODULUS IS ZERO OR NEGATIVE"},
      {"Poisson's ratio 0.5", [](DeckText& d) { d.mat[0] = " 1 3.0E6 0.5 10.0"; },
       "MATERIAL ENTRY 1: POISSON'S RATIO OUTSIDE -1 TO 0.5"},
      {"Poisson's ratio -1", [](DeckText& d) { d.mat[0] = " 1 3.0E6 -1.0 10.0"; },
       "MATERIAL ENTRY 1: POISSON'S RATIO OUTSIDE -1 TO 0.5"},
      {"thickness below 0", [](DeckText& d) { d.mat[0] = " 1 3.0E6 0.2 -1.0"; },
       "MATERIAL ENTRY 1: THICKNESS IS ZERO OR NEGATIVE"},
      {"material number 2", [](DeckText& d) { d.mat[0] = " 2 3.0E6 0.2 10.0"; },
       "MATERIAL ENTRY 1: MATERIAL NUMBER 2 OUTSIDE 1 TO 1"},
      {"nodal load on node 12",
       [](DeckText& d) {
         ++d.n[NNLOD];
         d.rest.insert(d.rest.begin(), " 12 0 0 5 0 0 0");
       },
       "NODAL LOADS ENTRY 1: NODE NUMBER 12 OUTSIDE 1 TO 8"},
      {"distributed load on element 0",
       [](DeckText& d) {
         ++d.n[NDLOD];
         d.rest.insert(d.rest.begin(), " 0 0 0 1.5 0 0 0");
       },
       "DISTRIBUTED LOADS ENTRY 1: ELEMENT NUMBER 0 OUTSIDE 1 TO 1"},
      {"edge load on side 5", [](DeckText& d) { add(d, NELOD, " 1 5 3 1.0 1.0 1.0"); },
       "EDGE LOADS ENTRY 1: SIDE 5 OUTSIDE 1 TO 4"},
      {"edge stiffness on variable 7", [](DeckText& d) { add(d, NESTI, " 1 2 7 1.0 1.0 1.0"); },
       "EDGE STIFFNESS ENTRY 1: DEGREE OF FREEDOM 7 OUTSIDE 1 TO 6"},
      {"concentrated load off the plate",
       [](DeckText& d) { d.rest[0] = " 0.0 150.0 50.0  0.0 0.0 1000.0 0.0 0.0 0.0"; },
       "CONCENTRATED LOADS ENTRY 1: THE POINT LIES IN NO ELEMENT OF THE PLATE"},
      {"load increment 0",
       [](DeckText& d) { d.step = "    0.0000    0.0000    1.0000    0.1000        10  0.1E-3"; },
       "LOAD INCREMENT DT IS ZERO OR NEGATIVE"},
      {"smallest increment below 0",
       [](DeckText& d) { d.step = "    0.5000    0.0000    1.0000   -0.1000        10  0.1E-3"; },
       "SMALLEST LOAD INCREMENT DTMIN IS ZERO OR NEGATIVE"},
      {"more pile springs than piles",
       [](DeckText& d) {
         d.n[KCTSTI] = 1;
         add(d, NCTSTI, " 0.0 25.0 25.0");
         add(d, NCTSTI, " 0.0 75.0 75.0");
       },
       "2 PILE SPRINGS FOR 1 PILES"},
      {"a value that is no number", [](DeckText& d) { d.mat[0] = " 1 3.0E6 0.2x 10.0"; },
       "NUMBER EXPECTED AS VALUE 3 OF THE MATERIAL ENTRY 1"},
      {"deck ends before its last node",
       [](DeckText& d) {
         d.nodes.pop_back();
         d.fix.clear();
         d.mat.clear();
         d.rest.clear();
       },
       "LINE 12 OF THE PLATE DECK: END OF FILE, EXPECTED THE NODE ENTRY 8"},
      {"six nodes per element (CHECK1)", [](DeckText& d) { d.n[NNODE] = 6; },
       "*** DIAGNOSIS BY CHECK1, ERROR  6", PLST_CHECK1},
  };
  for (const Refusal& c : cases) {
    PlateRunDir run("plrefuse");
    NPILES = 1;
    DeckText d = squareDeck();
    c.edit(d);
    run.writeDeck(d.text());
    const PlateOutcome o = PLANAL();
    EXPECT_EQ(o.status, c.status) << c.kind;
    const std::string listing = PlateRunDir::read(listingName());
    const std::string log = PlateRunDir::read(logName());
    EXPECT_NE(listing.find(c.diagnosis), std::string::npos) << c.kind << "\n" << listing;
    EXPECT_NE(log.find(c.diagnosis), std::string::npos) << c.kind;
    EXPECT_EQ(listing.find("   STEP ="), std::string::npos) << c.kind;
    EXPECT_EQ(PlateRunDir::read(stepsName()), "END_STEP_DATA\n") << c.kind;
  }
}

TEST(PlateDeckReader, RefusedDeckIsCopiedToTheListingAfterItsDiagnosis) {
  // The rest of the deck follows the diagnosis, each line behind five blanks
  // and shown as 80 characters.
  PlateRunDir run("plcopy");
  DeckText d = squareDeck();
  d.mat[0] = " 1 3.0E6 0.2 0.0";
  run.writeDeck(d.text());
  EXPECT_EQ(PLANAL().status, PLST_DECK);
  const auto l = lines(PlateRunDir::read(listingName()));
  std::size_t k = 0;
  while (k < l.size() && l[k] != " NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS") ++k;
  ASSERT_LT(k + 2, l.size());
  EXPECT_EQ(l[k + 2], "     " + d.rest[0] + std::string(80 - d.rest[0].size(), ' '));
}

TEST(PlateDeckReader, PileSpringOutsideThePlateIsNamedAndLeftOut) {
  // Two pile springs, the second beyond the plate's edge: the listing names
  // it with its x, y; the first is located; the deck is taken.
  PlateRunDir run("plpileout");
  NPILES = 2;
  DeckText d = squareDeck();
  d.n[KCTSTI] = 0;  // located, not evaluated: no pile tables are needed
  add(d, NCTSTI, " 0.0 25.0 25.0  1 0 0 1 1 1");
  add(d, NCTSTI, " 0.0 130.0 25.0  1 0 0 1 1 1");
  run.writeDeck(d.text());
  EXPECT_EQ(PLANAL().status, 0);
  const std::string listing = PlateRunDir::read(listingName());
  EXPECT_NE(
      listing.find(" *** WARNING: PILE SPRING    2 AT X =  130.0000  Y =   25.0000 LIES IN NO "
                   "ELEMENT OF THE PLATE"),
      std::string::npos)
      << listing;
  EXPECT_EQ(listing.find("PILE SPRING    1"), std::string::npos);
  EXPECT_NE(listing.find(" CONCENTRATED TOTAL STIFFNESSES\n       X          Y \n    25.0000   "
                         "25.0000\n   130.0000   25.0000\n"),
            std::string::npos);
}

}  // namespace
