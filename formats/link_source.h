// The links of one run, in input order: the links given on the command line,
// where "-" stands for the lines of standard input, or standard input alone
// when no link was given.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "formats/input_arguments.h"
#include "formats/input_lines.h"

namespace drovane {

class LinkSource {
 public:
  LinkSource(std::vector<std::string> arguments, std::istream& in);

  // The next link, or nothing when all are taken. Not thread-safe.
  std::optional<InputLine> next();

  // How many links there are when that is known before reading them, that is
  // when standard input is not among them.
  std::optional<std::size_t> knownCount() const;

  // Why reading standard input failed; empty while it did not.
  const std::string& error() const { return input_.error(); }

 private:
  InputArguments arguments_;
  bool readingInput_ = false;
  LineReader input_;
};

}  // namespace drovane
