// The plate deck reader: every refused kind of entry, and every deck whose
// counts disagree with its records, gives its diagnosis on the listing, the
// convergence log and the standard error stream (and in words for the
// runtime file), with the rest of the deck after it, and ends the plate run.
#include "plate/plinput.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>
#include <vector>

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
  const char* diagnosis;  // on the listing and the log
  int status = PLST_DECK;
  std::vector<std::array<double, 2>> piles = {};  // heads (Y, Z) of the group's piles
  const char* words = nullptr;                    // in the diagnoses, when not the diagnosis
};

// The stepping record with DT, TINI, TEND (DTMIN 0.1, MAXITER 10).
std::string stepping(const char* dt, const char* tini, const char* tend) {
  return std::string(" ") + dt + " " + tini + " " + tend + " 0.1 10 1.0E-4";
}

// Adds a section entry after the concentrated load (the sections after it
// come in the reader's order, so each case adds one kind only).
void add(DeckText& d, int count, const std::string& entry) {
  ++d.n[count];
  if (count == NCTSTI) d.n[KCTSTI] = 1;  // springs given are switched on, as the decks write them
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
      // Values the input data file refuses too, and plates the analysis
      // cannot carry: magnitudes above 1.0E+20, a plate thinner than 1.0E-3
      // of its size (100 x 100), an element of negative area (its corners
      // clockwise), which every assembly would stop at.
      {"modulus 1E30", [](DeckText& d) { d.mat[0] = " 1 1E30 0.2 10.0"; },
       "LINE 17 OF THE PLATE DECK: NUMBER OF MAGNITUDE AT MOST 1.0E+20 EXPECTED AS VALUE 2 OF THE "
       "MATERIAL ENTRY 1, FOUND \"1E30\""},
      {"a load of -1.0E21", [](DeckText& d) { d.rest[0] = " 0.0 50.0 50.0  0.0 0.0 -1.0E21"; },
       "NUMBER OF MAGNITUDE AT MOST 1.0E+20 EXPECTED AS VALUE 6 OF THE CONCENTRATED LOADS ENTRY "
       "1 OF NCLOD = 1"},
      {"thickness 0.099", [](DeckText& d) { d.mat[0] = " 1 3.0E6 0.2 0.099"; },
       "MATERIAL ENTRY 1: THICKNESS 0.99000E-01 IS BELOW 1.0E-3 OF THE PLATE'S SIZE 100.00: TOO "
       "THIN TO CARRY BENDING"},
      {"corners clockwise",
       [](DeckText& d) {
         d.el[0] =
             "       1       1       1       1       6       8       3       4       7       5"
             "       2";
       },
       "MESH: ELEMENT 1 (LABEL 1) HAS ZERO OR NEGATIVE AREA AT ITS INTEGRATION POINT 1"},
      // A midside node moved along its side to 0.85 of the way to a corner:
      // the area stays positive at the four points of the deck's 2 x 2 rule
      // but not at point 7 of the 3 x 3 rule of the membrane's drilling part
      // (xi = sqrt(0.6), eta = -sqrt(0.6), near that corner).
      {"midside node near a corner",
       [](DeckText& d) {
         d.n[4] = 2;  // NGAUS
         d.nodes[1] = "2 2 0.0 92.5 0.0";
       },
       "MESH: ELEMENT 1 (LABEL 1) HAS ZERO OR NEGATIVE AREA AT ITS INTEGRATION POINT 7"},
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
      // Counts that disagree with the records.
      {"a count below 0", [](DeckText& d) { d.n[NCLOD] = -1; },
       "COUNT RECORD: NCLOD = -1 ENTRIES, BELOW 0"},
      {"a load record beyond its count", [](DeckText& d) { d.n[NCLOD] = 0; },
       "LINE 18 OF THE PLATE DECK: A RECORD LEFT OVER AFTER THE LAST SECTION"},
      {"a load record read as a pile spring",
       [](DeckText& d) {
         d.n[NCLOD] = 0;
         d.n[NCTSTI] = 1;
         d.n[KCTSTI] = 1;
       },
       "CONCENTRATED TOTAL STIFFNESSES ENTRY 1: PILE SPRING 1 AT X = 50.000, Y = 50.000 IS NOT AT "
       "THE HEAD OF PILE 1 (X = 25.000, Y = 75.000)",
       PLST_DECK,
       {{25.0, 75.0}}},
      // A load record added before the springs with its count left as it
      // was: read as the first spring, the springs one entry late and the
      // last one left over. The count is named, not the piles.
      {"a load record beyond its count, before two pile springs",
       [](DeckText& d) {
         d.rest.push_back(" 0.0 60.0 60.0  0.0 0.0 500.0 0.0 0.0 0.0");
         add(d, NCTSTI, " 0.0 25.0 75.0");
         add(d, NCTSTI, " 0.0 75.0 25.0");
       },
       "COUNT RECORD: NCLOD = 1 CONCENTRATED LOADS (THE LAST SECTION BEFORE THE PILE SPRINGS) IS "
       "MOST LIKELY ONE BELOW ITS RECORDS: THE DECK HOLDS ONE RECORD MORE BEFORE ITS PILE SPRINGS "
       "THAN ITS COUNTS TAKE; THE RECORD OF LINE 19 IS READ AS PILE SPRING 1 AND LIES AT NO PILE "
       "HEAD, EACH SPRING AFTER IT LIES AT THE HEAD OF THE PILE BEFORE ITS OWN, AND LINE 21 IS "
       "LEFT OVER",
       PLST_DECK,
       {{25.0, 75.0}, {75.0, 25.0}}},
      {"a load record beyond its count, before one pile spring",
       [](DeckText& d) {
         d.rest.push_back(" 0.0 60.0 60.0  0.0 0.0 500.0 0.0 0.0 0.0");
         add(d, NCTSTI, " 0.0 25.0 75.0");
       },
       "COUNT RECORD: NCLOD = 1 CONCENTRATED LOADS (THE LAST SECTION BEFORE THE PILE SPRINGS) IS "
       "MOST LIKELY ONE BELOW ITS RECORDS: THE DECK HOLDS ONE RECORD MORE BEFORE ITS PILE SPRINGS "
       "THAN ITS COUNTS TAKE; THE RECORD OF LINE 19 IS READ AS PILE SPRING 1 AND LIES AT NO PILE "
       "HEAD, EACH SPRING AFTER IT LIES AT THE HEAD OF THE PILE BEFORE ITS OWN, AND LINE 20 IS "
       "LEFT OVER",
       PLST_DECK,
       {{25.0, 75.0}}},
      // A load count one above its records: the first pile record (nine
      // values, as the decks write it) is read as the last load, each
      // spring one entry early, and the deck ends before the last. The
      // count is named. A spring missing with the load before it at no pile
      // head is the end of the deck in its section.
      {"a load count one above its records, before two pile springs",
       [](DeckText& d) {
         d.n[NCLOD] = 2;
         add(d, NCTSTI, " 0.0 25.0 75.0 0.0 0.0 0.0 1.0 1.0 1.0");
         add(d, NCTSTI, " 0.0 75.0 25.0 0.0 0.0 0.0 1.0 1.0 1.0");
       },
       "DIAGNOSIS BY PLINPUT: COUNT RECORD: NCLOD = 2 CONCENTRATED LOADS (THE LAST SECTION BEFORE "
       "THE PILE SPRINGS) IS MOST LIKELY ONE ABOVE ITS RECORDS: THE DECK HOLDS ONE RECORD LESS "
       "BEFORE ITS PILE SPRINGS THAN ITS COUNTS TAKE; THE RECORD OF LINE 19, AT THE HEAD OF PILE "
       "1, IS READ AS CONCENTRATED LOADS ENTRY 2, EACH SPRING AFTER IT LIES AT THE HEAD OF THE "
       "PILE "
       "AFTER ITS OWN; LINE 21 OF THE PLATE DECK: END OF FILE, EXPECTED THE CONCENTRATED TOTAL "
       "STIFFNESSES ENTRY 2 OF NCTSTI = 2",
       PLST_DECK,
       {{25.0, 75.0}, {75.0, 25.0}},
       "COUNT RECORD: NCLOD = 2 CONCENTRATED LOADS"},
      {"a pile spring missing",
       [](DeckText& d) {
         add(d, NCTSTI, " 0.0 25.0 75.0 0.0 0.0 0.0 1.0 1.0 1.0");
         d.n[NCTSTI] = 2;
       },
       "DIAGNOSIS BY PLINPUT: LINE 20 OF THE PLATE DECK: END OF FILE, EXPECTED THE CONCENTRATED "
       "TOTAL STIFFNESSES ENTRY 2 OF NCTSTI = 2",
       PLST_DECK,
       {{25.0, 75.0}, {75.0, 25.0}},
       "LINE 20 OF THE PLATE DECK: END OF FILE"},
      // An element count one above its records: the first node record is
      // read as the last element.
      {"an element count one above its records",
       [](DeckText& d) { d.n[NELEM] = 2; },
       "DIAGNOSIS BY PLINPUT: COUNT RECORD: NELEM = 2 ELEMENTS IS MOST LIKELY ONE ABOVE ITS "
       "RECORDS: THE NODE RECORD OF LINE 5 IS READ AS ELEMENT ENTRY 2; LINE 5 OF THE PLATE DECK: "
       "INTEGER EXPECTED AS VALUE 3 OF THE ELEMENT ENTRY 2, FOUND \"0.0\"",
       PLST_DECK,
       {},
       "COUNT RECORD: NELEM = 2 ELEMENTS IS MOST LIKELY ONE ABOVE"},
      {"fewer pile springs than piles",
       [](DeckText& d) { add(d, NCTSTI, " 0.0 25.0 75.0"); },
       "COUNT RECORD: NCTSTI = 1 PILE SPRINGS FOR 2 PILES, ONE A PILE",
       PLST_DECK,
       {{25.0, 75.0}, {75.0, 25.0}}},
      {"more pile springs than piles",
       [](DeckText& d) {
         d.n[KCTSTI] = 1;
         add(d, NCTSTI, " 0.0 25.0 25.0");
         add(d, NCTSTI, " 0.0 75.0 75.0");
       },
       "COUNT RECORD: NCTSTI = 2 PILE SPRINGS FOR 1 PILES, ONE A PILE",
       PLST_DECK,
       {{25.0, 25.0}}},
      {"pile springs in another order",
       [](DeckText& d) {
         add(d, NCTSTI, " 0.0 75.0 25.0");
         add(d, NCTSTI, " 0.0 25.0 75.0");
       },
       "PILE SPRING 1 AT X = 75.000, Y = 25.000 IS NOT AT THE HEAD OF PILE 1",
       PLST_DECK,
       {{25.0, 75.0}, {75.0, 25.0}}},
      {"a pile outside the plate",
       [](DeckText& d) { add(d, NCTSTI, " 0.0 130.0 25.0"); },
       "CONCENTRATED TOTAL STIFFNESSES ENTRY 1: THE POINT LIES IN NO ELEMENT OF THE PLATE",
       PLST_DECK,
       {{130.0, 25.0}}},
      // Load stepping that takes no step, or more than 10,000.
      {"TINI above TEND", [](DeckText& d) { d.step = stepping("0.5", "2.0", "1.0"); },
       "LOAD STEPPING RECORD TAKES NO STEP: TINI + DT = 2.5000 IS ABOVE TEND = 1.0000"},
      {"TEND 0", [](DeckText& d) { d.step = stepping("0.5", "0.0", "0.0"); },
       "LOAD STEPPING RECORD TAKES NO STEP: TINI + DT = 0.50000 IS ABOVE TEND = 0.0000"},
      // TINI + DT above TEND by 4E-5, and by 1E-13: shown to the digits
      // that tell them apart.
      {"TINI + DT 4E-5 above TEND", [](DeckText& d) { d.step = stepping("0.50004", "0.5", "1.0"); },
       "LOAD STEPPING RECORD TAKES NO STEP: TINI + DT = 1.00004 IS ABOVE TEND = 1.00000"},
      {"TINI + DT 1E-13 above TEND",
       [](DeckText& d) { d.step = stepping("0.5000000000001", "0.5", "1.0"); },
       "LOAD STEPPING RECORD TAKES NO STEP: TINI + DT = 1.0000000000001 IS ABOVE TEND = "
       "1.0000000000000"},
      {"DT 1E20", [](DeckText& d) { d.step = stepping("1E20", "0.0", "1.0"); },
       "LOAD STEPPING RECORD TAKES NO STEP"},
      {"DT 1E-6", [](DeckText& d) { d.step = stepping("1E-6", "0.0", "1.0"); },
       "LOAD STEPPING RECORD TAKES MORE THAN 10000 STEPS: (TEND - TINI) / DT = 0.10000E+07"},
      // A DT so small that (TEND - TINI) / DT is no number: named by its bound.
      {"DT 1E-310", [](DeckText& d) { d.step = stepping("1E-310", "0.0", "1.0"); },
       "LOAD STEPPING RECORD TAKES MORE THAN 10000 STEPS: DT IS BELOW (TEND - TINI) / 10000 = "
       "0.10000E-03"},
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
      {"six nodes per element (CHECK1)",
       [](DeckText& d) { d.n[NNODE] = 6; },
       "*** DIAGNOSIS BY CHECK1, ERROR  6",
       PLST_CHECK1,
       {},
       "COUNT RECORD: NNODE = 6 NODES PER ELEMENT, NOT 4, 8 OR 9 (CHECK1, ERROR 6)"},
      {"a node given twice", [](DeckText& d) { d.nodes[2] = d.nodes[0]; },
       "NODE ENTRY 3: NODE 1 IS GIVEN TWICE (ALSO BY NODE ENTRY 1)"},
      {"pile-spring switch 2",
       [](DeckText& d) {
         add(d, NCTSTI, " 0.0 25.0 75.0");
         d.n[KCTSTI] = 2;
       },
       "COUNT RECORD: KCTSTI = 2, EXPECTED 1 (PILE SPRINGS EVALUATED) OR 0 (NO PILE SPRING)",
       PLST_DECK,
       {{25.0, 75.0}}},
      {"pile springs switched off",
       [](DeckText& d) {
         add(d, NCTSTI, " 0.0 25.0 75.0");
         d.n[KCTSTI] = 0;
       },
       "COUNT RECORD: KCTSTI = 0 SWITCHES OFF THE 1 PILE SPRINGS OF THE DECK: THE PLATE WOULD REST "
       "ON NO PILE",
       PLST_DECK,
       {{25.0, 75.0}}},
      {"two nodes at one place (CHECK2)",
       [](DeckText& d) { d.nodes[1] = "2 2 0.0 0.0 0.0"; },
       "*** DIAGNOSIS BY CHECK2, ERROR 13       ASSOCIATED NUMBER    1",
       PLST_CHECK2,
       {},
       "MESH: 1 PAIR(S) OF NODES AT ONE POSITION (CHECK2, ERROR 13)"},
  };
  for (const Refusal& c : cases) {
    PlateRunDir run("plrefuse");
    NPILES = static_cast<int>(c.piles.size());
    sizePileTables(NPILES);
    for (int p = 1; p <= NPILES; ++p) {
      CorY(p) = c.piles[p - 1][0];
      CorZ(p) = c.piles[p - 1][1];
    }
    DeckText d = squareDeck();
    c.edit(d);
    run.writeDeck(d.text());
    const PlateOutcome o = PLANAL();
    EXPECT_EQ(o.status, c.status) << c.kind;
    const std::string listing = PlateRunDir::read(listingName());
    const std::string log = PlateRunDir::read(logName());
    EXPECT_NE(listing.find(c.diagnosis), std::string::npos) << c.kind << "\n" << listing;
    // The mesh check reports on the listing only.
    if (c.status != PLST_CHECK2) {
      EXPECT_NE(log.find(c.diagnosis), std::string::npos) << c.kind;
    }
    EXPECT_EQ(listing.find("   STEP ="), std::string::npos) << c.kind;
    EXPECT_EQ(PlateRunDir::read(stepsName()), "END_STEP_DATA\n") << c.kind;
    // The words for the runtime file: the diagnosis itself, or the check's
    // error in words.
    std::string diag;
    for (const std::string& w : o.diag) diag += w + "\n";
    EXPECT_NE(diag.find(c.words ? c.words : c.diagnosis), std::string::npos) << c.kind << diag;
    EXPECT_EQ(o.file, deckName()) << c.kind;
  }
}

TEST(PlateDeckReader, DeckLinesLeftOverAreCopiedFromTheFirstOne) {
  // A pile-spring count one too small: the last pile record is left over,
  // named by its line and shown first in the copy; blank lines after the
  // last section are no records.
  PlateRunDir run("plleft");
  NPILES = 1;
  sizePileTables(NPILES);
  CorY(1) = 25.0;
  CorZ(1) = 75.0;
  DeckText d = squareDeck();
  add(d, NCTSTI, " 0.0 25.0 75.0");
  d.rest.push_back("   ");
  d.rest.push_back(" 0.0 75.0 25.0");
  d.rest.push_back("");
  run.writeDeck(d.text());
  const PlateOutcome o = PLANAL();
  EXPECT_EQ(o.status, PLST_DECK);
  ASSERT_EQ(o.diag.size(), 1u);
  EXPECT_EQ(o.diag[0],
            "LINE 21 OF THE PLATE DECK: A RECORD LEFT OVER AFTER THE LAST SECTION (THE COUNTS OF "
            "THE COUNT RECORD DO NOT TAKE ALL RECORDS OF THE DECK)");
  const auto l = lines(PlateRunDir::read(listingName()));
  std::size_t k = 0;
  while (k < l.size() && l[k] != " NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS") ++k;
  ASSERT_EQ(k + 4, l.size());
  EXPECT_EQ(l[k + 2], "      0.0 75.0 25.0" + std::string(80 - 14, ' '));
  EXPECT_EQ(l[k + 3], "     " + std::string(80, ' '));

  // Blank lines alone after the last section: the deck is taken.
  PlateRunDir again("plblank");
  NPILES = 0;
  DeckText b = squareDeck();
  b.rest.push_back("");
  b.rest.push_back("  \t ");
  again.writeDeck(b.text());
  EXPECT_EQ(PLANAL().status, 0);
}

TEST(PlateDeckReader, PileSpringWithinTheDecksRoundingOfItsPileIsAtIt) {
  // The decks write a pile head in E13.5: a spring that differs from its
  // head by that rounding (here 4.9E-6 of the plate's size of 100) stands at
  // the pile; one 1.1E-4 of it away does not (the limit is 1.0E-4).
  for (const auto& [x, ok] : {std::pair{"25.00049", true}, std::pair{"25.011", false}}) {
    PlateRunDir run("plround");
    NPILES = 1;
    sizePileTables(NPILES);
    CorY(1) = 25.0;
    CorZ(1) = 75.0;
    DeckText d = squareDeck();
    add(d, NCTSTI, std::string(" 0.0 ") + x + " 75.0");
    run.writeDeck(d.text());
    // The deck is read and the run goes on to its pile springs (which have
    // no pile analysis here), or it is refused.
    EXPECT_EQ(PLANAL().status == PLST_DECK, !ok) << x;
    EXPECT_EQ(PlateRunDir::read(listingName()).find("DIAGNOSIS BY PLINPUT") == std::string::npos,
              ok)
        << x;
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

}  // namespace
