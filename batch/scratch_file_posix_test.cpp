/*
 * Checks where openScratchFile puts its file: in the folder TMPDIR names, or in /tmp when TMPDIR
 * is unset, with no name left behind. Each test reads the open file's folder back through
 * /proc/self/fd, and ScopedEnvironment confines its TMPDIR changes to the test.
 */
#include "batch/scratch_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "testsupport/scoped_environment.h"
#include "testsupport/scratch_folder.h"

namespace drovane {
namespace {

namespace fs = std::filesystem;

// Lets File close the stream even when an ASSERT leaves the test early.
struct Closer {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, Closer>;

// Where the open file was made: the kernel still knows its path once the
// name is gone.
fs::path folderOf(std::FILE* file) {
  return fs::read_symlink("/proc/self/fd/" + std::to_string(fileno(file))).parent_path();
}

TEST(ScratchFile, IsMadeWhereTmpdirSaysAndLeavesNoName) {
  const testing::ScratchFolder folder("scratch-file");
  testing::ScopedEnvironment environment;
  environment.set("TMPDIR", folder.path().string());
  const File file(openScratchFile());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(folderOf(file.get()), folder.path());
  // An empty folder with the file still open shows its name was already removed.
  EXPECT_TRUE(fs::is_empty(folder.path())) << "the file kept its name";
  // Writing, rewinding and reading back shows the stream is open both ways; back has room for
  // "kept" and its terminator.
  ASSERT_GE(std::fputs("kept", file.get()), 0);
  std::rewind(file.get());
  char back[8] = {};
  EXPECT_STREQ(std::fgets(back, sizeof back, file.get()), "kept");
}

TEST(ScratchFile, WithoutTmpdirGoesToTmpAndIntoAMissingFolderNowhere) {
  testing::ScopedEnvironment environment;
  environment.clear("TMPDIR");
  const File usual(openScratchFile());
  ASSERT_NE(usual, nullptr);
  EXPECT_EQ(folderOf(usual.get()), fs::path("/tmp"));
  // A folder that does not exist must give null rather than falling back to /tmp.
  environment.set("TMPDIR", "/nonexistent/drovane");
  EXPECT_EQ(File(openScratchFile()), nullptr);
}

}  // namespace
}  // namespace drovane
