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

 private:
  std::string usageLine_;
};

}  // namespace

std::shared_ptr<CLI::Formatter> makeHelpLayout(std::string usageLine) {
  return std::make_shared<HelpLayout>(std::move(usageLine));
}

}  // namespace drovane
