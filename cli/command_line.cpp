/*
 * Builds the tool's CLI11 parser around a CliOptions record that its options write into directly,
 * and turns one argv into options or an exit code. parseCommandLine makes a Parser and lets CLI11
 * parse and run the per-option validators. takeSubcommandLinks then moves links given after s2l or
 * l2s into the record. Only then does checkCombinations refuse what needs() and excludes() cannot
 * express, since it looks at the links as finally placed. Help, version and every parse or
 * validation error come back as exceptions and end in an exit code with no options.
 */
#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <cmath>

#include "cli/help_layout.h"
#include "drovane_version.h"
#include "formats/csv_links.h"
#include "text/seconds_text.h"

namespace drovane {
namespace {

constexpr const char* Usage = "drovane-cli [OPTIONS] [s2l|l2s] [LINK...]";

constexpr const char* Description =
    "Converts share links between their short form (http://HOST/s/CODE) and their long form\n"
    "(http://HOST/share/link?shareid=ID&uk=KEY) by fetching the page each link names.\n"
    "Without s2l or l2s each link's path picks the direction. With no LINK, or LINK \"-\",\n"
    "links are read from standard input, one per line; blank lines are skipped.";

// Examples, Output, the exit code list and Environment make up the help's footer, in that order.
constexpr const char* Examples =
    "Examples:\n"
    "  drovane-cli --json -j 16 < links.txt          JSON lines, 16 fetches at once\n"
    "  drovane-cli -o out.txt < links.txt            results into out.txt\n"
    "  drovane-cli -o out.txt --resume < links.txt   take an interrupted run up again\n"
    "  drovane-cli --retry 3 < links.txt             retry time-outs, 429, 503 and such up to 3 times\n"
    "  drovane-cli --per-host 2 < links.txt          at most 2 fetches at once to any one host\n"
    "  drovane-cli --rate 1 < links.txt              at most 1 fetch a second to any one host\n"
    "  drovane-cli --csv < in.csv > out.csv          CSV in, CSV out with the result columns\n"
    "  drovane-cli --csv --column 3 < in.csv         links from the third column\n"
    "  drovane-cli --find-links < post.txt           every share link found in a post\n"
    "  drovane-cli --find-links --with-code < post.txt   each with its extraction code\n"
    "  drovane-cli --find-links --csv < post.txt     a spreadsheet of a post's links\n";

constexpr const char* Output =
    "Standard output (or the -o file) has one line per link, in input order: the converted\n"
    "link, or an empty line where conversion failed (why is on standard error). With --csv\n"
    "it has the input's records with the columns converted, code, outcome, reason and status\n"
    "added (and attempts with --retry); a record without a link keeps its place.\n"
    "A private share's extraction code (提取码, 4 letters and digits) travels with its link:\n"
    "with --find-links it is taken from the link (?pwd=CODE) or from beside it (提取码, 密码,\n"
    "访问码, code or pwd, on the link's line or the next non-empty one, before the next\n"
    "link); with --csv from a column headed code, pwd, 提取码 or 密码. JSON gives it as\n"
    "\"code\" (null when none), CSV in the code column, plain output with --with-code as\n"
    "\"LINK 提取码: CODE\".\n"
    "A link met again in the run is fetched once: it repeats its first result (in JSON\n"
    "with \"repeat\": true and \"attempts\": 0) unless --fetch-repeats is given.\n"
    "For a public service, be gentle: --per-host 2 --rate 1 --retry 3 keeps a batch polite,\n"
    "and a host that answers 429 or 503 is slowed down for the rest of the run anyway.\n";

constexpr const char* Environment =
    "Environment:\n"
    "  http_proxy   proxy for http:// links, as http://HOST:PORT\n"
    "  https_proxy  proxy for https:// links\n"
    "  no_proxy     comma-separated hosts (or *) reached without the proxy\n"
    "  SSL_CERT_FILE\n"
    "               PEM file of the certificate authorities trusted for https:// links,\n"
    "               instead of the system's\n"
    "On Windows the system's proxy settings and certificates are used instead.";

std::string_view usageHint() { return " (see drovane-cli --help)"; }

// "Exit codes:" and one line per code, the meaning's further lines indented
// under its first.
std::string exitCodeList() {
  // Each code is padded to five characters after two spaces, so meanings start in column eight: "
  // 0    every link converted", "  129  ended by SIGHUP, the same way".
  std::string list = "Exit codes:\n";
  for (const ExitCodeMeaning& exit : ExitCodes) {
    std::string code = std::to_string(exit.code);
    code.resize(5, ' ');
    list += "  " + code;
    // A line break in a meaning continues on a line of seven spaces, under the meaning's first
    // character.
    for (const char c : exit.meaning) list += c == '\n' ? std::string("\n       ") : std::string(1, c);
    list += '\n';
  }
  return list;
}

// The names --column takes by default, as a list in words.
std::string defaultColumnNames() {
  std::string names;
  for (std::size_t i = 0; i < LinkColumnNames.size(); ++i) {
    // The first name gets no separator, the last " or ", the rest ", ": names a, b, c read "a, b
    // or c", and a single name stands alone.
    names += i == 0 ? "" : i + 1 == LinkColumnNames.size() ? " or " : ", ";
    names += LinkColumnNames[i];
  }
  return names;
}

// The job count as a whole number in range, with a message that says what is
// wrong with it otherwise.
std::string checkJobCount(const std::string& text) {
  int value = 0;
  const char* const end = text.data() + text.size();
  // from_chars takes no leading spaces or plus sign, so " 8" and "+8" are refused; "8x" parses 8
  // but stops short of the end and is refused too.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  const std::string range = " (1 to " + std::to_string(MaxJobs) + ")";
  // On overflow from_chars leaves value untouched, so this case is told apart before value is
  // read; "-3" parses and fails the range test below.
  if (error == std::errc::result_out_of_range) return text + " is out of range" + range;
  if (error != std::errc() || stop != end) return "'" + text + "' is not a number" + range;
  if (value < 1 || value > MaxJobs) return text + " is out of range" + range;
  return {};
}

// A rate is a number of fetches a second, such as 2 or 0.5, and no slower
// than one a day: a rate so small that the second fetch would wait for ever
// is a mistake, not a wish.
std::string checkRate(const std::string& text) {
  double value = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The negated comparison also refuses NaN, which compares false with everything, and isfinite
  // refuses "inf", which from_chars accepts: "0.5" passes, "0" and "nan" do not.
  if (error != std::errc() || stop != end || !(value >= MinRate) || !std::isfinite(value)) {
    return "'" + text + "' is not a rate of at least one fetch a day (" + std::to_string(MinRate) + ")";
  }
  return {};
}

// A time-out in seconds, such as 30 or 2.5, from a millisecond to a day.
std::optional<std::chrono::milliseconds> timeoutOf(const std::string& text) {
  double seconds = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, seconds);
  // The seconds are compared with the millisecond bounds as a double duration, so 0.0005 falls
  // below MinTimeout instead of being rounded up to it.
  const std::chrono::duration<double> asked(seconds);
  if (error != std::errc() || stop != end || !(asked >= MinTimeout && asked <= MaxTimeout)) return std::nullopt;
  // Rounded to the nearest millisecond: "2.5" gives 2500 ms and "0.0014" gives 1 ms.
  return std::chrono::milliseconds(std::llround(seconds * 1000));
}

// The timeout options' validator; because it accepts only what timeoutOf parses, the callback in
// addTimeout can dereference timeoutOf's result.
std::string checkTimeout(const std::string& text) {
  if (timeoutOf(text)) return {};
  return "'" + text + "' is not a number of seconds from " + secondsText(MinTimeout) + " to " +
         secondsText(MaxTimeout);
}

// "-o ''" names no file; standard output is "-o -".
std::string checkOutputName(const std::string& text) {
  // An empty message tells CLI11 the value is accepted.
  return text.empty() ? "an empty FILE name; - writes to standard output" : "";
}

// Owns the app together with the members its options are bound to and that the lambdas reach
// through this, so it must stay where it is built for the whole parse.
struct Parser {
  CLI::App app{Description, "drovane-cli"};
  CliOptions options;
  // Filled by the LINK positionals of s2l and l2s, and copied into options.links by
  // takeSubcommandLinks.
  std::vector<std::string> shortLinks;
  std::vector<std::string> longLinks;
  CLI::App* shortToLong = nullptr;
  CLI::App* longToShort = nullptr;

  Parser() {
    app.formatter(makeHelpLayout(Usage));
    app.footer(std::string(Examples) + "\n" + Output + "\n" + exitCodeList() + "\n" + Environment);
    app.set_help_flag("-h,--help", "show this help and exit");
    // Makes parse throw CLI::CallForVersion with this text, which parseCommandLine writes out.
    app.set_version_flag("--version", "drovane-cli " DROVANE_VERSION, "show the version and exit");
    // The option handles kept here and for -o and --csv feed the needs() and excludes() rules set
    // below.
    CLI::Option* const json = app.add_flag("--json", options.json, "one JSON object per line: input, outcome, link, code, reason, status, attempts");
    // Empty validator descriptions keep the checks' names out of the help, and capture_default_str
    // shows the default of DefaultJobs there.
    app.add_option("-j,--jobs", options.jobs, "links fetched in parallel, 1 to " + std::to_string(MaxJobs))
        ->check(CLI::Validator(checkJobCount, ""))
        ->type_name("N")
        ->capture_default_str();
    app.add_flag_callback("--no-progress", [this] { options.progress = false; }, "no progress line on standard error");
    CLI::Option* const output = app.add_option("-o,--output", options.output,
                   "write the results to FILE (- for standard output), each line flushed whole;\n"
                   "FILE is locked while the run writes it")
        ->check(CLI::Validator(checkOutputName, ""))
        ->type_name("FILE");
    // needs(output) only asks that -o be given; "-o -" passes it and is refused in
    // checkCombinations.
    app.add_flag("--resume", options.resume,
                 "with -o FILE, keep FILE's complete lines, check they match the input,\n"
                 "convert only the rest")
        ->needs(output);
    app.add_option("--retry", options.retries,
                   "retry time-outs, refused or broken connections and 408, 429, 5xx answers,\n"
                   "0 to " + std::to_string(MaxRetries) + " times")
        ->check(CLI::Range(0, MaxRetries).description(""))
        ->type_name("N")
        ->capture_default_str();
    // perHost stays an empty optional unless the option is given; so does rate below.
    app.add_option("--per-host", options.perHost,
                   "at most N fetches at once to any one host, 1 to " + std::to_string(MaxJobs))
        ->check(CLI::Range(1, MaxJobs).description(""))
        ->type_name("N");
    app.add_option("--rate", options.rate,
                   "at most R fetches started per second to any one host; at least one a day\n"
                   "(R from " + std::to_string(MinRate) + ")")
        ->check(CLI::Validator(checkRate, ""))
        ->type_name("R");
    addTimeout("--connect-timeout", options.timeouts.connect,
               "give up on a server that has not taken the connection (TLS handshake\n"
               "included) within SECONDS (default " + secondsText(DefaultConnectTimeout) + ")");
    addTimeout("--max-time", options.timeouts.total,
               "give up on a fetch (redirects included) that takes longer than SECONDS\n"
               "in all (default " + secondsText(DefaultTotalTimeout) + "); a server that sends nothing for " +
                   secondsText(DefaultIdleTimeout) + " s is given\nup on sooner");
    CLI::Option* const csv =
        app.add_flag("--csv", options.csv, "read CSV from standard input and write it back with the result columns;\n"
                     "with --find-links, write the links found as CSV")
            ->excludes(json);
    // needs(csv) cannot refuse this option together with --find-links; checkCombinations does.
    app.add_option("--column", options.column,
                   "with --csv, the column of the links, by header name or 1-based number;\n"
                   "by default the first named " + defaultColumnNames() + ",\nelse the first")
        ->needs(csv)
        ->type_name("NAME");
    app.add_flag_callback("--fetch-repeats", [this] { options.fetchRepeats = true; },
                          "fetch every line, even a link met before in the run (not with --find-links,\n"
                          "which takes each link once)");
    app.add_flag("--find-links", options.findLinks,
                 "read free text (a post, a chat, a page's source) instead of one link a line,\n"
                 "and convert every share link found in it, each once, with its code; with\n"
                 "--csv, write a CSV of them (column link, then the result columns)");
    app.add_flag("--with-code", options.withCode,
                 "plain output: each converted link followed by its extraction code, as\n"
                 "\"LINK 提取码: CODE\", ready to paste into a post")
        ->excludes(json)
        ->excludes(csv);
    // Links before any subcommand land here; links after one land in that subcommand's own vector.
    app.add_option("LINK", options.links, "links to convert; \"-\" reads standard input");
    // fallthrough lets options written after s2l or l2s reach the main app, so "s2l --json" and
    // "--json s2l" parse alike.
    shortToLong = app.add_subcommand("s2l", "convert short links to long")->fallthrough()->group("Commands");
    longToShort = app.add_subcommand("l2s", "convert long links to short")->fallthrough()->group("Commands");
    shortToLong->add_option("LINK", shortLinks, "short links; \"-\" reads standard input");
    longToShort->add_option("LINK", longLinks, "long links; \"-\" reads standard input");
    app.require_subcommand(0, 1);
  }

  void addTimeout(const std::string& name, std::chrono::milliseconds& timeout, const std::string& description) {
    // The callback writes through a reference to a member of options, valid as long as this Parser
    // lives.
    app.add_option_function<std::string>(
           name, [&timeout](const std::string& text) { timeout = *timeoutOf(text); }, description)
        ->check(CLI::Validator(checkTimeout, ""))
        ->type_name("SECONDS");
  }

  // What the options' needs() and excludes() cannot say: the values that
  // name standard input and output, and a pair refused with the reason.
  void checkCombinations() const {
    if (options.resume && options.output == "-") throw CLI::ValidationError("--resume needs -o FILE, not -");
    if (options.findLinks && options.fetchRepeats) {
      throw CLI::ValidationError("--fetch-repeats does not go with --find-links, which takes each link once");
    }
    if (options.findLinks && !options.column.empty()) {
      throw CLI::ValidationError("--column does not go with --find-links, whose links stand in no column");
    }
    // With --find-links, --csv shapes only the output, so LINKs of free text are allowed.
    if (!options.csv || options.findLinks) return;
    // Only no LINK or a single "-" means standard input: "--csv in.csv" or "--csv - -" is refused.
    const bool onlyStandardInput = options.links.empty() || options.links == std::vector<std::string>{"-"};
    if (!onlyStandardInput) throw CLI::ValidationError("--csv reads standard input; give no LINK");
  }

  // Links stand either before all subcommands, or after one.
  void takeSubcommandLinks() {
    // parsed() tells which subcommand the line named; with neither, the mode stays Auto and
    // options.links stays as given.
    CLI::App* chosen = shortToLong->parsed() ? shortToLong : longToShort->parsed() ? longToShort : nullptr;
    if (!chosen) return;
    // A link before the subcommand, as in "drovane-cli LINK s2l", is refused rather than joined
    // with the links after it.
    if (!options.links.empty()) throw CLI::ValidationError("links must follow " + chosen->get_name());
    options.mode = chosen == shortToLong ? Mode::ShortToLong : Mode::LongToShort;
    options.links = chosen == shortToLong ? shortLinks : longLinks;
  }
};

}  // namespace

ParsedCommandLine parseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  Parser parser;
  try {
    // Throws on help, version and any invalid value or combination of options.
    parser.app.parse(argc, argv);
    // Runs before checkCombinations, whose --csv check needs the subcommand's links already in
    // options.links.
    parser.takeSubcommandLinks();
    parser.checkCombinations();
  } catch (const CLI::CallForVersion& version) {
    out << version.what() << "\n";
    return {std::nullopt, ExitAllConverted};
  } catch (const CLI::Success&) {
    // The whole tool's help, also after s2l or l2s: the options are the same.
    out << parser.app.get_formatter()->make_help(&parser.app, "drovane-cli", CLI::AppFormatMode::Normal);
    return {std::nullopt, ExitAllConverted};
  } catch (const CLI::ParseError& error) {
    // Also reports the ValidationErrors thrown by takeSubcommandLinks and checkCombinations.
    err << "drovane-cli: " << error.what() << usageHint() << "\n";
    return {std::nullopt, ExitUsageError};
  }
  // Only a parse that threw nothing yields options; they are moved out, since the Parser goes away
  // with this call.
  return {std::move(parser.options), ExitAllConverted};
}

}  // namespace drovane
