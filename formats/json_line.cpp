#include "formats/json_line.h"

#include <nlohmann/json.hpp>

#include "formats/shown_text.h"

namespace drovane {
namespace {

using Json = nlohmann::ordered_json;

std::string jsonText(const std::string& text) { return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace); }

Json textOrNull(const std::string& text) { return text.empty() ? Json() : Json(text); }

}  // namespace

std::string jsonLine(const LinkReport& report) {
  Json line = {
      {"input", withoutPassword(report.input)},
      {"outcome", outcomeName(report.outcome)},
      {"link", textOrNull(report.link)},
      {"reason", textOrNull(report.reason)},
      {"status", report.status == 0 ? Json() : Json(report.status)},
      {"attempts", report.attempts},
  };
  if (report.repeat) line["repeat"] = true;
  return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

RecordVerdict judgeJsonLine(std::string_view line, const InputLine& input, const OutputLayout& layout) {
  const std::string start = "{\"input\":" + jsonText(withoutPassword(input.text)) + ",\"outcome\":\"";
  if (!line.starts_with(start) || !Json::accept(line)) return RecordVerdict::Mismatch;
  const std::string_view outcome = line.substr(start.size(), line.find('"', start.size()) - start.size());
  return verdictOfOutcome(outcome, layout);
}

}  // namespace drovane
