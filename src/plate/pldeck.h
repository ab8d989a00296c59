// Plate decks of a flexible pile cap and the run list of a plate run.
//
// Names: the plate files take the names of lines of "Names.dat" with a
// suffix of their own, so that no plate file replaces a file that the run
// reads or holds open: the plate input deck line 5 + ".pdk", the plate
// keyword deck line 9 + ".pkw", the plate listing line 6 + ".plst", the
// step-results file line 7 + ".pstp", the convergence log line 8 + ".plog",
// the debug trace line 6 + ".ptrc". The run list "kslab.dat" in the working
// directory holds the first five names; the element data go to the scratch
// file "fort3" there. Each plate file is a file of its own: none may be
// "Names.dat", a file of the run or another plate file (compared as resolved
// paths, links followed), so that no plate file is written through a link
// onto a file of the run.
//
// The plate input deck is the plate analysis's own numeric deck: positions
// are written as three values (vertical, x, y), of which the reader takes x
// and y; load components are plate components (pldata.h), UX .. ROTZ.
#pragma once

#include <string>

namespace korva {

// Suffixes of the plate files, added to the names of Names.dat lines 5, 9,
// 6, 7 and 8.
constexpr const char* PLSFXDECK = ".pdk";
constexpr const char* PLSFXKEY = ".pkw";
constexpr const char* PLSFXLIST = ".plst";
constexpr const char* PLSFXSTEP = ".pstp";
constexpr const char* PLSFXLOG = ".plog";
constexpr const char* PLSFXTRACE = ".ptrc";
constexpr const char* PLRUNLIST = "kslab.dat";
constexpr const char* PLSCRATCH = "fort3";
constexpr int PLRUNLEN = 75;  // run-list lines are at least this wide (blank filled)

// A file name as a line of "Names.dat" or of the run list holds it: without
// its trailing blanks.
std::string trimmedName(const std::string& line);

// The plate files by lines 1 to 9 of "Names.dat" as it stands now, checked
// to be files of their own. Returns false, WHAT naming the file and saying
// which other file it is, or WHAT "Names.dat" when that file holds fewer than
// nine lines or a blank name among lines 5 to 9.
bool PLFILECHK(std::string& WHAT);

// Reads lines 1 to 9 of "Names.dat" afresh, checks the plate files as
// PLFILECHK does and writes the run list: the keyword deck, the input deck,
// the listing, the step-results file and the convergence log, one name a
// line. DECKNM and KEYNM receive the names of the two decks. Returns false,
// with WHAT naming the file that failed (and why, for a plate file that is
// another file), when the check fails or the run list cannot be written.
bool PLFILES(std::string& DECKNM, std::string& KEYNM, std::string& WHAT);

// The cap as the decks write it: every node coordinate within the twelve
// columns of its field (F12.4), and the nodes at least PLMINSPACE apart
// along x and y, so that the four decimals of the field keep the mesh (they
// move a node by at most 5.0E-5, a twentieth of the closest spacing taken).
// False with WHY in words (the value and the input it comes from) otherwise.
constexpr double PLMINSPACE = 1.0E-3;
bool PLDECKFITS(std::string& WHY);

// The plate's material as the decks write it (PLE to the five decimals of
// their field) against the group's piles, as the run that analyses the deck
// will check it (plateModulusFault): false, DECKNM the plate input deck to
// be written and WHY the words of that check, when the plate equations
// could not carry it.
bool PLDECKMATERIAL(std::string& DECKNM, std::string& WHY);
// The plate model of the cap for the cap load F6 at the origin (X force, Y
// and Z forces, moments about X, Y and Z, units of the input): NPLX x NPLY
// eight-node elements over the cap length YY (x) and the cap width ZZINP
// (y), one material (PLE, PLNU, thickness XX), the load at the origin with
// the moment about X as eight tangential point loads around it, one pile
// spring per pile, and the load stepping from the case's TOLDEF (increment),
// TOLROT (smallest increment), MAXITF and TOLCAP. Writes the run list, then
// both decks, each complete. Returns false, WHAT naming the file, when a file
// cannot be written, or WHAT saying why when the cap does not fit the decks
// (PLDECKFITS).
bool PLDECK(const double F6[6], std::string& WHAT);

// Distance from the cap origin of the eight torque loads: the smallest of
// the thickness XX (when positive) and a quarter of the cap length and width,
// so that the points lie on a plate centred near the origin; and the
// tangential force F = F6(4) / (8 D) of each, whose moments about X sum to
// F6(4).
double torqueArm();
double torqueForce(double F6_4, double D);

}  // namespace korva
