#include "batch/spilled_results.h"

#include <cstring>
#include <string>

#include "batch/scratch_file.h"

namespace drovane {
namespace {

// What stands before a result's link, reason and peer in the file.
struct RecordHead {
  Fingerprint link;
  std::int64_t status = 0;
  std::uint32_t linkSize = 0;
  std::uint32_t reasonSize = 0;
  std::uint32_t peerSize = 0;
  std::uint8_t outcome = 0;
  std::uint8_t code = 0;
};

std::size_t textsSize(const RecordHead& head) {
  return std::size_t{head.linkSize} + head.reasonSize + head.peerSize;
}

bool seekTo(std::FILE* file, std::uint64_t offset) {
#ifdef _WIN32
  return _fseeki64(file, static_cast<long long>(offset), SEEK_SET) == 0;
#else
  return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

std::string recordOf(const Fingerprint& link, const LinkReport& report) {
  const RecordHead head{link,
                        report.status,
                        static_cast<std::uint32_t>(report.link.size()),
                        static_cast<std::uint32_t>(report.reason.size()),
                        static_cast<std::uint32_t>(report.peer.size()),
                        static_cast<std::uint8_t>(report.outcome),
                        static_cast<std::uint8_t>(report.code)};
  std::string record(sizeof head, '\0');
  std::memcpy(record.data(), &head, sizeof head);
  return record.append(report.link).append(report.reason).append(report.peer);
}

}  // namespace

// The file is made only once there is a result to keep, so that a run of
// links that never repeat one another needs no file at all.
bool SpilledResults::opened() {
  if (!file_ && !unusable_) {
    file_.reset(openScratchFile());
    unusable_ = !file_;
  }
  return !unusable_;
}

bool SpilledResults::keep(const Fingerprint& link, const LinkReport& report) {
  if (report.link.size() + report.reason.size() + report.peer.size() > LongestTexts || !opened()) return false;
  const std::string record = recordOf(link, report);
  // A seek drops the C library's buffer, and cost each result a seek, a read
  // and a write of its own; a result that follows another is appended in the
  // buffer. Only a read moves the file away from its end.
  if ((!atEnd_ && !seekTo(file_.get(), end_)) ||
      std::fwrite(record.data(), 1, record.size(), file_.get()) != record.size()) {
    unusable_ = true;
    return false;
  }
  atEnd_ = true;
  if (!offsets_.insert(link, end_)) return false;
  end_ += record.size();
  return true;
}

std::optional<LinkReport> SpilledResults::find(const Fingerprint& link) {
  if (unusable_ || !file_) return std::nullopt;
  std::optional<LinkReport> found;
  offsets_.find(link, [&](std::uint64_t offset) {
    found = readAt(offset, link);
    return found.has_value();
  });
  return found;
}

std::optional<LinkReport> SpilledResults::readAt(std::uint64_t offset, const Fingerprint& link) {
  RecordHead head;
  atEnd_ = false;
  if (!seekTo(file_.get(), offset) || std::fread(&head, sizeof head, 1, file_.get()) != 1) {
    unusable_ = true;
    return std::nullopt;
  }
  if (!(head.link == link) || textsSize(head) > LongestTexts) return std::nullopt;
  std::string texts(textsSize(head), '\0');
  if (std::fread(texts.data(), 1, texts.size(), file_.get()) != texts.size()) {
    unusable_ = true;
    return std::nullopt;
  }
  LinkReport report;
  report.outcome = static_cast<Outcome>(head.outcome);
  report.link = texts.substr(0, head.linkSize);
  report.reason = texts.substr(head.linkSize, head.reasonSize);
  report.peer = texts.substr(std::size_t{head.linkSize} + head.reasonSize);
  report.status = static_cast<long>(head.status);
  report.code = static_cast<ReasonCode>(head.code);
  return report;
}

}  // namespace drovane
