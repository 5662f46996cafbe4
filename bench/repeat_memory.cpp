// Peak memory of remembering N distinct links, each met twice with all the
// others between: `repeat_memory find N` lists them as --find-links does,
// `repeat_memory convert N` takes them through the batch's memory of
// repeats as a conversion run does, with a scripted conversion in place of
// fetches. Prints the peak resident set in KiB; bench/repeat_memory.sh sets
// a million against a thousand.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <istream>
#include <streambuf>
#include <string>

#include "batch/repeated_links.h"
#include "formats/found_link_source.h"

namespace {

using namespace drovane;

std::string link(std::size_t number) { return "http://share.test/s/Code" + std::to_string(number); }

// The lines of each link, then of each again, made as they are read, so
// that the text itself takes no memory.
class TwiceOverText : public std::streambuf {
 public:
  explicit TwiceOverText(std::size_t links) : links_(links) {}

 protected:
  int_type underflow() override {
    if (next_ == 2 * links_) return traits_type::eof();
    line_ = link(next_++ % links_) + "\n";
    setg(line_.data(), line_.data(), line_.data() + line_.size());
    return traits_type::to_int_type(line_[0]);
  }

 private:
  std::size_t links_;
  std::size_t next_ = 0;
  std::string line_;
};

std::size_t listFound(std::size_t links) {
  TwiceOverText text(links);
  std::istream in(&text);
  FoundLinkSource source({}, in);
  std::size_t listed = 0;
  while (source.next()) ++listed;
  return listed;
}

// Returns the repeats, each of which took its first occurrence's result.
std::size_t convertWithRepeats(std::size_t links) {
  RepeatedLinks repeats;
  std::size_t repeated = 0;
  for (std::size_t i = 0; i < 2 * links; ++i) {
    InputLine line{link(i % links)};
    repeats.note(line);
    // Each conversion reports at once, as its repeats then do.
    repeats.start(
        line,
        [&](ReportDone done) {
          done(LinkReport{line.text, Outcome::Converted,
                          "http://share.test/share/link?shareid=" + std::to_string(i) + "&uk=3456789012", {}, 200, 1});
        },
        [&](LinkReport report) {
          repeated +=
              report.repeat && report.link.find("shareid=" + std::to_string(i % links) + "&") != std::string::npos;
        });
  }
  return repeated;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: repeat_memory find|convert N\n");
    return 2;
  }
  const std::string mode = argv[1];
  const std::size_t links = std::strtoull(argv[2], nullptr, 10);
  // Each link listed once; each repeat given its first occurrence's result.
  const std::size_t got = mode == "find" ? listFound(links) : convertWithRepeats(links);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%ld\n", usage.ru_maxrss);
  return got == links ? 0 : 1;
}
