// Saves that lose nothing: what a name stands for, its mode, its owner, its
// other names and any file beside it stay as they were; a save that fails
// says why, leaves the old text, and leaves no file of its own behind.
#include "formats/careful_save.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <future>
#endif

#include "testsupport/scratch_folder.h"

namespace drovane {
namespace {

namespace fs = std::filesystem;
using testing::fileText;
using testing::ScratchFolder;
using testing::writeFile;

constexpr std::string_view NewText = "http://a.example/share/link?shareid=7&uk=8\r\n";
// At 49 bytes against NewText's 44, a write over the old file that did not truncate it would leave
// the old text's last 5 bytes after the new.
constexpr std::string_view OldText = "an older, longer text that must not show through\n";

// 255 bytes, the longest name file systems take.
const std::string LongestName = std::string(251, 'n') + ".txt";

// Only the folder's own entries, not those of its subfolders, so a temporary left beside the saved
// file shows up as a name that namesAfter lacks.
std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

void makeReadOnly(const fs::path& path) {
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

// Gives back only the owner's write bit, which is enough for the test's user, who made the file or
// folder, to change it again.
void makeWritable(const fs::path& path) { fs::permissions(path, fs::perms::owner_write, fs::perm_options::add); }

// One row of the table: prepare fills the scratch folder, file is saved with NewText, and check,
// where one is given, runs after the checks that every row gets.
struct SaveCase {
  const char* name;
  std::function<void(const fs::path& folder)> prepare;
  std::string file;  // saved, relative to the folder
  SaveProblem problem;
  std::set<std::string> namesAfter;  // the folder's, none of the save's own among them
  std::function<void(const fs::path& folder, const SaveResult& result)> check;
};

void expectText(const fs::path& file, std::string_view text) { EXPECT_EQ(fileText(file), text) << file; }

void checkSaved(const SaveCase& row) {
  SCOPED_TRACE(row.name);
  ScratchFolder folder{"careful-save"};
  if (row.prepare) row.prepare(folder.path());
  const SaveResult result = saveCarefully(folder / row.file, NewText);
  EXPECT_EQ(result.problem, row.problem) << "error " << result.error.value() << " at step "
                                         << static_cast<int>(result.failedStep) << ": " << result.error.message();
  // These two lines hold the result's three fields to agree: a failure has both an error code and
  // a step, and a success has neither.
  EXPECT_EQ(result.ok(), !result.error) << result.error.message();
  EXPECT_EQ(result.ok(), result.failedStep == SaveStep::None);
  // An exact match, so both a leftover temporary and a file the save removed fail the row.
  EXPECT_EQ(namesIn(folder.path()), row.namesAfter);
  if (row.check) row.check(folder.path(), result);
}

#ifndef _WIN32
// Root may write where the modes say no one may. For as long as it lives,
// the thread gives that power up, so that the refusals show as they would to
// any user; it keeps the power to give files away, which the owner's row
// needs.
class WithoutOverridingModes {
 public:
  // If capget fails, nothing is dropped, and the destructor then restores nothing.
  WithoutOverridingModes() {
    if (syscall(SYS_capget, &header_, kept_) != 0) return;
    __user_cap_data_struct lesser[2] = {kept_[0], kept_[1]};
    // Both capabilities number below 32, so they sit in the first of the two 32-bit words.
    lesser[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    dropped_ = syscall(SYS_capset, &header_, lesser) == 0;
  }
  ~WithoutOverridingModes() {
    if (dropped_) syscall(SYS_capset, &header_, kept_);
  }
  WithoutOverridingModes(const WithoutOverridingModes&) = delete;
  WithoutOverridingModes& operator=(const WithoutOverridingModes&) = delete;

 private:
  // Version 3 of the interface takes two data words; pid 0 names the calling thread, so other
  // threads keep their powers.
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct kept_[2]{};
  bool dropped_ = false;
};

// A failed stat counts as a test failure, and the zeroed status is returned so that the row's
// remaining checks still run.
struct stat statusOf(const fs::path& file) {
  struct stat status {};
  EXPECT_EQ(stat(file.c_str(), &status), 0) << file;
  return status;
}

// The mask can only be read by setting it, so it is set to 0 and put straight back.
mode_t currentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}
#endif

std::vector<SaveCase> portableCases() {
  return {
      {"a new file, with a new file's mode", {}, "results.txt", SaveProblem::None, {"results.txt"},
       [](const fs::path& folder, const SaveResult&) {
         expectText(folder / "results.txt", NewText);
#ifndef _WIN32
         EXPECT_EQ(statusOf(folder / "results.txt").st_mode & 07777, 0666 & ~currentUmask());
#endif
       }},
      {"a file is replaced whole", [](const fs::path& folder) { writeFile(folder / "results.txt", OldText); },
       "results.txt", SaveProblem::None, {"results.txt"},
       [](const fs::path& folder, const SaveResult&) { expectText(folder / "results.txt", NewText); }},
      {"a file named as a save's own once was is no concern of the save",
       [](const fs::path& folder) {
         // The save's temporary names begin with ".drovane-", so a file with any other name beside
         // the saved one must keep its text.
         writeFile(folder / "results.txt", OldText);
         writeFile(folder / "results.txt.partial", "the user's own");
       },
       "results.txt", SaveProblem::None, {"results.txt", "results.txt.partial"},
       [](const fs::path& folder, const SaveResult&) {
         expectText(folder / "results.txt", NewText);
         expectText(folder / "results.txt.partial", "the user's own");
       }},
      {"the longest name there is", [](const fs::path& folder) { writeFile(folder / LongestName, OldText); },
       LongestName, SaveProblem::None, {LongestName},
       [](const fs::path& folder, const SaveResult&) { expectText(folder / LongestName, NewText); }},
      {"a read-only file is refused",
       [](const fs::path& folder) {
         writeFile(folder / "results.txt", OldText);
         makeReadOnly(folder / "results.txt");
       },
       "results.txt", SaveProblem::ReadOnlyFile, {"results.txt"},
       [](const fs::path& folder, const SaveResult& result) {
         EXPECT_EQ(result.failedStep, SaveStep::Inspect);
         // Write comes back before the file is read, so the test's user can change or remove it
         // again.
         makeWritable(folder / "results.txt");
         expectText(folder / "results.txt", OldText);
       }},
      {"a folder that is not there", {}, "missing/results.txt", SaveProblem::FolderMissing, {}, {}},
  };
}

#ifndef _WIN32
// The rows for what only POSIX systems have: links, devices, FIFOs, modes
// and owners. fifoText is what a reader of the FIFO's row got.
std::vector<SaveCase> posixCases(std::future<std::string>& fifoText, struct stat& before) {
  // fifoText and before are set by a row's prepare and read by its check, so they live in the
  // caller.
  return {
      {"a link's file is written and the link stays",
       [](const fs::path& folder) {
         writeFile(folder / "target.txt", OldText);
         // The target is relative and is read against the link's own folder, so the save must
         // follow it the way the kernel does.
         fs::create_symlink("target.txt", folder / "link.txt");
       },
       "link.txt", SaveProblem::None, {"link.txt", "target.txt"},
       [](const fs::path& folder, const SaveResult&) {
         EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
         expectText(folder / "target.txt", NewText);
       }},
      {"a link to no file yet makes the file it names",
       [](const fs::path& folder) { fs::create_symlink(folder / "made.txt", folder / "link.txt"); }, "link.txt",
       SaveProblem::None, {"link.txt", "made.txt"},
       [](const fs::path& folder, const SaveResult&) {
         // The link points to the absolute path of a file that is not there yet; the save creates
         // that file and keeps the link.
         EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
         expectText(folder / "made.txt", NewText);
       }},
      {"a full device says so and stays a device",
       [](const fs::path& folder) { fs::create_symlink("/dev/full", folder / "full"); }, "full",
       SaveProblem::NoSpace, {"full"},
       [](const fs::path&, const SaveResult& result) {
         // /dev/full is a character device, so it is written in place, where every write fails for
         // lack of space.
         EXPECT_EQ(result.error, std::errc::no_space_on_device);
         EXPECT_EQ(result.failedStep, SaveStep::Write);
         EXPECT_TRUE(fs::is_character_file("/dev/full"));
       }},
      {"a FIFO's reader gets the text and the FIFO stays",
       [&fifoText](const fs::path& folder) {
         ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
         // The reader starts first, because an open of a FIFO for writing waits until a reader has
         // it open.
         fifoText = std::async(std::launch::async, [fifo = folder / "pipe"] { return fileText(fifo); });
       },
       "pipe", SaveProblem::None, {"pipe"},
       [&fifoText](const fs::path& folder, const SaveResult&) {
         // A reader still waiting for a writer (the save never came) is
         // let go with nothing.
         while (fifoText.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
           // With O_NONBLOCK the open fails at once when no reader is waiting, so the loop never
           // hangs on it.
           const int writer = open((folder / "pipe").c_str(), O_WRONLY | O_NONBLOCK);
           if (writer >= 0) close(writer);
         }
         EXPECT_EQ(fifoText.get(), NewText);
         EXPECT_TRUE(fs::is_fifo(folder / "pipe"));
       }},
      {"a private file keeps its mode and owner",
       [&before](const fs::path& folder) {
         writeFile(folder / "results.txt", OldText);
         // 0600, unlike the 0644 that a new file gets under a umask of 022, shows whether the old
         // mode was carried over.
         ASSERT_EQ(chmod((folder / "results.txt").c_str(), 0600), 0);
         // Root can pass it to another group, which the save must keep.
         (void)chown((folder / "results.txt").c_str(), static_cast<uid_t>(-1), 65534);
         // Taken after the chown, so the check compares with whatever group the file ended up
         // with, whether or not the chown was allowed.
         before = statusOf(folder / "results.txt");
       },
       "results.txt", SaveProblem::None, {"results.txt"},
       [&before](const fs::path& folder, const SaveResult&) {
         const struct stat after = statusOf(folder / "results.txt");
         EXPECT_EQ(after.st_mode & 07777, 0600u);
         EXPECT_EQ(after.st_uid, before.st_uid);
         EXPECT_EQ(after.st_gid, before.st_gid);
         expectText(folder / "results.txt", NewText);
       }},
      {"both names of a file with two see the new text",
       [](const fs::path& folder) {
         writeFile(folder / "a.txt", OldText);
         // A second name makes the link count 2, which sends the save to write a.txt in place.
         fs::create_hard_link(folder / "a.txt", folder / "b.txt");
       },
       "a.txt", SaveProblem::None, {"a.txt", "b.txt"},
       [](const fs::path& folder, const SaveResult&) {
         expectText(folder / "b.txt", NewText);
         // A rename would have put a new file under a.txt alone, leaving b.txt with the old text
         // and a count of 1 for each name.
         EXPECT_EQ(fs::hard_link_count(folder / "a.txt"), 2u);
       }},
      {"a read-only folder refuses and keeps the old file",
       [](const fs::path& folder) {
         fs::create_directory(folder / "locked");
         writeFile(folder / "locked" / "results.txt", OldText);
         // Only the folder loses write: the file stays writable and passes inspection, and the
         // save then fails when it creates its temporary.
         makeReadOnly(folder / "locked");
       },
       "locked/results.txt", SaveProblem::PermissionDenied, {"locked"},
       [](const fs::path& folder, const SaveResult& result) {
         EXPECT_EQ(result.failedStep, SaveStep::CreateTemporary);
         makeWritable(folder / "locked");
         EXPECT_EQ(namesIn(folder / "locked"), std::set<std::string>{"results.txt"});
         expectText(folder / "locked" / "results.txt", OldText);
       }},
      {"a folder in the name's place is left alone",
       [](const fs::path& folder) { fs::create_directories(folder / "taken" / "inside"); }, "taken",
       SaveProblem::Other, {"taken"},
       [](const fs::path& folder, const SaveResult&) { EXPECT_TRUE(fs::is_directory(folder / "taken" / "inside")); }},
  };
}
#endif

TEST(CarefulSave, EachKindOfFileKeepsWhatItIs) {
  std::vector<SaveCase> rows = portableCases();
#ifndef _WIN32
  // Held through every row, the portable ones too, so that root meets the read-only refusals as
  // any user would.
  WithoutOverridingModes asAnyUser;
  std::future<std::string> fifoText;
  struct stat before {};
  std::vector<SaveCase> posixRows = posixCases(fifoText, before);
  rows.insert(rows.end(), posixRows.begin(), posixRows.end());
#endif
  for (const SaveCase& row : rows) checkSaved(row);
}

}  // namespace
}  // namespace drovane
