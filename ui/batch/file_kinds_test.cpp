#include "ui/batch/file_kinds.h"

#include <gtest/gtest.h>

#include "ui/batch/file_names.h"

namespace drovane {
namespace {

// Whatever kind is chosen, a name that has an ending keeps it, and one
// without gets the chosen kind's: so the file reads back as the kind it was
// saved as.
TEST(SavedFileName, AddsTheChosenKindsEndingOnlyWhereThereIsNone) {
  const struct {
    const char* chosen;
    std::size_t kind;
    const char* saved;
  } cases[] = {
      {"/home/user/results", 0, "/home/user/results.txt"},
      {"/home/user/results", 1, "/home/user/results.csv"},
      {"/home/user/results.csv", 0, "/home/user/results.csv"},
      {"/home/user/results.txt", 1, "/home/user/results.txt"},
      {"/home/user/results.tar.gz", 1, "/home/user/results.tar.gz"},
      {"/home/user/.hidden", 0, "/home/user/.hidden.txt"},
      {"/home/user/results", 7, "/home/user/results.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    EXPECT_EQ(savedFileName(c.chosen, c.kind), std::filesystem::path(c.saved));
  }
}

TEST(SaveFileKinds, EachIsSavedAsWhatItsEndingReadsBackAs) {
  for (std::size_t kind = 0; kind < saveFileKinds().size(); ++kind) {
    const bool csv = saveFileKinds()[kind].endings.front() == ".csv";
    EXPECT_EQ(isCsvFileName(savedFileName("links", kind)), csv) << kind;
  }
}

}  // namespace
}  // namespace drovane
