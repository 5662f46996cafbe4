/*
 * Turns one LinkReport into a one-line JSON object whose keys keep the order input, outcome, link,
 * reason, status. An empty text or a status of 0 becomes null.
 */
#include "cli/json_line.h"

#include <nlohmann/json.hpp>

namespace drovane {
namespace {

std::string_view outcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Converted: return "converted";
    case Outcome::EmptyInput: return "empty_input";
    case Outcome::Failed: return "failed";
  }
  return "failed";
}

using Json = nlohmann::ordered_json;

Json textOrNull(const std::string& text) { return text.empty() ? Json() : Json(text); }

}  // namespace

std::string jsonLine(const LinkReport& report) {
  const Json line = {
      {"input", report.input},
      {"outcome", outcomeName(report.outcome)},
      {"link", textOrNull(report.link)},
      {"reason", textOrNull(report.reason)},
      {"status", report.status == 0 ? Json() : Json(report.status)},
  };
  // Indent -1 keeps the object on one line; the replace handler writes U+FFFD for invalid UTF-8
  // instead of throwing.
  return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace drovane
