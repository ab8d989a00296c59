// Reader of the plate input deck: its first three records (title, counts,
// load stepping) and then its sections, each entry echoed on the plate
// listing and checked as it is read.
//
// Entries are read in free format; every entry begins on a new line and the
// rest of its last line is skipped. Positions of nodes and points are three
// values (vertical, x, y), of which x and y are kept. The deck is refused
// when its counts and its records disagree or an entry cannot be used: a
// count of entries below 0; an entry that names an element, node, material,
// side or degree of freedom outside its range; a material with a Young
// modulus or thickness of 0 or less or a Poisson's ratio outside (-1, 0.5);
// a material thinner than 1.0E-3 of the plate's size (PLSIZE), too thin to
// carry bending; an element of zero or negative area at an integration
// point; a concentrated load, spring or pile spring in no element; a pile-spring
// count other than the pile count, or pile spring r not at the head of pile
// r; a record left over after the last section; a load stepping that does
// not move (DT or DTMIN 0 or less), takes no step (TINI + DT above TEND) or
// more than PLMAXSTEP; an unreadable value, a real value of magnitude above
// INREALMAX (as in the input data file) and a deck that ends too soon.
// The diagnosis goes to the convergence log, the listing and the standard
// error stream (and to plateDiagnoses), the rest of the deck is copied to
// the listing, and the status PLST_DECK ends the plate run.
#pragma once

#include <string>

#include "io/listread.h"
#include "plate/pldata.h"

namespace korva {

// The plate input deck on channel IUPDECK as a free-format source whose
// failures are written as deck diagnoses.
struct DeckSource : ListSource {
  DeckSource();
};

// Reads the title, writing it as the first record of the listing (72
// characters), and the count and stepping records into PLCTL (values 1-16
// and DT, TINI, TEND, DTMIN, MAXITER, TOLER), then sets the fixed values.
// Returns 0, or PLST_DECK after the diagnosis.
int readDeckHead(DeckSource& in);

// Writes the control values on the listing and checks them before the work
// arrays are sized from them: CHECK1, then the counts of entries, the load
// stepping and the pile-spring count. Returns 0, or the status of the check
// that refused them (the rest of the deck copied to the listing).
int checkControls();

// Work arrays of the counts of PLCTL would need more memory than a plate
// run may take.
bool countsTooLarge(const PlateControl& c);

// A plate of Young modulus E that the plate equations cannot carry on the
// group's piles (far stiffer or far softer than the piles' sections): the
// reason in words, or empty when they can.
std::string plateModulusFault(double E);
// The plate's size: the larger of the extents of its nodes (COORD) along x
// and along y.
double PLSIZE(const Tab2<double>& COORD);

// Reads the sections into A (after checkControls), locates the points of
// the concentrated loads, springs and pile springs, checks that nothing is
// left over, sets the Gauss rule, checks the mesh (CHECK2) and then the
// area of every element at its integration points. Returns 0, or the status
// of the check or of the refusal that ended it.
int PLINPUT(DeckSource& in, PlateArrays& A);

}  // namespace korva
