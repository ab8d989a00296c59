/*
 * Turns a status code into the lines of its status message, and keeps one detail note that names a
 * failure more exactly. statusLines looks the code up in a fixed table of codes and their lines,
 * and gives a generic error line with the number for any code the table lacks. noteStatusDetail
 * records a code, a pile number and a text. nameStatusPile adds the pile later when the note was
 * made without one. statusDetail gives the note back only when asked for the same code it was
 * recorded with. One mutex guards every access to the note, and resetStatusNote, handed to a
 * ResetHook, empties it.
 */
#include "io/status.h"

#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>

#include "model/reset.h"
#include "model/working.h"

namespace korva {

namespace {

// First line of the two-line message built for a code with no entry in kStatus.
constexpr std::string_view kError = "    * ERROR IN ANALYSIS *";

// One entry of the table: a status code and the lines printed for it, first to last.
struct StatusText {
  int code;
  // The views refer to string literals, so they stay valid for the whole program and can be copied
  // out at any time.
  std::initializer_list<std::string_view> lines;
};

// Keep each stage's codes together, in ascending order.
const StatusText kStatus[] = {
    {ST_OK, {"    ANALYSIS COMPLETED"}},
    {ST_STOP, {"     *** ANALYSIS STOPPED BY USER ***"}},
    // analysis codes (1-36); 1, 2 and 12 print as unlisted codes
    {ST_NODEDEEP,
     {"    * ERROR IN ANALYSIS *", "    PILE LENGTH EXTENDS BELOW THE BOTTOM",
      "    OF THE DEEPEST LAYER, NODE"}},
    {ST_NODE2DDEEP,
     {"    * ERROR IN ANALYSIS *", "    PILE LENGTH EXTENDS BELOW THE BOTTOM",
      "    OF THE DEEPEST LAYER, NODE2D"}},
    {ST_DETZERO, {"    * ERROR IN ANALYSIS *", "    DETERMINANT OF STIFFNESS MATRIX IS ZERO"}},
    {ST_ROCKCOH, {"    * ERROR IN ANALYSIS *", "    WEAK ROCK, THE COHESIVE STRENGTH IS ZERO"}},
    {ST_DEPGAMMA,
     {"    * ERROR IN ANALYSIS *", "    CURRENT DEPTH IS BEYOND THE EXTENT",
      "    OF INPUT CURVE FOR UNIT WEIGHT"}},
    {ST_DEPCOH,
     {"    * ERROR IN ANALYSIS *", "    CURRENT DEPTH IS BEYOND THE EXTENT",
      "    OF INPUT CURVE FOR COHESION"}},
    {ST_DEPPHI,
     {"    * ERROR IN ANALYSIS *", "    CURRENT DEPTH IS BEYOND THE EXTENT",
      "    OF INPUT CURVE FOR FRICTION ANGLE"}},
    {ST_DEPSIDE,
     {"    * ERROR IN ANALYSIS *", "    CURRENT DEPTH IS BEYOND THE EXTENT",
      "    OF INPUT CURVE FOR SIDE FRICTION"}},
    {ST_DEPTIP,
     {"    * ERROR IN ANALYSIS *", "    CURRENT DEPTH IS BEYOND THE EXTENT",
      "    OF INPUT CURVE FOR SIDE RESISTANCE"}},
    {ST_DEPBPHI,
     {"    * ERROR IN ANALYSIS *", "    CURRENT DEPTH IS BEYOND THE EXTENT",
      "    OF INPUT CURVE FOR FRICTION ANGLE"}},
    {ST_SILTPHI, {"    * ERROR IN ANALYSIS *", "    SILT, THE FRICTION ANGLE IS ZERO"}},
    {ST_SILTSLOPE,
     {"    * ERROR IN ANALYSIS *", "    SILT, SLOPE ANGLE GREATER THAN FRICTION ANGLE"}},
    {ST_SANDPHI, {"    * ERROR IN ANALYSIS *", "    SAND, THE FRICTION ANGLE IS ZERO"}},
    {ST_SANDSLOPE,
     {"    * ERROR IN ANALYSIS *", "    SAND, SLOPE ANGLE GREATER THAN FRICTION ANGLE"}},
    {ST_LSE50, {"    * ERROR IN ANALYSIS *", "     LS CURVE, E50 VALUE IS ZERO"}},
    {ST_LSCOH, {"    * ERROR IN ANALYSIS *", "      LS CURVE, COHESION VALUE IS ZERO"}},
    {ST_TQE50, {"    * ERROR IN ANALYSIS *", "     TORQUE CURVE, E50 VALUE IS ZERO"}},
    {ST_TQCOH, {"    * ERROR IN ANALYSIS *", "     TORQUE CURVE, COHESION VALUE IS ZERO"}},
    {ST_AXCONV,
     {"    * ERROR IN ANALYSIS *", "     CONVERGENCE ERROR, ",
      "     WHILE COMPUTING AXIAL FORCES ALONG PILE"}},
    // run-control file and report files (101-109)
    {ST_NONAMES,
     {"    * ERROR IN ANALYSIS *", "    RUN-CONTROL FILE Names.dat NOT FOUND OR NOT READABLE"}},
    {ST_SHORTNAMES,
     {"    * ERROR IN ANALYSIS *", "    RUN-CONTROL FILE Names.dat HAS FEWER THAN 26 LINES"}},
    {ST_OPENFAIL, {"    * ERROR IN ANALYSIS *", "    A REPORT OR WORK FILE CANNOT BE OPENED"}},
    {ST_ENGINE,
     {"    * ERROR IN ANALYSIS *",
      "    THE ENGINE COULD NOT GO ON: OUT OF MEMORY OR AN INTERNAL ERROR"}},
    {ST_WRITEFAIL, {"    * ERROR IN ANALYSIS *", "    A REPORT OR WORK FILE CANNOT BE WRITTEN"}},
    {ST_BUSY,
     {"    * ERROR IN ANALYSIS *", "    ANOTHER RUN OF THE ENGINE GOES ON IN THIS PROCESS"}},
    {ST_DIRBUSY,
     {"    * ERROR IN ANALYSIS *",
      "    ANOTHER RUN OF THE ENGINE GOES ON IN THIS WORKING DIRECTORY"}},
    {ST_DIRLOCK,
     {"    * ERROR IN ANALYSIS *",
      "    A FOLDER OF THE RUN CANNOT BE LOCKED AGAINST OTHER RUNS (NO READ PERMISSION)"}},
    {ST_REPLACED,
     {"    * ERROR IN ANALYSIS *",
      "    A REPORT FILE WAS REPLACED OR REMOVED WHILE THE RUN WENT ON"}},
    // input data file (110-149); the line before the status names the section,
    // the line and what was expected
    {ST_INEOF,
     {"    * ERROR IN ANALYSIS *", "    INPUT DATA FILE ENDS BEFORE ITS DATA ARE COMPLETE"}},
    {ST_INVALUE,
     {"    * ERROR IN ANALYSIS *", "    INPUT DATA FILE HOLDS A VALUE THAT ITS FIELD CANNOT TAKE"}},
    {ST_INCOUNT,
     {"    * ERROR IN ANALYSIS *", "    INPUT DATA FILE HOLDS A COUNT OUTSIDE ITS ALLOWED RANGE"}},
    {ST_INANTYP, {"    * ERROR IN ANALYSIS *", "    INPUT DATA FILE: ANALYSIS TYPE IS NOT 2 OR 3"}},
    {ST_INUNITS,
     {"    * ERROR IN ANALYSIS *",
      "    INPUT DATA FILE: UNITS FIELD OF THE CONTROL LINE IS EMPTY"}},
    {ST_INORDER,
     {"    * ERROR IN ANALYSIS *",
      "    INPUT DATA FILE HOLDS A TABLE WHOSE POINTS ARE NOT IN DEPTH OR CURVE ORDER"}},
    // input echo, load vectors, distributed loads (150-169); the line before
    // the status names the item
    {ST_ECMEMB,
     {"    * ERROR IN ANALYSIS *", "    A LOAD COMBINATION REFERS TO AN UNDEFINED LOAD CASE"}},
    {ST_ECPROP,
     {"    * ERROR IN ANALYSIS *", "    A PILE GROUP REFERS TO AN UNDEFINED PILE PROPERTY"}},
    {ST_ECXSEC,
     {"    * ERROR IN ANALYSIS *", "    A PILE SECTION REFERS TO AN UNDEFINED CROSS SECTION"}},
    {ST_ECPYSET,
     {"    * ERROR IN ANALYSIS *", "    A PILE GROUP REFERS TO AN UNDEFINED P-Y CURVE SET"}},
    {ST_ECLSCRV,
     {"    * ERROR IN ANALYSIS *",
      "    A PILE GROUP REFERS TO AN UNDEFINED LOAD-SETTLEMENT CURVE"}},
    {ST_ECTRCRV,
     {"    * ERROR IN ANALYSIS *",
      "    A PILE GROUP REFERS TO AN UNDEFINED TORQUE-ROTATION CURVE"}},
    {ST_ECRFLSET,
     {"    * ERROR IN ANALYSIS *",
      "    A PILE GROUP REFERS TO AN UNDEFINED SET OF REDUCTION FACTORS"}},
    {ST_ECDLSET,
     {"    * ERROR IN ANALYSIS *", "    A DISTRIBUTED LOAD REFERS TO AN UNDEFINED LOAD SET"}},
    {ST_ECPRANGE,
     {"    * ERROR IN ANALYSIS *",
      "    A DISTRIBUTED LOAD REFERS TO PILES OUTSIDE THE PILE GROUPS"}},
    {ST_ECNPILE, {"    * ERROR IN ANALYSIS *", "    MORE THAN 2000 PILE GROUP ROWS"}},
    {ST_ECPLENG,
     {"    * ERROR IN ANALYSIS *", "    A PILE PROPERTY HAS A LENGTH THAT IS NOT POSITIVE"}},
    {ST_ECDIAM,
     {"    * ERROR IN ANALYSIS *",
      "    A PILE USES A CROSS SECTION WHOSE DIAMETER IS NOT POSITIVE"}},
    {ST_ECNOSECT,
     {"    * ERROR IN ANALYSIS *", "    A PILE USES A PILE PROPERTY WITHOUT SECTIONS"}},
    {ST_ECMPSET,
     {"    * ERROR IN ANALYSIS *",
      "    A PILE SECTION REFERS TO AN UNDEFINED MOMENT-CURVATURE SET"}},
    {ST_ECAXIS,
     {"    * ERROR IN ANALYSIS *", "    A DISTRIBUTED LOAD HAS AN AXIS CODE OTHER THAN 0 OR 1"}},
    {ST_ECSPEC,
     {"    * ERROR IN ANALYSIS *",
      "    A LOAD CASE HAS A CODE FOR SPECIFIED CAP VALUES OTHER THAN 0 OR 1"}},
    {ST_ECCURVPTS,
     {"    * ERROR IN ANALYSIS *",
      "    AN AXIAL, TORQUE OR MOMENT-CURVATURE CURVE HAS FEWER THAN TWO POINTS"}},
    {ST_ECPLMESH,
     {"    * ERROR IN ANALYSIS *",
      "    THE PLATE MESH OF THE CAP NEEDS AT LEAST ONE ELEMENT EACH WAY"}},
    {ST_ECCBRF,
     {"    * ERROR IN ANALYSIS *",
      "    A LOAD COMBINATION HAS A RESISTANCE FACTOR THAT IS NOT POSITIVE"}},
    {ST_ECPYCURVE,
     {"    * ERROR IN ANALYSIS *",
      "    A USER P-Y CURVE HAS FEWER THAN TWO POINTS OR DOES NOT INCREASE"}},
    // soil profile and look-ups (170-179)
    {ST_RFNPILE,
     {"    * ERROR IN ANALYSIS *", "    MORE THAN 2000 PILES FOR THE GROUP REDUCTION FACTORS"}},
    {ST_YFAC, {"    * ERROR IN ANALYSIS *", "    A Y-MULTIPLIER IS NOT POSITIVE"}},
    {ST_NONFINITE,
     {"    * ERROR IN ANALYSIS *",
      "    A TABLE DERIVED FROM THE INPUT HOLDS A NUMBER THAT IS NOT FINITE"}},
    // p-y models (180-189)
    {ST_PYE50, {"    * ERROR IN ANALYSIS *", "    STIFF CLAY, THE STRAIN AT 50% STRESS IS ZERO"}},
    {ST_LIQSNDDIA,
     {"    * ERROR IN ANALYSIS *", "    THE PILE DIAMETER IS ZERO IN A LAYER OF LIQUEFIED SAND"}},
    // load-settlement and torque-rotation curves (190-199)
    {ST_TZGAMMA,
     {"    * ERROR IN ANALYSIS *",
      "    UNIT WEIGHT IS ZERO WHERE THE SIDE FRICTION OF A PILE IS ESTIMATED"}},
    {ST_ZEROAE,
     {"    * ERROR IN ANALYSIS *", "    AXIAL STIFFNESS AE OF A PILE IS ZERO, LS CURVE"}},
    {ST_ZEROGJ,
     {"    * ERROR IN ANALYSIS *", "    TORSIONAL RIGIDITY GJ OF A PILE IS ZERO, TR CURVE"}},
    {ST_ZERODIA, {"    * ERROR IN ANALYSIS *", "    DIAMETER OF A PILE IS ZERO, LS OR TR CURVE"}},
    // printed p-y curves and plot data file (200-209); the line before the
    // status names the request or the option
    {ST_PRGROUP,
     {"    * ERROR IN ANALYSIS *",
      "    A P-Y PRINT REQUEST NAMES A PILE GROUP THAT DOES NOT EXIST"}},
    {ST_PRNDEF,
     {"    * ERROR IN ANALYSIS *", "    A P-Y PRINT REQUEST HAS MORE THAN 25 DEFLECTIONS"}},
    {ST_PLNDEF,
     {"    * ERROR IN ANALYSIS *",
      "    MORE THAN 25 DEFLECTIONS FOR THE P-Y CURVES OF THE PLOT FILE"}},
    {ST_PLNSEG,
     {"    * ERROR IN ANALYSIS *", "    THE PLOT DATA FILE NEEDS AT LEAST ONE SEGMENT PER PILE"}},
    {ST_PLNSEGMAX,
     {"    * ERROR IN ANALYSIS *", "    THE PLOT DATA FILE HOLDS AT MOST 10000 SEGMENTS PER PILE"}},
    // analysis driver and plane cap solution (210-219)
    {ST_FACINC,
     {"    * ERROR IN ANALYSIS *", "    LOAD INCREMENT FACTOR OF THE CASE IS BELOW 1.0E-4"}},
    {ST_FACMIN,
     {"    * ERROR IN ANALYSIS *",
      "    MINIMUM LOAD INCREMENT FACTOR OF THE CASE IS ZERO OR NEGATIVE"}},
    {ST_STFRECORD,
     {"    * ERROR IN ANALYSIS *",
      "    STIFFNESS ESTIMATION BY LEVELS WITHOUT ITS TWELVE CONTROL VALUES"}},
    {ST_STFDOF,
     {"    * ERROR IN ANALYSIS *",
      "    TARGET DEFLECTION ON A CAP DEGREE OF FREEDOM THE ANALYSIS DOES NOT HAVE"}},
    {ST_STFTRIALS,
     {"    * ERROR IN ANALYSIS *",
      "    NUMBER OF TRIALS FOR THE TARGET DEFLECTION IS NOT 1 TO 19"}},
    {ST_STFTARGET,
     {"    * ERROR IN ANALYSIS *", "    TARGET DEFLECTION OF THE STIFFNESS ESTIMATION IS ZERO"}},
    {ST_TOLCAP,
     {"    * ERROR IN ANALYSIS *",
      "    TOLERANCE ON THE CAP MOVEMENT OF THE CASE IS ZERO OR NEGATIVE"}},
    {ST_TOLPIL,
     {"    * ERROR IN ANALYSIS *",
      "    TOLERANCE ON THE PILE DEFLECTIONS OF THE CASE IS ZERO OR NEGATIVE"}},
    {ST_TOLALT,
     {"    * ERROR IN ANALYSIS *",
      "    ALTERNATIVE CAP TOLERANCE OF THE CASE IS ZERO OR NEGATIVE"}},
    {ST_PLSTEP,
     {"    * ERROR IN ANALYSIS *",
      "    PLATE LOAD INCREMENT OR SMALLEST INCREMENT OF THE CASE IS ZERO OR NEGATIVE"}},
    // plane pile response (220-223)
    {ST_NOSOILLAY,
     {"    * ERROR IN ANALYSIS *", "    NO SOIL LAYER IS DEFINED FOR THE PILE NODES"}},
    {ST_PILENODES,
     {"    * ERROR IN ANALYSIS *", "    PILE PROPERTY WITHOUT A VALID NUMBER OF INCREMENTS"}},
    {ST_PILEEI, {"    * ERROR IN ANALYSIS *", "    PILE BENDING STIFFNESS IS ZERO OR NEGATIVE"}},
    {ST_PILEAREA, {"    * ERROR IN ANALYSIS *", "    PILE SECTION AREA IS ZERO OR NEGATIVE"}},
    // flexible cap (224-229); the line before the status says what is wrong
    {ST_PLDECK,
     {"    * ERROR IN ANALYSIS *", "    THE PLATE INPUT DECK OF THE FLEXIBLE CAP IS REFUSED"}},
    {ST_PLFILE, {"    * ERROR IN ANALYSIS *", "    A FILE OF THE FLEXIBLE CAP CANNOT BE USED"}},
    {ST_PLCAP, {"    * ERROR IN ANALYSIS *", "    THE PLATE DECKS CANNOT CARRY THE CAP AS GIVEN"}},
    {ST_PLSTEPMAX,
     {"    * ERROR IN ANALYSIS *",
      "    PLATE LOAD INCREMENT OF THE CASE IS ABOVE 1.0: THE PLATE DECK TAKES NO STEP"}},
    {ST_PLSTEPS,
     {"    * ERROR IN ANALYSIS *",
      "    PLATE LOAD INCREMENT OF THE CASE TAKES MORE THAN 10000 PLATE LOAD STEPS"}},
    // result tables and envelopes (230-239)
};

// The detail note. code 0 means no note is held. pile 0 means no pile is named, 1 to NPILES is a
// pile, and NPILES + 1 is the embedded cap, as statusDetail reads it. text is what follows the
// pile's name.
struct StatusNote {
  std::mutex lock;
  int code = 0;
  int pile = 0;
  std::string text;
};
// The single note of the process; every function below locks NOTE.lock before touching the other
// fields.
StatusNote NOTE;

// Empties the note under the same lock as the readers and writers, so a reset cannot interleave
// with a note being written.
void resetStatusNote() {
  const std::lock_guard<std::mutex> g(NOTE.lock);
  NOTE.code = 0;
  NOTE.pile = 0;
  NOTE.text.clear();
}

// Registers resetStatusNote with the reset hooks of model/reset.h, so the note is cleared wherever
// those hooks are run.
const ResetHook hook(&resetStatusNote);

}  // namespace

// A first note (code 0 held) is always taken. Once a note is held, a new one replaces it only when
// its pile is not below the held pile; an equal pile also replaces it. Example: a note for pile 7,
// then one for pile 3, keeps pile 7; a later one for pile 9 replaces it. A note without a pile (0)
// never replaces one that names a pile. The text is moved in, so the caller's string is consumed.
void noteStatusDetail(int code, int pile, std::string text) {
  const std::lock_guard<std::mutex> g(NOTE.lock);
  // The pile comparison ignores the codes: a lower pile is dropped even when its code differs from
  // the held one.
  if (NOTE.code != 0 && pile < NOTE.pile) return;
  NOTE.code = code;
  NOTE.pile = pile;
  NOTE.text = std::move(text);
}

// Names the pile of a note that was made without one. It does nothing when no note is held, and
// never changes a pile already named. A note named here can still be replaced by a later
// noteStatusDetail for the same or a higher pile.
void nameStatusPile(int pile) {
  const std::lock_guard<std::mutex> g(NOTE.lock);
  if (NOTE.code != 0 && NOTE.pile == 0) NOTE.pile = pile;
}

// Gives the note's line for status code, or empty when code is 0 or the held note belongs to
// another code, so a note never attaches to a different status. The line is four blanks, the name
// of what failed, then the text.
std::string statusDetail(int code) {
  const std::lock_guard<std::mutex> g(NOTE.lock);
  if (code == 0 || NOTE.code != code) return {};
  std::string who;
  // The range is checked against NPILES at the time of the call, not when the note was made. A
  // pile outside 1 to NPILES + 1, or 0, gives no name at all, only the indent and the text.
  if (NOTE.pile >= 1 && NOTE.pile <= NPILES) {
    // Example: pile 4 whose IPROP is 2 gives "    PILE 4 (PILE PROPERTY 2) " followed by the text.
    who = "PILE " + std::to_string(NOTE.pile) + " (PILE PROPERTY " +
          std::to_string(IPROP(NOTE.pile)) + ") ";
  } else if (NOTE.pile == NPILES + 1) {
    // NPILES + 1 stands for the cap, so the same note field can name either a pile or the cap.
    who = "THE EMBEDDED CAP ";
  }
  return "    " + who + NOTE.text;
}

// Linear search over kStatus; the first entry with the code wins, and its lines are copied into
// new strings, so the caller owns the result. A code with no entry, such as 12, gives two lines:
// kError and "    12, UNKNOWN CODE". ST_OK and ST_STOP are ordinary entries and return their
// single line like any other code.
std::vector<std::string> statusLines(int code) {
  for (const StatusText& s : kStatus)
    if (s.code == code) return std::vector<std::string>(s.lines.begin(), s.lines.end());
  // Any other code: the error line and the code itself.
  return {std::string(kError), "    " + std::to_string(code) + ", UNKNOWN CODE"};
}

}  // namespace korva
