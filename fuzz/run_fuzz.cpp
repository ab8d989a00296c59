// libFuzzer target over whole runs: any byte string as the input data file
// goes through the entry point in a scratch directory of its own and must
// end with a status, never a crash, a hang or a write past a table (the
// tables are built with index checks and the sanitizers watch the rest).
// A run that ends because the engine could not go on (an exception or no
// memory left) is a fault as well: bad input gets its own status.
//
// The flexible-cap analysis reads a plate input deck that the front end
// leaves beside the input data file; the bytes after a line "%%PLATE DECK"
// become that deck. Every run starts in an emptied directory, so that a
// finding repeats from its input alone.
//   KORVA_RUNFUZZ_THREADS   processors offered to a run (default 2)
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "io/status.h"
#include "plate/pldeck.h"
#include "support/rundir.h"
#include "threads/count.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

constexpr char kDeckMark[] = "\n%%PLATE DECK\n";

// The input data file the run-control file names, and the plate deck beside it.
void writeFile(const std::string& name, const uint8_t* data, size_t size) {
  korva::testing::RunDir::write(name, std::string(reinterpret_cast<const char*>(data), size));
}

std::filesystem::path scratchDir() {
  return std::filesystem::temp_directory_path() / ("korva_runfuzz_" + std::to_string(::getpid()));
}

// A fresh scratch directory holding the run-control file, removed at exit.
// The fuzzer reads its corpus by relative names, so the run steps into the
// directory only for the call.
std::filesystem::path makeScratch() {
  const std::filesystem::path dir = scratchDir();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(scratchDir(), ec);
  });
  const std::filesystem::path back = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  korva::testing::RunDir::writeNames(korva::testing::defaultNames());
  const char* threads = std::getenv("KORVA_RUNFUZZ_THREADS");
  korva::setProcessorCount(threads ? std::atoi(threads) : 2);
  std::filesystem::current_path(back);
  return dir;
}

bool numeralChar(uint8_t c) {
  return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'E' || c == 'e';
}

// Starts and ends of the numerals of a deck: runs of numeral characters
// between blanks, commas or line ends that begin with a digit, sign or point.
std::vector<std::pair<size_t, size_t>> numerals(const uint8_t* data, size_t size) {
  std::vector<std::pair<size_t, size_t>> v;
  for (size_t k = 0; k < size;) {
    const bool start = k == 0 || data[k - 1] == ' ' || data[k - 1] == ',' || data[k - 1] == '\n';
    if (!start || !numeralChar(data[k]) || data[k] == 'E' || data[k] == 'e') {
      ++k;
      continue;
    }
    size_t e = k;
    while (e < size && numeralChar(data[e])) ++e;
    if (e == size || data[e] == ' ' || data[e] == ',' || data[e] == '\n' || data[e] == '\r')
      v.emplace_back(k, e);
    k = e + 1;
  }
  return v;
}

}  // namespace

// Half the mutations put a value the analysis divides by, counts at the
// edges of their tables or extreme magnitudes in place of one numeral of the
// deck, so that mutated decks get past the reader into the analysis.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned seed) {
  static const char* const kValues[] = {
      "0",      "-1",      "1",        "2",        "3",       "4",      "0.0",  "-0.0", "1.0E-30",
      "1.0E30", "1.0E300", "-1.0E300", "1.0E-300", "100",     "101",    "2000", "2001", "20",
      "21",     "107",     "0.5",      "-5.0",     "9999999", "1.0E-5", "10",   "90.0", "180.0"};
  std::minstd_rand rng(seed);
  const auto spots = numerals(data, size);
  if (spots.empty() || rng() % 2 == 0) return LLVMFuzzerMutate(data, size, maxSize);
  const auto [b, e] = spots[rng() % spots.size()];
  const char* val = kValues[rng() % (sizeof kValues / sizeof kValues[0])];
  const size_t n = std::strlen(val);
  if (size - (e - b) + n > maxSize) return size;
  std::memmove(data + b + n, data + e, size - e);
  std::memcpy(data + b, val, n);
  return size - (e - b) + n;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path dir = makeScratch();
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename() != "Names.dat") std::filesystem::remove_all(e.path());
  const std::filesystem::path back = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  static const std::string input = korva::testing::defaultNames().front();
  const uint8_t* mark =
      static_cast<const uint8_t*>(memmem(data, size, kDeckMark, sizeof kDeckMark - 1));
  const size_t head = mark ? static_cast<size_t>(mark - data) + 1 : size;
  writeFile(input, data, head);
  if (mark) {
    const size_t deck = head - 1 + sizeof kDeckMark - 1;
    writeFile(input + korva::PLSFXDECK, data + deck, size - deck);
  }
  const int status = IKORVA(3);
  std::filesystem::current_path(back);
  if (status == korva::ST_ENGINE) {
    std::fprintf(stderr, "run ended with the engine's own failure (status %d)\n", status);
    std::abort();
  }
  return 0;
}
