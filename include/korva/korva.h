/* KORVA: the computing engine of a pile-group foundation analysis.
 *
 * The shared library libkorva exports one function, IKORVA. A front end
 * writes the run-control file "Names.dat" and the input data file into a
 * working directory, makes it the current directory and calls
 * IKORVA(KORVA_REQUEST_RUN); the call runs one complete analysis there and
 * returns its status. Every other request code returns
 * KORVA_STATUS_UNKNOWN_REQUEST at once and touches no file.
 *
 * One process runs one analysis at a time: a call while another call of the
 * process runs returns KORVA_STATUS_RUN_IN_PROGRESS at once and touches no
 * file. One working directory holds one run at a time: a call while a run
 * of another process goes on in the same directory returns
 * KORVA_STATUS_DIRECTORY_IN_USE at once and touches no file. Each call
 * starts from the state of a fresh process. The runtime file
 * named on line 10 of "Names.dat" ends with the message of the status.
 *
 * Usable from C (C89 and later) and C++. */
#ifndef KORVA_KORVA_H
#define KORVA_KORVA_H

#include "korva/version.h"

/* 32-bit Windows front ends call the engine with the standard calling
 * convention; everywhere else it is a plain C function. */
#if defined(_WIN32) && (defined(__i386__) || defined(_M_IX86))
#define KORVA_CALL __stdcall
#else
#define KORVA_CALL
#endif

/* The request code that runs one analysis in the current directory. */
#define KORVA_REQUEST_RUN 3

/* ---- Statuses returned by IKORVA ---------------------------------------
 * 0 the analysis completed, 4 the front end asked it to stop. Codes from
 * KORVA_STATUS_ANALYSIS_FIRST to KORVA_STATUS_ANALYSIS_LAST are errors met
 * by the analysis itself; codes from KORVA_STATUS_REFUSAL_FIRST to
 * KORVA_STATUS_REFUSAL_LAST are the engine's refusals of bad input and of
 * files it cannot open or write. The runtime file (or, before it is open,
 * standard error) gives the message of the code and, for most refusals, a
 * line naming the value or the item at fault. A code the engine does not
 * know prints as "<code>, UNKNOWN CODE". */
#define KORVA_STATUS_OK 0
#define KORVA_STATUS_UNKNOWN_REQUEST 1 /* a request code other than KORVA_REQUEST_RUN */
#define KORVA_STATUS_STOPPED 4         /* the stop-request file held 1 */

#define KORVA_STATUS_ANALYSIS_FIRST 1
#define KORVA_STATUS_ANALYSIS_LAST 36
#define KORVA_STATUS_REFUSAL_FIRST 101
#define KORVA_STATUS_REFUSAL_LAST 239

/* Errors of the analysis (1-36). */
#define KORVA_STATUS_NODE_BELOW_LAYERS 3     /* 3-D pile or embedded cap below the deepest layer */
#define KORVA_STATUS_NODE2D_BELOW_LAYERS 13  /* plane pile below the deepest layer */
#define KORVA_STATUS_SINGULAR_STIFFNESS 14   /* determinant of a stiffness matrix is zero */
#define KORVA_STATUS_ROCK_STRENGTH_ZERO 21   /* weak rock whose strength is zero */
#define KORVA_STATUS_DEPTH_UNIT_WEIGHT 22    /* depth beyond the soil profile: unit weight */
#define KORVA_STATUS_DEPTH_COHESION 23       /* ... cohesion */
#define KORVA_STATUS_DEPTH_FRICTION 24       /* ... friction angle */
#define KORVA_STATUS_DEPTH_SIDE_FRICTION 25  /* ... ultimate unit side friction */
#define KORVA_STATUS_DEPTH_TIP 26            /* ... ultimate unit tip resistance */
#define KORVA_STATUS_DEPTH_AXIAL_FRICTION 27 /* ... friction angle of the axial curves */
#define KORVA_STATUS_SILT_FRICTION_ZERO 28
#define KORVA_STATUS_SILT_SLOPE 29 /* slope angle above the friction angle */
#define KORVA_STATUS_SAND_FRICTION_ZERO 30
#define KORVA_STATUS_SAND_SLOPE 31
#define KORVA_STATUS_LS_E50_ZERO 32      /* load-settlement curve */
#define KORVA_STATUS_LS_COHESION_ZERO 33 /* load-settlement curve */
#define KORVA_STATUS_TR_E50_ZERO 34      /* torque-rotation curve */
#define KORVA_STATUS_TR_COHESION_ZERO 35 /* torque-rotation curve */
#define KORVA_STATUS_AXIAL_NO_CONVERGENCE 36

/* Run-control file and report files (101-109). */
#define KORVA_STATUS_NAMES_MISSING 101 /* "Names.dat" not found or not readable */
#define KORVA_STATUS_NAMES_SHORT 102   /* "Names.dat" with fewer than 26 lines */
#define KORVA_STATUS_FILE_NOT_OPENED 103
#define KORVA_STATUS_ENGINE_FAILURE 104 /* out of memory or an internal error */
#define KORVA_STATUS_FILE_NOT_WRITTEN 105
#define KORVA_STATUS_RUN_IN_PROGRESS 106  /* called while another call of the process runs */
#define KORVA_STATUS_DIRECTORY_IN_USE 107 /* another process runs in the working directory */
#define KORVA_STATUS_DIRECTORY_UNLOCKABLE 108 /* a folder of the run cannot be locked */
#define KORVA_STATUS_REPORT_REPLACED 109 /* a report replaced or removed while the run went on */

/* Input data file as read (110-149). */
#define KORVA_STATUS_INPUT_ENDS 110  /* the file ends before its data are complete */
#define KORVA_STATUS_INPUT_VALUE 111 /* a value its field cannot take */
#define KORVA_STATUS_INPUT_COUNT 112 /* a count outside its allowed range */
#define KORVA_STATUS_INPUT_ANALYSIS_TYPE 113
#define KORVA_STATUS_INPUT_UNITS 114
#define KORVA_STATUS_INPUT_ORDER 115 /* a table's depths or curve movements do not rise */

/* References and values between the tables of the input (150-169). */
#define KORVA_STATUS_UNDEFINED_LOAD_CASE 150
#define KORVA_STATUS_UNDEFINED_PILE_PROPERTY 151
#define KORVA_STATUS_UNDEFINED_CROSS_SECTION 152
#define KORVA_STATUS_UNDEFINED_PY_SET 153
#define KORVA_STATUS_UNDEFINED_LS_CURVE 154
#define KORVA_STATUS_UNDEFINED_TR_CURVE 155
#define KORVA_STATUS_UNDEFINED_FACTOR_SET 156
#define KORVA_STATUS_UNDEFINED_LOAD_SET 157
#define KORVA_STATUS_LOAD_PILES_OUTSIDE 158
#define KORVA_STATUS_TOO_MANY_PILE_ROWS 159
#define KORVA_STATUS_PILE_LENGTH 160
#define KORVA_STATUS_PILE_DIAMETER 161
#define KORVA_STATUS_PROPERTY_WITHOUT_SECTIONS 162
#define KORVA_STATUS_UNDEFINED_MPHI_SET 163
#define KORVA_STATUS_LOAD_AXIS_CODE 164
#define KORVA_STATUS_SPECIFIED_CODE 165
#define KORVA_STATUS_CURVE_POINTS 166
#define KORVA_STATUS_PLATE_MESH 167
#define KORVA_STATUS_RESISTANCE_FACTOR 168
#define KORVA_STATUS_USER_PY_CURVE 169

/* Soil profile, group factors and p-y models (170-189). */
#define KORVA_STATUS_TOO_MANY_FACTOR_PILES 170
#define KORVA_STATUS_Y_MULTIPLIER 171
#define KORVA_STATUS_NOT_FINITE 172
#define KORVA_STATUS_STIFF_CLAY_E50_ZERO 180
#define KORVA_STATUS_LIQUEFIED_SAND_DIAMETER 185

/* Load-settlement and torque-rotation curves (190-199). */
#define KORVA_STATUS_UNIT_WEIGHT_ZERO 190
#define KORVA_STATUS_AXIAL_STIFFNESS_ZERO 191
#define KORVA_STATUS_TORSIONAL_RIGIDITY_ZERO 192
#define KORVA_STATUS_DIAMETER_ZERO 193

/* Printed p-y curves and plot data file (200-209). */
#define KORVA_STATUS_PRINT_GROUP 200
#define KORVA_STATUS_PRINT_DEFLECTIONS 201
#define KORVA_STATUS_PLOT_DEFLECTIONS 202
#define KORVA_STATUS_PLOT_NO_SEGMENT 203
#define KORVA_STATUS_PLOT_TOO_MANY_SEGMENTS 204

/* Load steps and foundation stiffness (210-219). */
#define KORVA_STATUS_LOAD_INCREMENT 210
#define KORVA_STATUS_MIN_LOAD_INCREMENT 211
#define KORVA_STATUS_STIFFNESS_RECORD 212
#define KORVA_STATUS_STIFFNESS_DOF 213
#define KORVA_STATUS_STIFFNESS_TRIALS 214
#define KORVA_STATUS_STIFFNESS_TARGET 215
#define KORVA_STATUS_CAP_TOLERANCE 216
#define KORVA_STATUS_PILE_TOLERANCE 217
#define KORVA_STATUS_ALTERNATIVE_TOLERANCE 218
#define KORVA_STATUS_PLATE_LOAD_STEP 219

/* Plane pile response (220-223). */
#define KORVA_STATUS_NO_SOIL_LAYER 220
#define KORVA_STATUS_PILE_INCREMENTS 221
#define KORVA_STATUS_BENDING_STIFFNESS 222
#define KORVA_STATUS_SECTION_AREA 223

/* Flexible cap (224-229): its plate files and decks, before the first case. */
#define KORVA_STATUS_PLATE_DECK 224          /* the plate input deck is refused */
#define KORVA_STATUS_PLATE_FILE 225          /* a plate file cannot be used */
#define KORVA_STATUS_PLATE_CAP 226           /* the plate decks cannot carry the cap */
#define KORVA_STATUS_PLATE_LOAD_STEP_MAX 227 /* the plate decks cannot carry the plate stepping */
#define KORVA_STATUS_PLATE_LOAD_STEPS 228    /* the plate increment takes more than 10000 steps */

/* ---- Outcome of each load case and combination --------------------------
 * A run that completes (KORVA_STATUS_OK) may still leave cases unsolved.
 * The computation status file (line 11 of "Names.dat") gives, after each
 * "ANALYSIS DUE TO TOTAL LOAD" line, the outcome of that solution as a line
 * whose first five columns hold one of these codes, then its words. A
 * flexible cap that the plate solves writes no coded line. */
#define KORVA_OUTCOME_COMPLETED 1         /* solved under the whole load */
#define KORVA_OUTCOME_PART_OF_LOAD 2      /* solved up to the per cent of the load the line gives */
#define KORVA_OUTCOME_NO_CONVERGENCE 3    /* no load step of the cap converged */
#define KORVA_OUTCOME_PILE_NOT_CLOSED 6   /* a pile's lateral solution did not close */
#define KORVA_OUTCOME_SINGULAR 7          /* the cap's stiffness matrix is singular */
#define KORVA_OUTCOME_NOT_FINITE 8        /* pile forces or cap movement not finite */
#define KORVA_OUTCOME_NOT_PERFORMED 9     /* the case is skipped on request */
#define KORVA_OUTCOME_TRIAL_COMPLETED 10  /* a target-search trial missed its target */

/* Nonzero for an outcome code of a case or combination not solved under its
 * whole load. */
#define KORVA_OUTCOME_UNSOLVED(code)                                                        \
  ((code) == KORVA_OUTCOME_PART_OF_LOAD || (code) == KORVA_OUTCOME_NO_CONVERGENCE ||       \
   (code) == KORVA_OUTCOME_PILE_NOT_CLOSED || (code) == KORVA_OUTCOME_SINGULAR ||           \
   (code) == KORVA_OUTCOME_NOT_FINITE)

#ifdef __cplusplus
extern "C" {
#endif

/* Runs the request code in the current working directory and returns the
 * status (see above). */
int KORVA_CALL IKORVA(int code);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_KORVA_H */
