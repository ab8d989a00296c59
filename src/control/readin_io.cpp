#include "control/readin_io.h"

#include <cstdio>
#include <string>

#include "io/channels.h"
#include "io/files.h"
#include "io/status.h"

namespace korva {

namespace {

// What the line taken as the section's header says of a failure in the
// section at line LINENO (where the header is known to be at fault).
std::string headerHint(const ListSource& src, int lineNo) {
  const auto& in = static_cast<const InputSource&>(src);
  const bool first = lineNo == in.firstLine;
  // The failing line is text where a value was read: a header line.
  const bool textLine = !src.line.empty() && !leadsWithNumber(src.line);
  char hint[400];
  // A blank line taken as the header is what moved the header line down.
  if (src.status == ST_INVALUE && first && in.blankHeader > 0) {
    std::snprintf(hint, sizeof hint,
                  "; LINE %d, TAKEN AS THIS SECTION'S HEADER, IS BLANK: A BLANK LINE BEFORE A "
                  "HEADER LINE IS READ AS THE HEADER, AND THE HEADER LINE AS THE SECTION'S FIRST "
                  "LINE",
                  in.blankHeader);
    return hint;
  }
  // Sections 1 and 2 end in fixed lines; every later one in counted rows.
  if (src.status == ST_INVALUE && first && in.before >= 3) {
    std::snprintf(hint, sizeof hint,
                  "; A COUNT OF SECTION %d, %s, MAY BE WRONG: WITH ONE TOO SMALL, ITS LAST ROW IS "
                  "READ AS THIS SECTION'S HEADER AND FIRST LINE",
                  in.before, std::string(sectionName(in.before)).c_str());
    std::string h = hint;
    // A row of one line left over, or a section whose data is one line
    // under a header line that is missing: the next header is read as data.
    if (in.numberHeader > 0 && textLine) {
      std::snprintf(hint, sizeof hint,
                    "; OR THIS SECTION'S HEADER LINE MAY BE MISSING (LINE %d, TAKEN AS THE "
                    "HEADER, HOLDS NUMBERS)",
                    in.numberHeader);
      h += hint;
    }
    return h;
  }
  // A line of data taken as the header: left over from the section before
  // (the header line then fails as the first line), or the section's own
  // first line under a header line that is missing (its lines then read one
  // line early, down to the next header read as data).
  if (in.numberHeader > 0) {
    if (first && textLine && in.before > 0)
      std::snprintf(hint, sizeof hint,
                    "; LINE %d, TAKEN AS THIS SECTION'S HEADER, HOLDS NUMBERS: IT MAY BE LEFT "
                    "OVER FROM THE SECTION BEFORE (THE HEADER LINE THEN READ AS THIS SECTION'S "
                    "FIRST LINE), OR THIS SECTION'S HEADER LINE MAY BE MISSING (ITS FIRST LINE "
                    "THEN READ AS THE HEADER)",
                    in.numberHeader);
    else
      std::snprintf(hint, sizeof hint,
                    "; LINE %d, TAKEN AS THIS SECTION'S HEADER, HOLDS NUMBERS: THIS SECTION'S "
                    "HEADER LINE MAY BE MISSING (ITS FIRST LINE THEN READ AS THE HEADER, AND EACH "
                    "LINE AFTER IT ONE LINE EARLY)",
                    in.numberHeader);
    return hint;
  }
  // The header of another section: this section missing, or one given
  // that the control line does not ask for.
  if (in.namedSection > 0) {
    const std::string named = std::string(sectionName(in.namedSection));
    std::snprintf(hint, sizeof hint,
                  "; LINE %d, TAKEN AS THIS SECTION'S HEADER, NAMES SECTION %d, %s: %s",
                  in.headerLine, in.namedSection, named.c_str(),
                  in.namedSection > in.section
                      ? "THIS SECTION MAY BE MISSING"
                      : "THAT SECTION MAY BE GIVEN WHERE THE CONTROL LINE DOES NOT ASK FOR IT");
    return hint;
  }
  return std::string();
}

// A value refused on a line that holds a comma between two digits: to the
// reader two values, to a writer of decimal commas one number.
std::string commaHint(const ListSource& src, int lineNo) {
  if (src.commaLine != lineNo || lineNo <= 0) return std::string();
  const std::string& n = src.commaText;
  const std::size_t c = n.find(',');
  std::string hint = "; LINE " + std::to_string(lineNo) + " HOLDS \"" + n +
                     "\": THE COMMA SEPARATES TWO VALUES, " + n.substr(0, c) + " AND " +
                     n.substr(c + 1) + "; A NUMBER IS WRITTEN WITH A DECIMAL POINT";
  if (n.substr(0, c).find('.') == std::string::npos)
    hint += " (" + n.substr(0, c) + "." + n.substr(c + 1) + ")";
  return hint;
}

std::string inputReport(const ListSource& src, int lineNo, std::string_view text) {
  const auto& in = static_cast<const InputSource&>(src);
  char head[120];
  std::snprintf(head, sizeof head, " *** INPUT DATA ERROR IN SECTION %d, %s, LINE %d: ", in.section,
                std::string(sectionName(in.section)).c_str(), lineNo);
  std::string message = std::string(head) + std::string(text);
  message += headerHint(src, lineNo);
  // A load line that took its last values from the line after it, and a
  // failure that follows in the load cases (or at the first line of the
  // combinations, where the last case's rows end): most often that line is
  // a value short.
  const bool afterSpill = in.section == 3 || (in.section == 4 && lineNo <= in.firstLine);
  if (in.spillLine > 0 && lineNo > in.spillLine && afterSpill)
    message += "; LINE " + std::to_string(in.spillLine) + ", " + in.spillWhat +
               ", TOOK ITS LAST VALUES FROM THE LINE AFTER IT: A VALUE MAY BE MISSING THERE";
  message += commaHint(src, lineNo);
  writeLine(IURUN, message);
  flushChannel(IURUN);
  return message;
}

// The section other than SECTION whose name the header text H holds, as
// the reader names the sections (0 none, or where H holds its own).
int namedSection(std::string_view h, int section) {
  std::string up(h);
  for (char& ch : up)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  if (up.find(sectionName(section)) != std::string::npos) return 0;
  for (int s = 1; s <= 17; ++s)
    if (s != section && up.find(sectionName(s)) != std::string::npos) return s;
  return 0;
}

}  // namespace

bool checkCount(InputSource& in, int v, int lo, int hi, const Expect& e) {
  if (v >= lo && v <= hi) return true;
  char t[200];
  std::snprintf(t, sizeof t, "%s = %d, EXPECTED %d TO %d", expectText(e).c_str(), v, lo, hi);
  return inputFailure(in, ST_INCOUNT, linesRead(in.iu), t);
}

bool readCount(InputSource& in, int& n, int lo, int hi, const Expect& e) {
  int v = n;  // a null value leaves the count as it was
  if (!readList(in, {fInt(v)}, e) || !checkCount(in, v, lo, hi, e)) return false;
  n = v;
  return true;
}

bool readHeader(InputSource& in, int section) {
  in.before = in.section;
  in.section = section;
  Text<80> h;
  if (!readText(in, h, {"THE HEADER LINE OF THE SECTION"})) return false;
  const int line = linesRead(in.iu);
  const std::string_view text = h.view();
  in.firstLine = line + 1;
  in.headerLine = line;
  in.blankHeader = text.find_first_not_of(" \t") == std::string_view::npos ? line : 0;
  in.numberHeader = leadsWithNumber(text) ? line : 0;
  in.namedSection = namedSection(text, section);
  writeLine(IURUN, "     READING " + std::string(text));
  return true;
}

std::string valueText(double v, int digits) {
  char t[40];
  std::snprintf(t, sizeof t, "%.*G", digits, v);
  return t;
}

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
