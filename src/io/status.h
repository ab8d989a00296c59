// Status codes of a run and the lines ENDRUN writes for them, and the failure
// codes of the pile analysis. 0 goes on; 1 to 36 are the analysis codes; codes
// from 101 up are the engine's own refusals of bad input and failed files,
// grouped by the stage that sets them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korva {

// The run goes on / ended without failure, and the stop request of the front end.
constexpr int ST_OK = 0;    // "ANALYSIS COMPLETED"
constexpr int ST_STOP = 4;  // "*** ANALYSIS STOPPED BY USER ***"

// Analysis codes (1-36). Codes 1, 2 and 12 are listed with the unknown-code
// message and set by no stage; they print as every unlisted code does.
constexpr int ST_NODEDEEP = 3;     // three-dimensional pile node below the deepest layer (NODE)
constexpr int ST_NODE2DDEEP = 13;  // plane pile node below the deepest layer (NODE2D)
constexpr int ST_DETZERO = 14;     // determinant of a stiffness matrix is zero
constexpr int ST_ROCKCOH = 21;     // weak rock whose cohesive strength is zero
// Soil look-ups at a depth beyond the extent of their input curve.
constexpr int ST_DEPGAMMA = 22;  // unit weight (SOILGAVG)
constexpr int ST_DEPCOH = 23;    // cohesion (SOILC)
constexpr int ST_DEPPHI = 24;    // friction angle (SOILPHI)
constexpr int ST_DEPSIDE = 25;   // ultimate unit side friction (SOILFS)
constexpr int ST_DEPTIP =
    26;  // ultimate unit tip resistance (SOILQT; its message says side resistance)
constexpr int ST_DEPBPHI = 27;    // friction angle of the load-transfer curves (SOILBPHI)
constexpr int ST_SILTPHI = 28;    // silt whose friction angle is zero
constexpr int ST_SILTSLOPE = 29;  // silt with a slope angle greater than its friction angle
constexpr int ST_SANDPHI = 30;    // sand (API criteria) whose friction angle is zero
constexpr int ST_SANDSLOPE = 31;  // sand with a slope angle greater than its friction angle
constexpr int ST_LSE50 = 32;      // load-settlement curve: E50 at the tip is zero
constexpr int ST_LSCOH = 33;      // load-settlement curve: cohesion at the tip is zero
constexpr int ST_TQE50 = 34;      // torque-rotation curve: E50 is zero
constexpr int ST_TQCOH = 35;      // torque-rotation curve: cohesion is zero
constexpr int ST_AXCONV = 36;     // axial forces along a pile did not converge

// Run-control file and report files.
constexpr int ST_NONAMES = 101;     // "Names.dat" missing
constexpr int ST_SHORTNAMES = 102;  // "Names.dat" with fewer than 26 lines
constexpr int ST_OPENFAIL = 103;    // a report or work file cannot be opened
// The run itself: the engine could not go on (no memory left, or a failure
// of its own); the line before the status says which.
constexpr int ST_ENGINE = 104;
constexpr int ST_WRITEFAIL = 105;  // records of a report or work file did not reach it
// A call of the entry point while another one of the process runs: answered
// at once (message on standard error), no file touched.
constexpr int ST_BUSY = 106;
// A call of the entry point while a run of another process goes on in the
// same working directory (which that run holds locked): answered at once
// (message on standard error), no file touched.
constexpr int ST_DIRBUSY = 107;
// The working directory, or a folder that holds a report of the run, cannot
// be locked against runs of other processes (it cannot be opened for
// reading): refused at once, the folder named, so that two runs never write
// over each other's reports unguarded.
constexpr int ST_DIRLOCK = 108;
// A report the run wrote whose name no longer leads to the file it wrote (the
// file or its folder removed or renamed, another file put in its place,
// while the run went on): found at the end of the run, the file named after
// the message, so that a status 0 never points at a report that is not the
// run's.
constexpr int ST_REPLACED = 109;

// Input data file.
constexpr int ST_INEOF = 110;    // the file ends before a line the data need
constexpr int ST_INVALUE = 111;  // a value that its field cannot take
constexpr int ST_INCOUNT = 112;  // a count outside the range of its table
constexpr int ST_INANTYP = 113;  // analysis type other than 2 or 3
constexpr int ST_INUNITS = 114;  // units field of the control line left empty
// A table read between neighbouring points whose points do not follow one
// another: a depth (load sets, TABLE J1, J2) or a curve's movement (TABLE H,
// and TABLE I of a three-dimensional analysis) less than the point's before.
constexpr int ST_INORDER = 115;

// Input echo: references between the input tables, refused before anything
// reads through them (the runtime file names the item in the line before).
constexpr int ST_ECMEMB = 150;     // combination member outside the load cases
constexpr int ST_ECPROP = 151;     // pile row refers to an undefined pile property
constexpr int ST_ECXSEC = 152;     // pile section refers to an undefined cross section
constexpr int ST_ECPYSET = 153;    // pile row refers to an undefined p-y curve set
constexpr int ST_ECLSCRV = 154;    // pile row refers to an undefined load-settlement curve
constexpr int ST_ECTRCRV = 155;    // pile row refers to an undefined torque-rotation curve
constexpr int ST_ECRFLSET = 156;   // pile row refers to an undefined reduction-factor set
constexpr int ST_ECDLSET = 157;    // distributed load refers to an undefined load set
constexpr int ST_ECPRANGE = 158;   // distributed load on piles beyond the group, or negative step
constexpr int ST_ECNPILE = 159;    // more than 2000 pile rows
constexpr int ST_ECPLENG = 160;    // pile property with a length that is not positive
constexpr int ST_ECDIAM = 161;     // pile on a cross section whose diameter is not positive
constexpr int ST_ECNOSECT = 162;   // pile on a pile property without sections
constexpr int ST_ECMPSET = 163;    // pile section refers to an undefined moment-curvature set
constexpr int ST_ECAXIS = 164;     // distributed load with an axis code other than 0 or 1
constexpr int ST_ECSPEC = 165;     // load case with a specified-values code other than 0 or 1
constexpr int ST_ECCURVPTS = 166;  // axial, torque or moment-curvature curve of fewer than 2 points
constexpr int ST_ECPLMESH = 167;   // flexible cap with fewer than one plate element along a side
constexpr int ST_ECCBRF = 168;     // analysed combination with a resistance factor of 0 or less
constexpr int ST_ECPYCURVE = 169;  // user p-y curve of fewer than 2 points or not increasing

// Load-settlement and torque-rotation curves.
constexpr int ST_TZGAMMA = 190;  // side friction estimated by adhesion where the unit weight is 0
constexpr int ST_ZEROAE = 191;   // a pile segment without axial stiffness AE
constexpr int ST_ZEROGJ = 192;   // a pile segment without torsional rigidity GJ
constexpr int ST_ZERODIA = 193;  // a pile property whose head diameter is not positive

// Printed p-y curves and plot data file (200-209): requests and plot options
// refused at the input echo, before anything reads through them.
constexpr int ST_PRGROUP = 200;    // p-y print request names a pile group that does not exist
constexpr int ST_PRNDEF = 201;     // p-y print request with more than 25 deflections
constexpr int ST_PLNDEF = 202;     // more than 25 deflections for the plot data file's p-y springs
constexpr int ST_PLNSEG = 203;     // plot data file asked for with no pile segment (NPLSEG <= 0)
constexpr int ST_PLNSEGMAX = 204;  // more pile segments than the plot data file holds

// Analysis driver and plane cap solution (210-219).
constexpr int ST_FACINC = 210;     // load-increment factor of a case or combination below 1.0E-4
constexpr int ST_FACMIN = 211;     // minimum load-increment factor not positive
constexpr int ST_STFRECORD = 212;  // stiffness levels without their record of twelve values
constexpr int ST_STFDOF = 213;     // target search on a cap component the analysis does not have
constexpr int ST_STFTRIALS = 214;  // target search with trials outside 1 to 19
constexpr int ST_STFTARGET = 215;  // target search whose target deflection is 0 at some level
// Convergence tolerances of a case or combination that no solution closes
// at: 0 or less (checked before the first case, as 210).
constexpr int ST_TOLCAP = 216;  // tolerance on the cap movement (TOLCAP)
constexpr int ST_TOLPIL = 217;  // tolerance on the pile deflections (TOLPIL)
constexpr int ST_TOLALT = 218;  // alternative cap tolerances (TOLDEF, TOLROT) where they are used
// Plate decks written from a case whose load increment (TOLDEF) or smallest
// increment (TOLROT) is 0 or less (checked with the case's load factors
// before the first case, as 210).
constexpr int ST_PLSTEP = 219;

// Plane pile response.
constexpr int ST_NOSOILLAY = 220;  // piles on soil models but no soil layer defined
constexpr int ST_PILENODES = 221;  // pile property without a valid increment count
constexpr int ST_PILEEI = 222;     // zero, negative or invalid bending stiffness at a pile node
constexpr int ST_PILEAREA = 223;   // zero, negative or invalid section area at a stored pass

// Flexible cap (224-229): its files and decks, checked before the first case
// (the line before the status says what is wrong).
constexpr int ST_PLDECK = 224;  // plate input deck refused (missing records, counts, mesh, ...)
constexpr int ST_PLFILE = 225;  // a plate file cannot be used (missing deck, a file of the run)
constexpr int ST_PLCAP = 226;   // plate decks that cannot carry the cap's dimensions
// Plate decks whose load increment is above the final level 1.0 (no step)
// (checked with the case's load factors before the first case, as 219).
constexpr int ST_PLSTEPMAX = 227;
// Plate decks whose load increment takes the plate from 0.0 to 1.0 in more
// steps than the plate analysis takes (checked as 219).
constexpr int ST_PLSTEPS = 228;

// Soil profile and group reduction factors (170-179).
constexpr int ST_RFNPILE = 170;  // more than 2000 individual piles for estimated group factors
constexpr int ST_YFAC = 171;     // y-multiplier of 0 or less (pile group rows or TABLE J1)
// A number that is not finite in a table the echo derived: a side or tip
// curve of a generated load-settlement or torque-rotation curve, or a pile's
// merged multipliers.
constexpr int ST_NONFINITE = 172;

// p-y models of clay and sand (180-184).
constexpr int ST_PYE50 = 180;  // stiff clay whose strain at 50 % stays 0 after the defaults

// p-y models of liquefied sand, silt, weak rock and the subgrade curves (185-189).
constexpr int ST_LIQSNDDIA = 185;  // liquefied sand at a node with a zero or negative diameter

// Failure codes of the pile analysis (KFAIL, 0 none): soft failures the cap
// solution weighs, not ends the run on.
constexpr int KF_NOCLOSE = 1;    // lateral pile iteration not closed, or user p-y curves too short
constexpr int KF_SINGULAR = 2;   // singular cap tangent
constexpr int KF_AXWARN = 3;     // axial pile failure warnings
constexpr int KF_AXCONV = 4;     // axial solution along a pile not converged
constexpr int KF_NONFINITE = 5;  // pile forces or cap increment not finite (NaN or infinity)

// The message lines of a code, each written after the column-1 blank of a
// list-directed record; a code the table does not list gives the error line
// and a line with the code and ", UNKNOWN CODE".
std::vector<std::string> statusLines(int code);

// Where a status arose, for the line after its message at the end of the
// run: the soil look-ups say which depth lay below the profile. The pile is
// the one under analysis (0: none known). The parallel pile loops end on the
// status of the last pile in pile order that set one, so of several notes
// the one of the highest pile is kept, and of one pile the last; the notes
// of a run start empty.
void noteStatusDetail(int code, int pile, std::string text);
// A note without a pile takes this one: serial work on one pile's curves
// (the generated load-settlement and torque-rotation curves of the echo)
// names the pile after the look-up failed.
void nameStatusPile(int pile);
// The line of the note of CODE ("PILE p (PILE PROPERTY q) " before its text
// when a pile is known), "" when the run holds none for that code.
std::string statusDetail(int code);

}  // namespace korva
