// The inputs of one run, in order: links (see link_source.h), the links
// found in free text (see found_link_source.h), or the records of CSV on
// standard input (see csv_links.h).
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "formats/csv_links.h"
#include "formats/found_link_source.h"
#include "formats/link_source.h"

namespace drovane {

class BatchInput {
 public:
  enum class LinkReading {
    OneALine,     // each argument a link, and standard input one a line
    FoundInText,  // the links found in the arguments' and standard input's text
  };

  // Links from the arguments and standard input.
  BatchInput(std::vector<std::string> arguments, std::istream& in, LinkReading reading = LinkReading::OneALine);
  // CSV from standard input, its links in the column asked for (see
  // chooseLinkColumn); reads the header. Check error() before use.
  BatchInput(std::istream& in, std::string_view wantedColumn);

  // The next input, or nothing at the end. Not thread-safe.
  std::optional<BatchItem> next();

  // How many inputs there are, when that is known before reading them.
  std::optional<std::size_t> knownCount() const;

  // The CSV input's header; "link" for links found in text, which carry
  // their link as a record of one field; empty for links one a line and for
  // CSV without records.
  const CsvRecord& header() const;

  // Why the input cannot be read (further); empty while it can.
  std::string error() const;

 private:
  std::optional<BatchItem> foundItem();

  std::optional<LinkSource> links_;
  std::optional<FoundLinkSource> found_;
  std::optional<CsvLinkSource> csv_;
  bool started_ = true;
};

}  // namespace drovane
