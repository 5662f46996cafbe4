// The inputs a run names on its command line, in order: each argument, where
// "-" stands for standard input, or standard input alone when none was given.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace drovane {

class InputArguments {
 public:
  explicit InputArguments(std::vector<std::string> arguments);

  struct Turn {
    bool standardInput = false;  // standard input's turn to be read
    std::string text{};          // else the argument
  };

  // The next turn, or nothing after the last.
  std::optional<Turn> next();

  // How many arguments there are, when standard input is not among them.
  std::optional<std::size_t> countWithoutStandardInput() const;

 private:
  std::vector<std::string> arguments_;
  std::size_t next_ = 0;
};

}  // namespace drovane
