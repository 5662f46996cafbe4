// The layout of `drovane-cli --help`: the usage line first, as people and
// scripts look for it, then a short description, the options, the commands
// and the footer (exit codes, environment). Meant for the top-level parser
// only: the tool answers --help after a subcommand with the same text.
#pragma once

#include <memory>
#include <string>

#include <CLI/CLI.hpp>

namespace drovane {

// A formatter for the top-level parser whose usage line is usageLine (without
// "Usage: " or line end). Positional arguments are left for the description
// to explain.
std::shared_ptr<CLI::Formatter> makeHelpLayout(std::string usageLine);

}  // namespace drovane
