// How fast a 16 MiB share page is scanned for its markers: findText against
// memmem on the same bytes, and each conversion as a whole over a fake fetch
// of that page. The page is the simulator's: GBK text with ASCII near-misses
// of the markers, which stand at its very end as on the service's large pages.
// Prints the throughput ratios after the table; exits 1 when findText is
// slower than half of memmem.
#include <benchmark/benchmark.h>
#include <string.h>

#include <iostream>
#include <string>
#include <utility>

#include "bench/ratio_reporter.h"
#include "convert/conversions.h"
#include "convert/page_markers.h"
#include "testsupport/simulator/share_pages.h"
#include "text/text.h"

namespace {

using namespace drovane;

constexpr std::size_t kPageBytes = std::size_t{16} << 20;
constexpr double kFindTextGoal = 0.5;

const simulator::Filler& filler() {
  static const simulator::Filler shared(kPageBytes);
  return shared;
}

const std::string& shortLinkPage() {
  static const std::string page = simulator::shortLinkPage(simulator::SampleShares[0], kPageBytes, filler()).joined();
  return page;
}

const std::string& longLinkPage() {
  static const std::string page = simulator::longLinkPage(simulator::SampleShares[0], kPageBytes, filler()).joined();
  return page;
}

// Hands over a copy of the page made before the clock runs, so that a
// conversion is timed without the copy a fake fetch would otherwise make.
class HandOverFetcher : public PageFetcher {
 public:
  void prepare(const std::string& page) { next_ = page; }
  FetchOutcome fetch(std::string_view) override { return FetchOutcome{std::move(next_), FetchFailure::None, 200}; }

 private:
  std::string next_;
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
  HandOverFetcher fetcher;
  for (auto _ : state) {
    state.PauseTiming();
    fetcher.prepare(page);
    state.ResumeTiming();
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
  const bool metGoal = reporter.printRatio("BM_findText", "BM_memmem", kFindTextGoal);
  reporter.printRatio("BM_convertShortToLong", "BM_memmem");
  reporter.printRatio("BM_convertLongToShort", "BM_memmem");
  return metGoal ? 0 : 1;
}
