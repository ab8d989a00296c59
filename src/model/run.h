// Run-wide state of run control: the version text and file names read from
// "Names.dat" (their channels are in io/channels.h), the run timers and thread counters,
// and the two run-wide switches set before "Names.dat" is read.
#pragma once

#include "model/table.h"

namespace korva {

// ---- Run-control file "Names.dat" -------------------------------------------
extern Text<12> VERTXT;   // line 1: version text shown in the report banners
extern Text<256> FNINP;   // line 5: input data file
extern Text<256> FNECHO;  // line 6: output echo file
extern Text<256> FNOUT;   // line 7: output results file
extern Text<256> FNSUM;   // line 8: output summary file
extern Text<256> FNPLOT;  // line 9: plot output file
extern Text<256> FNRUN;   // line 10: runtime file
extern Text<256> FNSTAT;  // line 11: computation status file
extern Text<256> FNPTAB;  // line 12: results data file
extern Text<256> FNPROG;  // line 13: progress file
extern Text<256> FNTZQ;   // line 14: load-transfer curve file
extern Text<256> FNSTF1;  // line 15: imposed-displacement work file
extern Text<256> FNSTF2;  // line 16: imposed-load work file
extern Text<256> FNENVS;  // line 17: envelope scratch file
extern Text<256> FNSTOP;  // line 18: stop-request file
extern Text<256> FNEQST;  // line 19: stiffness output file
extern Text<256> FNSLOG;  // line 20: stiffness iteration listing
extern Text<256> FNWARN;  // line 21: warnings scratch file
extern Text<256> FNTRC;   // line 22: iteration trace file
extern Text<256> FNTZPL;  // line 23: axial distribution file
extern Text<256> FNPDAT;  // line 24: plot data file
extern Text<256> FNPDMP;  // line 25: pile stiffness data file
extern Text<256> FNSUMS;  // line 26: summary scratch file

// ---- Run timers: wall-clock seconds. ----------------------------------------
extern double TSTEP;   // start stamp of the run, later the duration of the last step
extern double TTOTAL;  // start stamp while the run goes on, then its elapsed time
extern double TLAST;   // elapsed run time at the end of the previous analysis step
extern double TPAR;    // time in parallel pile loops during the current step
extern double TSER;    // serial time of the step (derived by EXETIME)
extern double TPRINT;  // time spent writing results during the current step

// ---- Thread counters. -----------------------------------------------------------
extern int NMAXTH;  // maximum threads the OpenMP run time offers, read at the start
extern Tab1<int>
    NTHUSE;  // (2): largest thread count chosen so far; slot 1 per step, slot 2 per run

// ---- Run-wide switches set by RUNFILES and written nowhere else. -------------
extern int KRUNSW;  // 1: foundation routines form their products with MMUL6
extern int METHOD;  // solution method of the pile-cap plate model (2)

}  // namespace korva
