// Files of a run that are not what the run needs them to be: devices that
// refuse records or never end, a missing input data file, a line no deck
// holds. Each run ends within seconds with its status and message; a run
// that hangs fails here instead of holding the test (each runs in a child
// process of its own, with a deadline).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "io/runnames.h"
#include "support/golden.h"
#include "support/rundir.h"
#include "support/space_deck.h"

using korva::testing::defaultNames;
using korva::testing::RunDir;

namespace {

std::string source(const std::string& path) {
  return RunDir::read(std::string(KORVA_SOURCE_DIR) + "/" + path);
}

// Runs the entry point in a child process in the current directory, its
// standard error into err.txt. The status, or -1 when the run did not end
// within the deadline (the child is then killed) or ended on a signal. A
// run that reads a device without end would take all the machine's memory
// in that time: the child gets 1 GB of address space (not under the address
// sanitizer, which reserves far more for itself).
int runInChild(std::chrono::seconds deadline) {
  const pid_t pid = fork();
  if (pid == 0) {
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit gigabyte{1UL << 30, 1UL << 30};
    setrlimit(RLIMIT_AS, &gigabyte);
#endif
    const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    alarm(static_cast<unsigned>(deadline.count()) + 5);
    _exit(IKORVA(3));
  }
  const auto t0 = std::chrono::steady_clock::now();
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - t0 > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// A deck whose piles pass the end of their axial curve: the warnings of the
// bearing failures go through the warnings scratch file to the results file.
std::string bearingDeck() {
  korvatest::SpaceDeck deck;
  deck.heads = korvatest::grid(2, 2, 48.0);
  deck.axial = {{-2.0, -4.0E5}, {0.0, 0.0}, {0.1, 1.0E5}, {0.5, 1.2E5}};
  korvatest::SpaceCase c;
  c.load[0] = 6.0E5;
  c.facinc = 0.25;
  c.facmin = 0.25;
  deck.cases.push_back(c);
  return deck.text();
}

TEST(FileFaults, EachEndsWithinSecondsWithItsStatusAndMessage) {
  const bool devices = std::filesystem::exists("/dev/full") && std::filesystem::exists("/dev/zero");
  if (!devices) GTEST_SKIP() << "no /dev/full or /dev/zero here";
  const std::string plane = source("examples/plane/input.dat");
  const std::string estimation = source("tests/stiffness/plane_linear/input.dat");
  const std::string bearing = bearingDeck();
  // The header line of the control section (line 3) with 1000 more characters.
  std::string longLine = plane;
  longLine.insert(longLine.find('\n', longLine.find("* CONTROL:")), std::string(1000, '-'));
  // One name component of 256 characters: within the width of a name, beyond
  // what the file system allows.
  const std::string tooLong(256, 'r');
  struct Case {
    const char* what;
    int line;  // of Names.dat, whose name is replaced; 0 none
    std::string name;
    std::string deck;
    int status;
    const char* where;  // the file that holds the message: "job.run" or "err.txt"
    std::string message;
    void (*prepare)() = nullptr;  // what the directory holds besides the deck
  };
  const auto progressReadOnly = [] {
    RunDir::write("job.prog", "message of an earlier run\n");
    std::filesystem::permissions("job.prog", std::filesystem::perms::owner_read);
  };
  // A progress file that does not take the messages: the run goes on, with
  // one warning line at the head of the runtime file.
  const auto progressWarning = [](const std::string& name) {
    return " **** WARNING **** progress file (line 13 of Names.dat): \"" + name +
           "\" DOES NOT TAKE THE PROGRESS MESSAGES; THE RUN GOES ON WITHOUT THEM\n";
  };
  const std::string lost = "     A REPORT OR WORK FILE CANNOT BE WRITTEN\n";
  std::vector<Case> cases = {
      {"stop-request file that never ends (a device of zeros)", 18, "/dev/zero", plane, 0,
       "job.run", "     ANALYSIS COMPLETED\n"},
      {"stop-request file that refuses records and reads as zeros", 18, "/dev/full", plane, 0,
       "job.run", "     ANALYSIS COMPLETED\n"},
      {"summary scratch file on a full device, read back at the end", 26, "/dev/full", plane, 105,
       "job.run", lost + "     summary scratch file (line 26 of Names.dat): \"/dev/full\"\n"},
      {"imposed-displacement work file on a full device, read back by the stiffness tables", 15,
       "/dev/full", estimation, 105, "job.run",
       lost + "     imposed-displacement work file (line 15 of Names.dat): \"/dev/full\"\n"},
      // Read-back files that take every record and keep none.
      {"summary scratch file that keeps no records", 26, "/dev/null", plane, 105, "job.run",
       lost + "     summary scratch file (line 26 of Names.dat): \"/dev/null\"\n"},
      {"imposed-displacement work file that keeps no records", 15, "/dev/null", estimation, 105,
       "job.run",
       lost + "     imposed-displacement work file (line 15 of Names.dat): \"/dev/null\"\n"},
      {"imposed-load work file that keeps no records", 16, "/dev/null", estimation, 105, "job.run",
       lost + "     imposed-load work file (line 16 of Names.dat): \"/dev/null\"\n"},
      {"warnings scratch file that keeps no records", 21, "/dev/null", bearing, 105, "job.run",
       lost + "     warnings scratch file (line 21 of Names.dat): \"/dev/null\"\n"},
      {"input data file that never ends", 5, "/dev/zero", plane, 111, "job.run",
       " *** INPUT DATA ERROR IN SECTION 0, TITLES, LINE 1: LINE LONGER THAN 1000 CHARACTERS, "
       "EXPECTED THE FIRST TITLE LINE\n"
       "     \n"
       "     * ERROR IN ANALYSIS *\n"
       "     INPUT DATA FILE HOLDS A VALUE THAT ITS FIELD CANNOT TAKE\n"},
      {"input data file that does not exist", 5, "missing.dat", plane, 103, "err.txt",
       "     A REPORT OR WORK FILE CANNOT BE OPENED\n"
       "     input data file (line 5 of Names.dat): \"missing.dat\" DOES NOT EXIST\n"},
      {"input line longer than any deck needs", 0, "", longLine, 111, "job.run",
       " *** INPUT DATA ERROR IN SECTION 1, CONTROL, LINE 3: LINE LONGER THAN 1000 CHARACTERS, "
       "EXPECTED THE HEADER LINE OF THE SECTION\n"},
      {"results file whose name is longer than the file system allows", 7, tooLong, plane, 103,
       "err.txt",
       "     A REPORT OR WORK FILE CANNOT BE OPENED\n"
       "     output results file (line 7 of Names.dat): \"" +
           tooLong + "\" IS LONGER THAN THE FILE SYSTEM ALLOWS\n"},
      // Names that lead nowhere, or to a file the run cannot write, say why.
      {"results file that is a loop of symbolic links", 7, "loop.out", plane, 103, "err.txt",
       "     output results file (line 7 of Names.dat): \"loop.out\" IS A LOOP OF SYMBOLIC "
       "LINKS\n",
       [] {
         std::filesystem::create_symlink("loop.two", "loop.out");
         std::filesystem::create_symlink("loop.out", "loop.two");
       }},
      {"echo file through a link into a folder that is not there", 6, "dangling.echo", plane, 103,
       "err.txt",
       "     output echo file (line 6 of Names.dat): \"dangling.echo\" IS A SYMBOLIC LINK TO A "
       "FOLDER THAT IS NOT THERE\n",
       [] { std::filesystem::create_symlink("nodir/job.echo", "dangling.echo"); }},
      {"echo file that is read-only", 6, "job.echo", plane, getuid() == 0 ? 0 : 103,
       getuid() == 0 ? "job.run" : "err.txt",
       getuid() == 0 ? "     ANALYSIS COMPLETED\n"
                     : "     output echo file (line 6 of Names.dat): \"job.echo\" CANNOT BE "
                       "WRITTEN: NO PERMISSION\n",
       [] {
         RunDir::write("job.echo", "echo of an earlier run\n");
         std::filesystem::permissions("job.echo", std::filesystem::perms::owner_read);
       }},
      {"results file named on a line of 2 MB", 7, std::string(2000000, 'n'), plane, 103, "err.txt",
       "nnnn\" IS LONGER THAN 256 CHARACTERS\n"},
      {"progress file on a full device", 13, "/dev/full", plane, 0, "job.run",
       progressWarning("/dev/full")},
      {"progress file in a folder that is not there", 13, "nodir/job.prog", plane, 0, "job.run",
       progressWarning("nodir/job.prog")},
      {"progress file that is read-only", 0, "", plane, 0, "job.run",
       getuid() == 0 ? "     ANALYSIS COMPLETED\n" : progressWarning("job.prog"), progressReadOnly},
  };
  // Every line of Names.dat naming a directory, a pipe or a socket: refused
  // at once, before any file is opened (a pipe would hold the opening for
  // ever); a progress or stop-request file that is one takes no message or
  // gives no request, and the run goes on with a warning.
  struct NotAFile {
    const char* what;
    const char* name;
    const char* kind;
    void (*make)();
  };
  const NotAFile notFiles[] = {
      {"directory", "adir", "IS A DIRECTORY", [] { std::filesystem::create_directory("adir"); }},
      {"pipe", "afifo", "IS A PIPE", [] { mkfifo("afifo", 0644); }},
      {"socket", "asock", "IS A SOCKET",
       [] {
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un at{};
         at.sun_family = AF_UNIX;
         std::strcpy(at.sun_path, "asock");
         EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
         close(fd);
       }},
  };
  for (int line = 5; line <= 26; ++line)
    for (const NotAFile& n : notFiles) {
      const std::string name = n.name;
      Case c{n.what,
             line,
             name,
             plane,
             103,
             "err.txt",
             "     A REPORT OR WORK FILE CANNOT BE OPENED\n"};
      c.message += "     " + std::string(korva::runFileOfLine(line)->role) + " (line " +
                   std::to_string(line) + " of Names.dat): \"" + name + "\" " + n.kind + "\n";
      if (line == 13 || line == 18) {
        c.status = 0;
        c.where = "job.run";
        c.message = line == 13 ? progressWarning(name)
                               : " **** WARNING **** stop-request file (line 18 of Names.dat): \"" +
                                     name + "\" " + n.kind +
                                     ": NO STOP REQUEST CAN BE READ FROM IT; THE RUN GOES ON "
                                     "WITHOUT ONE\n";
      }
      c.prepare = n.make;
      cases.push_back(c);
    }
  for (const Case& c : cases) {
    RunDir d("filefaults");
    std::vector<std::string> names = defaultNames();
    if (c.line > 0) names[static_cast<std::size_t>(c.line - 5)] = c.name;
    d.writeNames(names);
    if (c.line != 5) d.write("input.dat", c.deck);
    if (c.prepare) c.prepare();
    const std::vector<std::string> before = d.listing();
    const int status = runInChild(std::chrono::seconds(10));
    const std::string what = std::string(c.what) + " (line " + std::to_string(c.line) + ")";
    ASSERT_NE(status, -1) << what << ": the run did not end within 10 s, or ended on a signal";
    EXPECT_EQ(status, c.status) << what << "\n" << d.read("job.run") << d.read("err.txt");
    const std::string text = d.read(c.where);
    EXPECT_NE(text.find(c.message), std::string::npos) << what << "\n" << text;
    EXPECT_FALSE(d.exists("missing.dat")) << what << ": the input data file was created";
    // A name refused before the run opens any file: no file appears but the
    // message's.
    if (std::string(c.where) == "err.txt") {
      std::vector<std::string> after = d.listing();
      after.erase(std::find(after.begin(), after.end(), "err.txt"));
      EXPECT_EQ(after, before) << what;
    }
  }
}

// A progress file that does not take the messages costs the front end its
// view of the run, not a result: every report but the runtime file's warning
// line is that of a run whose progress file works.
TEST(FileFaults, ProgressFileThatFailsLeavesTheResultsAsTheyAre) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const std::string deck = source("examples/plane/input.dat");
  std::map<std::string, std::string> reports[2];
  for (int k = 0; k < 2; ++k) {
    RunDir d("progressfails");
    std::vector<std::string> names = defaultNames();
    if (k == 1) names[13 - 5] = "/dev/full";
    d.writeNames(names);
    d.write("input.dat", deck);
    ASSERT_EQ(runInChild(std::chrono::seconds(10)), 0) << d.read("job.run");
    for (const std::string& n : names)
      if (n != "input.dat" && n != "job.prog" && n != "/dev/full")
        reports[k][n] = korva::testing::maskRunStamps(d.read(n));
  }
  const std::string warning =
      " **** WARNING **** progress file (line 13 of Names.dat): \"/dev/full\" DOES NOT TAKE THE "
      "PROGRESS MESSAGES; THE RUN GOES ON WITHOUT THEM\n";
  ASSERT_EQ(reports[1]["job.run"].find(warning), 0U) << reports[1]["job.run"];
  reports[1]["job.run"].erase(0, warning.size());
  for (const auto& [name, text] : reports[0])
    EXPECT_TRUE(korva::testing::sameReport(reports[1][name], text)) << name;
}
