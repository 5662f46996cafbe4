/*
 * Writes a link report as one compact JSON line and reads such lines back when a run resumes.
 * jsonLine builds an ordered object, so keys come out in the order written. judgeJsonLine checks a
 * kept line against its input by its literal prefix. resultInJsonLine parses the fields back into
 * a report. The prefix check holds only because jsonLine and jsonText serialize text the same way:
 * no spaces, no ASCII escaping, invalid UTF-8 replaced.
 */
#include "formats/json_line.h"

#include <nlohmann/json.hpp>

#include "formats/shown_text.h"

namespace drovane {
namespace {

using Json = nlohmann::ordered_json;

// Dumps the string with the same settings as jsonLine, so the prefix built from it matches
// jsonLine's bytes exactly.
std::string jsonText(const std::string& text) { return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace); }

// An empty text is written as null, and resultInJsonLine reads a null back as empty.
Json textOrNull(const std::string& text) { return text.empty() ? Json() : Json(text); }

}  // namespace

std::string jsonLine(const LinkReport& report) {
  Json line = {
      {"input", withoutPassword(report.input)},
      {"outcome", outcomeName(report.outcome)},
      {"link", textOrNull(report.link)},
      {"code", textOrNull(report.extractionCode)},
      {"reason", textOrNull(report.reason)},
      {"status", report.status == 0 ? Json() : Json(report.status)},
      {"attempts", report.attempts},
  };
  // The key is written only when true, so every other line keeps the same keys.
  if (report.repeat) line["repeat"] = true;
  return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

RecordVerdict judgeJsonLine(std::string_view line, const InputLine& input, const OutputLayout& layout) {
  // For input a the start is {"input":"a","outcome":" because the ordered keys put outcome right
  // after input.
  const std::string start = "{\"input\":" + jsonText(withoutPassword(input.text)) + ",\"outcome\":\"";
  // The prefix comparison is cheap, and accept validates the whole line without building an
  // object.
  if (!line.starts_with(start) || !Json::accept(line)) return RecordVerdict::Mismatch;
  const std::string_view outcome = line.substr(start.size(), line.find('"', start.size()) - start.size());
  return verdictOfOutcome(outcome, layout);
}

std::optional<LinkReport> resultInJsonLine(std::string_view line) {
  // With exceptions off, a parse error yields a discarded value, which is not an object.
  const Json parsed = Json::parse(line, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  const std::optional<Outcome> outcome = outcomeNamed(parsed.value("outcome", ""));
  if (!outcome) return std::nullopt;
  // A missing or non-string field reads as empty, the same as a null written for an empty text.
  const auto text = [&](const char* name) {
    const auto field = parsed.find(name);
    return field != parsed.end() && field->is_string() ? field->get<std::string>() : std::string();
  };
  const auto status = parsed.find("status");
  // A null or missing status reads as 0, the value jsonLine writes as null.
  const long statusValue = status != parsed.end() && status->is_number_integer() ? status->get<long>() : 0;
  LinkReport report{{}, *outcome, text("link"), text("reason"), statusValue};
  report.extractionCode = text("code");
  return report;
}

}  // namespace drovane
