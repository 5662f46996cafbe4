// How long the finder takes to list a million distinct links, each written
// twice, the second time after all the others, from a text read as standard
// input is; and the memory of links seen that it needs for them.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "formats/found_link_source.h"
#include "text/fingerprint_set.h"

namespace {

using namespace drovane;

constexpr std::size_t Links = 1'000'000;

std::string link(std::size_t number) { return "http://share.test/s/Code" + std::to_string(number); }

const std::string& postOfEachLinkTwice() {
  static const std::string post = [] {
    std::string text;
    for (int round = 0; round < 2; ++round) {
      for (std::size_t i = 0; i < Links; ++i) text.append(link(i)).append("\n");
    }
    return text;
  }();
  return post;
}

void BM_listMillionDistinctLinks(benchmark::State& state) {
  const std::string& post = postOfEachLinkTwice();
  for (auto _ : state) {
    std::istringstream in(post);
    FoundLinkSource source({}, in);
    std::size_t listed = 0;
    while (source.next()) ++listed;
    if (listed != Links) state.SkipWithError("a link was listed twice or not at all");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * post.size()));
  state.counters["links/s"] = benchmark::Counter(static_cast<double>(state.iterations() * Links),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_listMillionDistinctLinks)->Unit(benchmark::kMillisecond);

void BM_rememberMillionLinks(benchmark::State& state) {
  FingerprintSet set;
  for (auto _ : state) {
    set = FingerprintSet();
    for (std::size_t i = 0; i < Links; ++i) benchmark::DoNotOptimize(set.insert(link(i)));
  }
  state.counters["MiB"] = static_cast<double>(set.capacity() * sizeof(Fingerprint)) / (1 << 20);
}
BENCHMARK(BM_rememberMillionLinks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
