#include "formats/found_link_source.h"

#include <algorithm>
#include <utility>

#include "convert/extraction_code.h"
#include "convert/share_link_finder.h"

namespace drovane {

FoundLinkSource::FoundLinkSource(std::vector<std::string> arguments, std::istream& in)
    : arguments_(std::move(arguments)), input_(in) {}

std::optional<InputLine> FoundLinkSource::next() {
  while (ready_.empty()) {
    if (!findMore()) return std::nullopt;
  }
  InputLine line = std::move(ready_.front());
  ready_.pop_front();
  return line;
}

bool FoundLinkSource::findMore() {
  if (readingInput_) {
    if (readInputBlock()) return true;
    readingInput_ = false;
  }
  const std::optional<InputArguments::Turn> turn = arguments_.next();
  if (!turn) return false;
  if (turn->standardInput) {
    readingInput_ = true;
  } else {
    takeLinks(turn->text, turn->text.size());
  }
  return true;
}

// A link that starts early enough in the window ends inside it, and so does
// the stretch after it where its code may stand, so only those are taken; the rest of the window is searched again with the next
// block after it. At the end of the text every link is taken.
bool FoundLinkSource::readInputBlock() {
  const std::size_t kept = window_.size();
  window_.resize(kept + BlockBytes);
  const std::size_t got = input_.read(window_.data() + kept, BlockBytes);
  window_.resize(kept + got);
  const bool atEnd = got == 0;
  if (atEnd && window_.empty()) return false;
  const std::size_t takenBefore = atEnd ? window_.size() : window_.size() - std::min(window_.size(), LongestFoundLink + ExtractionCodeReach);
  const std::size_t searched = std::max(takenBefore, takeLinks(window_, takenBefore));
  window_.erase(0, atEnd ? window_.size() : searched);
  return true;
}

std::size_t FoundLinkSource::takeLinks(std::string_view text, std::size_t takenBefore) {
  std::size_t lastEnd = 0;
  for (FoundLink& found : findShareLinks(text)) {
    if (found.start >= takenBefore) break;
    lastEnd = found.end;
    if (taken_.insert(found.link)) ready_.push_back(InputLine{.text = std::move(found.link), .extractionCode = std::move(found.code)});
  }
  return lastEnd;
}

}  // namespace drovane
