#include "control/readin_io.h"

#include <cstdio>
#include <string>

#include "io/channels.h"
#include "io/files.h"
#include "io/status.h"

namespace korva {

namespace {

std::string inputReport(const ListSource& src, int lineNo, std::string_view text) {
  const auto& in = static_cast<const InputSource&>(src);
  char head[120];
  std::snprintf(head, sizeof head, " *** INPUT DATA ERROR IN SECTION %d, %s, LINE %d: ", in.section,
                std::string(sectionName(in.section)).c_str(), lineNo);
  std::string message = std::string(head) + std::string(text);
  // Sections 1 and 2 end in fixed lines; every later one in counted rows.
  // A blank line taken as the header is what moved the header line down.
  if (src.status == ST_INVALUE && lineNo == in.firstLine && in.blankHeader > 0) {
    char hint[240];
    std::snprintf(hint, sizeof hint,
                  "; LINE %d, TAKEN AS THIS SECTION'S HEADER, IS BLANK: A BLANK LINE BEFORE A "
                  "HEADER LINE IS READ AS THE HEADER, AND THE HEADER LINE AS THE SECTION'S FIRST "
                  "LINE",
                  in.blankHeader);
    message += hint;
  } else if (src.status == ST_INVALUE && lineNo == in.firstLine && in.before >= 3) {
    char hint[240];
    std::snprintf(hint, sizeof hint,
                  "; A COUNT OF SECTION %d, %s, MAY BE WRONG: WITH ONE TOO SMALL, ITS LAST ROW IS "
                  "READ AS THIS SECTION'S HEADER AND FIRST LINE",
                  in.before, std::string(sectionName(in.before)).c_str());
    message += hint;
  }
  // A load line that took its last values from the line after it, and a
  // failure that follows in the load cases (or at the first line of the
  // combinations, where the last case's rows end): most often that line is
  // a value short.
  const bool afterSpill = in.section == 3 || (in.section == 4 && lineNo <= in.firstLine);
  if (in.spillLine > 0 && lineNo > in.spillLine && afterSpill)
    message += "; LINE " + std::to_string(in.spillLine) + ", " + in.spillWhat +
               ", TOOK ITS LAST VALUES FROM THE LINE AFTER IT: A VALUE MAY BE MISSING THERE";
  writeLine(IURUN, message);
  flushChannel(IURUN);
  return message;
}

}  // namespace

void inputWarning(const std::string& what, const std::string& line) {
  for (int iu : {IURUN, IUECHO}) {
    writeLine(iu, "");
    writeLine(iu, "     ** WARNING **  " + what);
    writeLine(iu, std::string(20, ' ') + line);
    writeLine(iu, "");
  }
  flushChannel(IURUN);
}

InputSource::InputSource() {
  iu = IUINP;
  report = &inputReport;
  realLimit = INREALMAX;
  lineLimit = INLINEMAX;
}

std::string_view sectionName(int section) {
  static const char* const names[] = {"TITLES",
                                      "CONTROL",
                                      "PILE CAP",
                                      "LOAD CASES",
                                      "LOAD COMBINATIONS",
                                      "DISTRIBUTED-LOAD SETS",
                                      "PILE GROUPS",
                                      "PILE PROPERTIES",
                                      "CROSS SECTIONS",
                                      "SOIL LAYERS",
                                      "P-Y CURVE PRINT REQUESTS",
                                      "USER P-Y CURVES",
                                      "AXIAL LOAD VS DISPLACEMENT",
                                      "TORQUE VS ROTATION",
                                      "MOMENT-CURVATURE SETS",
                                      "REDUCTION FACTORS ALONG DEPTH",
                                      "SOIL MOVEMENT",
                                      "PLOT OPTIONS"};
  if (section < 0 || section > 17) return "INPUT";
  return names[section];
}

}  // namespace korva
