#include "control/status.h"

#include <initializer_list>

namespace korva {

namespace {

struct StatusText {
  int code;
  std::initializer_list<std::string_view> lines;
};

// Keep each stage's codes together, in ascending order.
const StatusText kStatus[] = {
    {0, {"    ANALYSIS COMPLETED"}},
    {4, {"     *** ANALYSIS STOPPED BY USER ***"}},
    // run-control file and report files (101-109)
    {ST_NONAMES, {"    * ERROR IN ANALYSIS *", "    RUN-CONTROL FILE Names.dat NOT FOUND"}},
    {ST_SHORTNAMES,
     {"    * ERROR IN ANALYSIS *", "    RUN-CONTROL FILE Names.dat HAS FEWER THAN 26 LINES"}},
    {ST_OPENFAIL, {"    * ERROR IN ANALYSIS *", "    A REPORT OR WORK FILE CANNOT BE OPENED"}},
    // input data file (110-149); the line before the status names the section,
    // the line and what was expected
    {ST_INEOF,
     {"    * ERROR IN ANALYSIS *", "    INPUT DATA FILE ENDS BEFORE ITS DATA ARE COMPLETE"}},
    {ST_INVALUE,
     {"    * ERROR IN ANALYSIS *", "    INPUT DATA FILE HOLDS A VALUE THAT ITS FIELD CANNOT TAKE"}},
    {ST_INCOUNT,
     {"    * ERROR IN ANALYSIS *", "    INPUT DATA FILE HOLDS A COUNT OUTSIDE ITS ALLOWED RANGE"}},
    {ST_INANTYP, {"    * ERROR IN ANALYSIS *", "    INPUT DATA FILE: ANALYSIS TYPE IS NOT 2 OR 3"}},
    // input echo, load vectors, distributed loads (150-169)
    // soil profile and look-ups (170-179)
    // p-y models (180-189)
    {ST_LIQSNDDIA,
     {"    * ERROR IN ANALYSIS *", "    THE PILE DIAMETER IS ZERO IN A LAYER OF LIQUEFIED SAND"}},
    // load-settlement and torque-rotation curves (190-199)
    // printed p-y curves and plot data file (200-209)
    // analysis driver and plane cap solution (210-219)
    // plane pile response (220-229)
    {ST_NOSOILLAY, {"    * ERROR IN ANALYSIS *", "    NO SOIL LAYER IS DEFINED FOR THE PILE NODES"}},
    // result tables and envelopes (230-239)
};

}  // namespace

std::vector<std::string_view> statusLines(int code) {
  for (const StatusText& s : kStatus)
    if (s.code == code) return std::vector<std::string_view>(s.lines);
  return {};
}

}  // namespace korva
