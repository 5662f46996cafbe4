#include <random>
#include <string>

#include "formats/careful_save.h"

namespace drovane {

// ".drovane-" and ten letters or digits: 36^10 names, and 19 bytes, well
// within any file system's limit whatever the saved name's length.
std::filesystem::path temporarySaveName() {
  static constexpr std::string_view Characters = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, Characters.size() - 1);
  std::string name = ".drovane-";
  for (int i = 0; i < 10; ++i) name += Characters[pick(generator)];
  return name;
}

}  // namespace drovane
