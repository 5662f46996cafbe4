#include "cli/help_layout.h"

#include <utility>

namespace drovane {
namespace {

class HelpLayout : public CLI::Formatter {
 public:
  explicit HelpLayout(std::string usageLine) : usageLine_(std::move(usageLine)) {}

  std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override {
    if (mode == CLI::AppFormatMode::Sub) return make_expanded(app);
    // Each section after the description starts with its own blank line.
    return make_usage(app, std::move(name)) + make_description(app) + make_groups(app, mode) +
           make_subcommands(app, mode) + "\n" + make_footer(app);
  }

  std::string make_usage(const CLI::App*, std::string) const override { return "Usage: " + usageLine_ + "\n"; }

  // An option's value name and default only: the rules between options are
  // in their descriptions, and checked when parsing.
  std::string make_option_opts(const CLI::Option* option) const override {
    if (option->get_type_size() == 0) return {};
    std::string opts = " " + option->get_type_name();
    if (!option->get_default_str().empty()) opts += "=" + option->get_default_str();
    return opts;
  }

 private:
  std::string usageLine_;
};

}  // namespace

std::shared_ptr<CLI::Formatter> makeHelpLayout(std::string usageLine) {
  return std::make_shared<HelpLayout>(std::move(usageLine));
}

}  // namespace drovane
