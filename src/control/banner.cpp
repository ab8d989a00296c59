/*
 * Writes the heads of the report files: a banner, the file-name block and a time-and-date stamp.
 * These go to different sets of channels. pathPart and filePart split a file name at its last
 * separator or drive colon and cut trailing blanks. dateLine formats the stamp from a local-clock
 * reading. The helpers in the unnamed namespace write one block on one channel, and the public
 * functions call them for each channel in turn.
 */
#include "control/banner.h"

#include <ctime>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "model/labels.h"
#include "model/reset.h"
#include "model/run.h"

namespace korva {

namespace {

// Each rule is 5 blanks and 73 marks, 78 columns in all.
const std::string kRule = std::string(5, ' ') + std::string(73, '=');
const std::string kDashRule = std::string(5, ' ') + std::string(73, '-');
constexpr std::string_view kProduct = "  KORVA for Windows, Version ";
constexpr std::string_view kSubtitle1 = "Analysis of Pile Groups Joined by a Cap";
constexpr std::string_view kSubtitle2 = "under Cap Loads and Soil Movement";

void bannerOn(int iu) {
  writeLine(iu, kRule);
  writeLine(iu, "");
  writeLine(iu, std::string(20, ' ') + std::string(kProduct) + std::string(VERTXT.view()));
  writeLine(iu, "");
  writeLine(iu, std::string(20, ' ') + std::string(kSubtitle1));
  writeLine(iu, std::string(20, ' ') + std::string(kSubtitle2));
  writeLine(iu, "");
  writeLine(iu, kRule);
  writeLine(iu, "");
  writeLine(iu, "");
}

std::string_view trimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Returns how many leading characters form the path. "C:\dir\cap1.inp" gives 7 (the last separator
// is at 6), and "cap1.inp" gives 0.
std::size_t pathLength(std::string_view name) {
  const std::size_t sep = name.find_last_of("\\/");
  if (sep != std::string_view::npos) return sep + 1;
  // A drive without a directory ("C:cap1.inp") keeps its drive as the path.
  if (name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
    return 2;
  return 0;
}

void fileBlockOn(int iu) {
  // The path comes only from the input file's name; the other names show only their file part.
  writeLine(iu, "     Path to file locations      : " + pathPart(FNINP.view()));
  writeLine(iu, "     Name of input data file     : " + filePart(FNINP.view()));
  writeLine(iu, "     Name of output echo file    : " + filePart(FNECHO.view()));
  writeLine(iu, "     Name of output results file : " + filePart(FNOUT.view()));
  writeLine(iu, "     Name of output summary file : " + filePart(FNSUM.view()));
  writeLine(iu, "     Name of plot output file    : " + filePart(FNPLOT.view()));
  writeLine(iu, "     Name of runtime file        : " + filePart(FNRUN.view()));
  writeLine(iu, "");
  writeLine(iu, "");
}

}  // namespace

std::string pathPart(std::string_view name) {
  return std::string(trimRight(name.substr(0, pathLength(name))));
}

// The same split point as pathPart, so the two parts always join back into the name without its
// trailing blanks.
std::string filePart(std::string_view name) {
  return std::string(trimRight(name.substr(pathLength(name))));
}

std::string dateLine(int year, int month, int day, int hour, int minute, int second) {
  static constexpr std::string_view kMonth[12] = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
  // The guard keeps kMonth from being indexed outside its 12 entries.
  if (month < 1 || month > 12) return {};
  auto two = [](int v) { return fI(v, 2, 2); };
  return std::string(15, ' ') + "Date:  " + std::string(kMonth[month - 1]) + " " + two(day) + ", " +
         fI(year, 4) + std::string(5, ' ') + "Time:  " + two(hour) + ":" + two(minute) + ":" +
         two(second);
}

void BANNER() {
  // Only these three channels get the full banner; the runtime file gets just the version line.
  for (int iu : {IUOUT, IUECHO, IUSUM}) bannerOn(iu);
  writeLine(IURUN, "");
  writeLine(IURUN, std::string(10, ' ') + std::string(kProduct) + std::string(VERTXT.view()));
  writeLine(IURUN, "");
  flushChannel(IURUN);
}

void FNBLOCK() {
  fileBlockOn(IUOUT);
  fileBlockOn(IUECHO);
}

void DATESTMP() {
  // The clock is read once, so every channel gets the same stamp.
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  const int order[4] = {IURUN, IUOUT, IUSUM, IUECHO};
  for (int iu : order) {
    writeLine(iu, kDashRule);
    writeLine(iu, std::string(26, ' ') + "Time and Date of Analysis");
    writeLine(iu, kDashRule);
    writeLine(iu, "");
  }
  const std::string line =
      dateLine(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  // The heading block is already written on all four channels, so an out-of-range month leaves it
  // with no date line under it.
  if (line.empty()) return;
  for (int iu : order) writeLine(iu, line);
}

}  // namespace korva
