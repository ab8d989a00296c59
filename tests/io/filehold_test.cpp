// A name claimed for a run (its progress file's) is the run's against every
// other process from the claim to the end of the run, by the folder that
// holds it and the name there; a child forked while the run goes on keeps
// none of it, so that the name is free for the next run once the run ends.
#include "io/filehold.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

using korva::Hold;

// The claim of folder (dev, ino) and leaf in a child process: what it got,
// as its exit code.
int claimInChild(unsigned long long dev, unsigned long long ino, const std::string& leaf) {
  const pid_t pid = fork();
  if (pid == 0) _exit(static_cast<int>(korva::holdName(dev, ino, leaf)));
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

constexpr int kTaken = static_cast<int>(Hold::Taken);
constexpr int kBusy = static_cast<int>(Hold::Busy);

}  // namespace

TEST(ClaimedName, IsTheRunsUntilItEndsAndNoForkedChildKeepsIt) {
  // A folder nobody else uses: this process's own number as its inode.
  const unsigned long long dev = 1, ino = static_cast<unsigned long long>(getpid());
  const std::string leaf = "group.prg";
  const std::string longLeaf(255, 'p');
  korva::releaseHeldFiles();
  ASSERT_EQ(korva::holdName(dev, ino, leaf), Hold::Taken);
  EXPECT_EQ(korva::holdName(dev, ino, leaf), Hold::Taken);  // once a run
  EXPECT_EQ(claimInChild(dev, ino, leaf), kBusy);
  // Another name in the folder, the name in another folder: free.
  EXPECT_EQ(claimInChild(dev, ino, "other.prg"), kTaken);
  EXPECT_EQ(claimInChild(dev, ino + 1, leaf), kTaken);
  // A child forked while the run goes on, alive after the run's end: the
  // name is free for the next run all the same.
  // The child says it runs (fork has returned in it, and with it has let go
  // of the claim) before the run ends, so that no scheduling of the child
  // decides the outcome.
  int gate[2], ready[2];
  ASSERT_EQ(pipe(gate), 0);
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    char c = 'r';
    close(gate[1]);
    close(ready[0]);
    (void)!write(ready[1], &c, 1);
    (void)!read(gate[0], &c, 1);
    _exit(0);
  }
  close(gate[0]);
  close(ready[1]);
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  korva::releaseHeldFiles();
  EXPECT_EQ(claimInChild(dev, ino, leaf), kTaken);
  close(gate[1]);
  waitpid(child, nullptr, 0);
  // A name longer than the system's socket names: the whole name counts.
  ASSERT_EQ(korva::holdName(dev, ino, longLeaf), Hold::Taken);
  EXPECT_EQ(claimInChild(dev, ino, longLeaf), kBusy);
  EXPECT_EQ(claimInChild(dev, ino, longLeaf.substr(1) + "q"), kTaken);
  korva::releaseHeldFiles();
}
