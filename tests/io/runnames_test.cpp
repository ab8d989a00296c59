// The identity of a named file, taken once per name: every spelling of one
// file is that file, made or not made yet, and two files are never one.
#include "io/runnames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "io/channels.h"
#include "io/files.h"
#include "model/run.h"
#include "support/rundir.h"

namespace {

namespace fs = std::filesystem;

using korva::fileIdentity;
using korva::sameFile;

// A working directory with an existing report, a directory and links:
//   job.out, hard.out (a hard link of job.out), alias.out -> job.out,
//   sub/, dirlink -> sub, later.lnk -> new.out (not made yet),
//   sub/back.lnk -> ../new.out, Names.dat, names.lnk -> Names.dat.
struct Layout : korva::testing::RunDir {
  Layout() : RunDir("runnames") {
    write("job.out", "results of an earlier run\n");
    write("other.out", "another report\n");
    write("Names.dat", "7.0.1\n");
    fs::create_hard_link("job.out", "hard.out");
    fs::create_symlink("job.out", "alias.out");
    fs::create_directory("sub");
    fs::create_directory_symlink("sub", "dirlink");
    fs::create_symlink("new.out", "later.lnk");
    fs::create_symlink("../new.out", "sub/back.lnk");
    fs::create_symlink("Names.dat", "names.lnk");
  }
  std::string abs(const std::string& name) const { return (dir / name).string(); }
};

TEST(FileIdentity, EverySpellingOfOneFileIsThatFile) {
  Layout d;
  struct Pair {
    std::string a, b;
  };
  const Pair same[] = {
      // An existing file: through a link, a relative and an absolute path,
      // a detour through a directory, a hard link.
      {"job.out", "alias.out"},
      {"job.out", d.abs("job.out")},
      {"job.out", "./sub/../job.out"},
      {"alias.out", "hard.out"},
      {"Names.dat", "names.lnk"},
      {"Names.dat", d.abs("names.lnk")},
      // A file not made yet: the same spellings, a link that leads to it
      // (also a relative one from another directory), a linked directory.
      {"new.out", "./new.out"},
      {"new.out", d.abs("new.out")},
      {"new.out", "sub/../new.out"},
      {"new.out", "later.lnk"},
      {"later.lnk", "sub/back.lnk"},
      {"sub/new.out", "dirlink/new.out"},
      {"sub/new.out", d.abs("dirlink/new.out")},
      // Through a directory that is not there either and back.
      {"nodir/../job.out", "job.out"},
      {"nodir/../new.out", "new.out"},
      {"nodir/x.out", "nodir/./x.out"},
  };
  for (const Pair& p : same)
    EXPECT_TRUE(sameFile(fileIdentity(p.a), fileIdentity(p.b))) << p.a << " / " << p.b;
}

TEST(FileIdentity, TwoFilesAreNeverOne) {
  Layout d;
  struct Pair {
    std::string a, b;
  };
  const Pair apart[] = {
      {"job.out", "other.out"},       {"job.out", "new.out"},  {"alias.out", "later.lnk"},
      {"new.out", "sub/new.out"},     {"new.out", "new2.out"}, {"dirlink/new.out", "dirlink/n.out"},
      {"Names.dat", "sub/Names.dat"}, {"sub", "dirlink/sub"},  {"nodir/x.out", "nodir/y.out"},
  };
  for (const Pair& p : apart)
    EXPECT_FALSE(sameFile(fileIdentity(p.a), fileIdentity(p.b))) << p.a << " / " << p.b;
  // A blank name stands for no file, not even another blank one.
  EXPECT_FALSE(sameFile(fileIdentity(""), fileIdentity("")));
  // Taking an identity makes no file.
  EXPECT_FALSE(fs::exists("new.out"));
  EXPECT_FALSE(fs::exists("sub/new.out"));
  EXPECT_FALSE(fs::exists("nodir"));
}

// The run's own names: the first line naming a file, as the plate files
// are checked against them.
TEST(FileIdentity, RunFileLineFindsTheFirstLineOfAFile) {
  Layout d;
  const auto echo = korva::FNECHO, out = korva::FNOUT, sum = korva::FNSUM, stf1 = korva::FNSTF1;
  korva::FNECHO.set("job.echo");
  korva::FNOUT.set("alias.out");
  korva::FNSUM.set("job.out");
  korva::FNSTF1.set("");
  korva::RunFileIdentities ids;
  korva::runFileIdentities(ids);
  EXPECT_EQ(korva::runFileLine(fileIdentity("hard.out"), ids), 7);
  EXPECT_EQ(korva::runFileLine(fileIdentity("./job.echo"), ids), 6);
  EXPECT_EQ(korva::runFileLine(fileIdentity("not.a.run.file"), ids), 0);
  EXPECT_EQ(korva::runFileLine(fileIdentity(""), ids), 0);
  korva::FNECHO = echo;
  korva::FNOUT = out;
  korva::FNSUM = sum;
  korva::FNSTF1 = stf1;
}

}  // namespace

// The end-of-run check looks at every report of the run: lines 6 to 12, 14,
// 20 and 22 to 25 of "Names.dat", and every plate file but the element-data
// scratch file, each written through its channel and then renamed away,
// one at a time. The progress file and the work and scratch files, which
// the run writes anew for its own use, are not looked at.
TEST(ReplacedFiles, EndOfRunLooksAtEveryReportAndNoWorkFile) {
  korva::testing::RunDir d("replacedfiles");
  korva::clearChannelFailures();
  struct Row {
    int line;  // of "Names.dat"; 0 for a plate file
    int iu;
    bool report;
  };
  std::vector<Row> rows;
  for (int line = korva::NAMESFIRST + 1; line <= korva::NAMESLINES; ++line) {
    if (line == korva::NAMESSTOP) continue;  // only read
    const bool report = line <= 12 || line == 14 || line == 20 || (line >= 22 && line <= 25);
    rows.push_back({line, korva::runFileOfLine(line)->iu, report});
  }
  for (int iu : {korva::IUPKWD, korva::IUPRUN, korva::IUPDECK, korva::IUPLST, korva::IUPSTP,
                 korva::IUPLOG, korva::IUPDBG})
    rows.push_back({0, iu, true});
  rows.push_back({0, korva::IUPSC3, false});
  const auto name = [](const Row& r) { return "file" + std::to_string(r.iu) + ".txt"; };
  for (const Row& r : rows) {
    if (r.line > 0) korva::runFileOfLine(r.line)->name->set(name(r));
    ASSERT_TRUE(korva::openChannel(r.iu, name(r)));
    korva::writeLine(r.iu, "a record of " + name(r));
    korva::closeChannel(r.iu);
  }
  ASSERT_EQ(korva::replacedFileText(), "");
  for (const Row& r : rows) {
    SCOPED_TRACE(name(r));
    fs::rename(name(r), "away.txt");
    std::string runtime;
    const std::string named = korva::replacedFileText(&runtime);
    const std::string expect =
        !r.report ? ""
        : r.line == 0
            ? "    plate model file: \"" + name(r) + "\" CAN NO LONGER BE FOUND BY ITS NAME"
            : korva::runFileText(*korva::runFileOfLine(r.line), name(r)) +
                  " CAN NO LONGER BE FOUND BY ITS NAME";
    EXPECT_EQ(named, expect);
    EXPECT_EQ(runtime, r.line == korva::NAMESRUNTIME ? expect : "");
    fs::rename("away.txt", name(r));
  }
  korva::clearChannelFailures();
}
