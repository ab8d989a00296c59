// Channels of the files of a run. Every user of a file opens, writes, reads
// and closes it under its channel; the names follow the file's role in
// "Names.dat" (model/run.h holds the file names, FNxxx for channel IUxxx).
#pragma once

namespace korva {

constexpr int IUINP = 15;    // input data file (opened by RUNFILES, read by READIN)
constexpr int IUECHO = 32;   // output echo file
constexpr int IUOUT = 16;    // output results file
constexpr int IUSUM = 18;    // output summary file
constexpr int IUPLOT = 17;   // plot output file
constexpr int IURUN = 10;    // runtime file
constexpr int IUSTAT = 19;   // computation status file
constexpr int IUPTAB = 14;   // results data file
constexpr int IUPROG = 21;   // progress file: opened and closed around each message
constexpr int IUTZQ = 20;    // load-transfer curve file
constexpr int IUSTF1 = 11;   // imposed-displacement work file
constexpr int IUSTF2 = 12;   // imposed-load work file
constexpr int IUENVS = 13;   // envelope scratch file: opened and closed around each use
constexpr int IUSTOP = 22;   // stop-request file: opened and closed around each poll
constexpr int IUEQST = 23;   // stiffness output file
constexpr int IUSLOG = 24;   // stiffness iteration listing
constexpr int IUWARN = 25;   // warnings scratch file
constexpr int IUTRC = 26;    // iteration trace file
constexpr int IUTZPL = 27;   // axial distribution file
constexpr int IUPDAT = 28;   // plot data file (opened by READIN after the control line)
constexpr int IUPDMP = 29;   // pile stiffness data file
constexpr int IUSUMS = 30;   // summary scratch file
constexpr int IUNAMES = 31;  // run-control file "Names.dat", read and closed at once

// Files of the flexible pile cap (the plate model). Its decks and run list
// are written under the cap solution of a case; a plate run opens the rest
// and closes them before it returns, except the debug trace, which stays
// open to the end of the run.
constexpr int IUPKWD = 1;   // plate keyword deck, written and closed at once
constexpr int IUPEQN = 2;   // equation store of the frontal solver (kept in memory, no file)
constexpr int IUPSC3 = 3;   // "fort3": element data, written by the assembly, read by the stresses
constexpr int IUPRUN = 4;   // run list "kslab.dat", written, or read and closed at once
constexpr int IUPDECK = 5;  // plate input deck
constexpr int IUPLST = 6;   // plate listing file
constexpr int IUPSTP = 7;   // plate step-results file
constexpr int IUPLOG = 8;   // plate convergence log
constexpr int IUPDBG = 9;   // plate debug trace

}  // namespace korva
