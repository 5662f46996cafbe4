// The built drovane-cli's -o file as careless use meets it: the input given
// as the output (by its name, a symbolic or a hard link), "-", a directory,
// a FIFO, a full disk, a missing folder, a file another run holds, and two
// runs started at once on one file.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <future>

#include "convert/link_forms.h"
#include "simulator/sample_shares.h"
#include "testsupport/child_process.h"
#include "testsupport/net/proxy_free_test.h"
#include "testsupport/scratch_folder.h"

namespace drovane {
namespace {

namespace fs = std::filesystem;
using simulator::SampleShares;
using testing::fileText;
using testing::ProcessResult;
using testing::writeFile;
using testing::RunningSimulator;

constexpr std::chrono::seconds RunLimit{60};

std::string converted(std::size_t share) {
  return makeLongLink(SampleShares[share].id, SampleShares[share].key) + "\n";
}

class OutputFileEndToEndTest : public testing::ProxyFreeTest {
 protected:
  void SetUp() override {
    simulator_ = RunningSimulator::start(DROVANE_SIMULATOR_PATH, {"--delay-ms", "1"});
    ASSERT_TRUE(simulator_) << "the simulator did not start";
  }

  void TearDown() override {
    if (simulator_) {
      EXPECT_EQ(simulator_->stop(), 0);
    }
  }

  // count links, one in seven to a share that does not exist.
  std::string links(int count) const {
    std::string input;
    for (int i = 0; i < count; ++i) {
      const std::string code = i % 7 == 3 ? "unknown" : std::string(SampleShares[i % 3].code);
      input += simulator_->linkTo("/s/" + code + "?n=" + std::to_string(i)) + "\n";
    }
    return input;
  }

  // Runs the tool through the shell, as `drovane-cli ARGS` with the shell's
  // redirections, in the test's folder.
  ProcessResult runShell(const std::string& command, std::string_view input = "") const {
    const std::string script = "cd '" + dir_.path().string() + "' && exec '" DROVANE_CLI_PATH "' " + command;
    return testing::runProcess("/bin/sh", {"-c", script}, input, RunLimit);
  }

  testing::ScratchFolder dir_{"output-e2e"};
  std::optional<RunningSimulator> simulator_;
};

// Every refusal leaves the files as they were and fetches nothing.
TEST_F(OutputFileEndToEndTest, OutputThatWouldLoseDataIsRefusedAndLeftAsItIs) {
  const std::string list = links(3);
  const std::string csv = "id,link\n1," + simulator_->shortLinkTo(SampleShares[0]) + "\n";
  const std::string refusedInput = "it is the input too; writing to it would lose the input";
  struct Case {
    std::string what;
    std::function<void(const fs::path&)> prepare;
    std::string command;
    int exitCode;
    std::string err;
  } cases[] = {
      {"the input by its name", [](const fs::path&) {}, "-o in.txt < in.txt", 2,
       "drovane-cli: in.txt: " + refusedInput},
      {"the input resumed", [](const fs::path&) {}, "-o in.txt --resume < in.txt", 2,
       "drovane-cli: in.txt: " + refusedInput},
      {"the input through a symbolic link", [](const fs::path& dir) { fs::create_symlink(dir / "in.txt", dir / "alias"); },
       "-o alias < in.txt", 2, "drovane-cli: alias: " + refusedInput},
      {"the input through a hard link", [](const fs::path& dir) { fs::create_hard_link(dir / "in.txt", dir / "hard"); },
       "--json -o hard - < in.txt", 2, "drovane-cli: hard: " + refusedInput},
      {"the CSV input", [&](const fs::path& dir) { writeFile(dir / "in.csv", csv); }, "--csv -o in.csv < in.csv", 2,
       "drovane-cli: in.csv: " + refusedInput},
      {"a folder to resume", [](const fs::path& dir) { fs::create_directory(dir / "folder"); },
       "-o folder --resume < in.txt", 2, "drovane-cli: folder: cannot resume, it is not a regular file"},
      {"a FIFO to resume", [](const fs::path& dir) { mkfifo((dir / "fifo").c_str(), 0600); },
       "-o fifo --resume < in.txt", 2, "drovane-cli: fifo: cannot resume, it is not a regular file"},
      {"a folder that does not exist", [](const fs::path&) {}, "-o missing/out.txt < in.txt", 1,
       "drovane-cli: missing/out.txt: cannot be written: No such file or directory"},
      {"a full disk", [](const fs::path&) {}, "-o /dev/full < in.txt", 1,
       "drovane-cli: write error: No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(dir_ / "in.txt", list);
    c.prepare(dir_.path());
    const ProcessResult result = runShell("--no-progress " + c.command);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.err, c.err + "\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(fileText(dir_ / "in.txt"), list);
    if (fs::exists(dir_ / "in.csv")) {
      EXPECT_EQ(fileText(dir_ / "in.csv"), csv);
    }
    for (const char* made : {"alias", "hard", "in.csv", "folder", "fifo"}) fs::remove(dir_ / made);
  }
}

// "-o -" is standard output, as "-" is standard input: no file named "-".
TEST_F(OutputFileEndToEndTest, DashIsStandardOutput) {
  const std::string link = simulator_->shortLinkTo(SampleShares[0]);
  const ProcessResult result = runShell("-o - s2l '" + link + "'");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, converted(0));
  EXPECT_FALSE(fs::exists(dir_ / "-"));
}

// A file that another run holds is refused at once, with or without
// --resume, and keeps its bytes; once the other run is gone it can be used.
TEST_F(OutputFileEndToEndTest, FileAnotherRunHoldsIsRefused) {
  const fs::path out = dir_ / "out.txt";
  writeFile(out, "kept\n");
  const int held = ::open(out.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  for (const char* options : {"-o out.txt", "-o out.txt --resume"}) {
    SCOPED_TRACE(options);
    const ProcessResult result = runShell(std::string(options), links(2));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "drovane-cli: out.txt: another run is writing to it; it is left as it is\n");
    EXPECT_EQ(fileText(out), "kept\n");
  }
  ::close(held);
  const ProcessResult free = runShell("--no-progress -o out.txt", links(2));
  EXPECT_EQ(free.exitCode, 0) << free.err;
  EXPECT_EQ(fileText(out), converted(0) + converted(1));
}

// Two runs started at once on one file: one writes it, the other is refused
// or, when the first is done by then, finds nothing left to do. Either way
// the file ends as one uninterrupted run writes it. Bounded: Rounds rounds.
TEST_F(OutputFileEndToEndTest, TwoRunsAtOnceOnOneFileLeaveTheFileOfOneRun) {
  constexpr int Rounds = 4;
  const std::string input = links(300);
  const ProcessResult reference = runShell("--json -j 4 -o whole.json", input);
  ASSERT_EQ(reference.exitCode, 1) << reference.err;  // the unknown shares fail
  const std::string whole = fileText(dir_ / "whole.json");
  int refusals = 0;
  for (int round = 0; round < Rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    fs::remove(dir_ / "both.json");
    const auto both = [&] { return runShell("--json -j 4 -o both.json --resume", input); };
    std::future<ProcessResult> first = std::async(std::launch::async, both);
    std::future<ProcessResult> second = std::async(std::launch::async, both);
    for (const ProcessResult& result : {first.get(), second.get()}) {
      EXPECT_TRUE(result.exitCode == 1 || result.exitCode == 2) << result.exitCode << result.err;
      if (result.exitCode == 2) {
        ++refusals;
        EXPECT_EQ(result.err, "drovane-cli: both.json: another run is writing to it; it is left as it is\n");
      }
    }
    EXPECT_EQ(fileText(dir_ / "both.json"), whole);
  }
  RecordProperty("refusals", refusals);
}

}  // namespace
}  // namespace drovane
