#include "cli/command_line.h"

#include <CLI/CLI.hpp>

namespace drovane {
namespace {

constexpr const char* kDescription =
    "Converts share links between their short form (http://HOST/s/CODE) and their long form\n"
    "(http://HOST/share/link?shareid=ID&uk=KEY) by fetching the page each link names.\n"
    "Without s2l or l2s each link's path picks the direction. With no LINK, or LINK \"-\",\n"
    "links are read from standard input, one per line; blank lines are skipped.";

constexpr const char* kFooter =
    "Standard output has one line per link, in input order: the converted link, or an empty\n"
    "line where conversion failed (why is on standard error).\n"
    "Exit codes: 0 every link converted, 1 some link failed, 2 usage error.";

struct Parser {
  CLI::App app{kDescription, "drovane-cli"};
  CliOptions options;
  std::vector<std::string> shortLinks;
  std::vector<std::string> longLinks;
  CLI::App* shortToLong = nullptr;
  CLI::App* longToShort = nullptr;

  Parser() {
    app.footer(kFooter);
    app.set_version_flag("--version", "drovane-cli " DROVANE_VERSION);
    app.add_flag("--json", options.json, "one JSON object per line: input, outcome, link, reason, status");
    app.add_option("-j,--jobs", options.jobs, "links fetched in parallel")
        ->check(CLI::Range(1, kMaxJobs))
        ->capture_default_str();
    app.add_option("LINK", options.links, "links to convert; \"-\" reads standard input");
    shortToLong = app.add_subcommand("s2l", "convert short links to long")->fallthrough();
    longToShort = app.add_subcommand("l2s", "convert long links to short")->fallthrough();
    shortToLong->add_option("LINK", shortLinks, "short links; \"-\" reads standard input");
    longToShort->add_option("LINK", longLinks, "long links; \"-\" reads standard input");
    app.require_subcommand(0, 1);
  }

  // Links stand either before all subcommands, or after one.
  void takeSubcommandLinks() {
    CLI::App* chosen = shortToLong->parsed() ? shortToLong : longToShort->parsed() ? longToShort : nullptr;
    if (!chosen) return;
    if (!options.links.empty()) throw CLI::ValidationError("links must follow " + chosen->get_name());
    options.mode = chosen == shortToLong ? Mode::ShortToLong : Mode::LongToShort;
    options.links = chosen == shortToLong ? shortLinks : longLinks;
  }
};

}  // namespace

ParsedCommandLine parseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  Parser parser;
  try {
    parser.app.parse(argc, argv);
    parser.takeSubcommandLinks();
  } catch (const CLI::CallForVersion& version) {
    out << version.what() << "\n";
    return {std::nullopt, kExitAllConverted};
  } catch (const CLI::ParseError& error) {
    const bool helpAsked = parser.app.exit(error, out, err) == 0;
    return {std::nullopt, helpAsked ? kExitAllConverted : kExitUsageError};
  }
  return {std::move(parser.options), kExitAllConverted};
}

}  // namespace drovane
