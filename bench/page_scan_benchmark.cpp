// How fast a 16 MiB share page is scanned for its markers: findText against
// memmem on the same bytes, and each conversion as a whole over a fake fetch
// that hands the page over in the pieces the libcurl client reads. The page is the simulator's: GBK text with ASCII near-misses
// of the markers, which stand at its very end as on the service's large pages.
// Prints the throughput ratios after the table; exits 1 when findText is
// slower than half of memmem.
#include <benchmark/benchmark.h>
#include <string.h>

#include <iostream>
#include <string>

#include "bench/ratio_reporter.h"
#include "convert/conversions.h"
#include "convert/page_markers.h"
#include "net/content_length.h"
#include "simulator/share_pages.h"
#include "text/text.h"

namespace {

using namespace drovane;

constexpr std::size_t PageBytes = std::size_t{16} << 20;
constexpr double FindTextGoal = 0.5;

const simulator::Filler& filler() {
  static const simulator::Filler shared(PageBytes);
  return shared;
}

const std::string& shortLinkPage() {
  static const std::string page = simulator::shortLinkPage(simulator::SampleShares[0], PageBytes, filler()).joined();
  return page;
}

const std::string& longLinkPage() {
  static const std::string page = simulator::longLinkPage(simulator::SampleShares[0], PageBytes, filler()).joined();
  return page;
}

// Hands the page over in pieces of the client's largest read, straight out
// of the page, so that a conversion is timed without a copy of it.
class PiecesFetcher : public StreamingFetcher {
 public:
  explicit PiecesFetcher(const std::string& page) : page_(page) {}
  FetchOutcome fetchInto(std::string_view, BodyReceiver& receiver) override {
    FetchOutcome outcome{{}, FetchFailure::None, 200};
    for (std::size_t at = 0; at < page_.size() && !outcome.stoppedEarly; at += LargestChunk) {
      outcome.stoppedEarly = !receiver.receive(std::string_view(page_).substr(at, LargestChunk));
    }
    return outcome;
  }

 private:
  const std::string& page_;
};

void BM_findText(benchmark::State& state) {
  const std::string& page = shortLinkPage();
  for (auto _ : state) benchmark::DoNotOptimize(findText(page, UserKeyMarker));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

void BM_memmem(benchmark::State& state) {
  const std::string& page = shortLinkPage();
  for (auto _ : state) {
    benchmark::DoNotOptimize(memmem(page.data(), page.size(), UserKeyMarker.data(), UserKeyMarker.size()));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

template <ConversionResult (*convert)(std::string_view, PageFetcher&)>
void runConversion(benchmark::State& state, const std::string& page, std::string_view link) {
  PiecesFetcher fetcher(page);
  for (auto _ : state) {
    const ConversionResult result = convert(link, fetcher);
    if (!std::holds_alternative<Converted>(result)) state.SkipWithError("the conversion failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

void BM_convertShortToLong(benchmark::State& state) {
  runConversion<convertShortToLong>(state, shortLinkPage(), "http://share.test/s/aB3dE5fG");
}

void BM_convertLongToShort(benchmark::State& state) {
  runConversion<convertLongToShort>(state, longLinkPage(), "http://share.test/share/link?shareid=1&uk=2");
}

BENCHMARK(BM_memmem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_findText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_convertShortToLong)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_convertLongToShort)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  std::cout << "page: " << shortLinkPage().size() << " bytes of GBK text, markers at its end" << std::endl;
  drovane::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::cout << "\nthroughput ratios (a conversion scans the whole page once for all its markers):" << std::endl;
  const bool metGoal = reporter.printRatio("BM_findText", "BM_memmem", FindTextGoal);
  reporter.printRatio("BM_convertShortToLong", "BM_memmem");
  reporter.printRatio("BM_convertLongToShort", "BM_memmem");
  return metGoal ? 0 : 1;
}
