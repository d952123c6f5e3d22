// The new transfer dialog's search keystroke over 50,000 products: the goods found for a
// typed word (folded the Azerbaijani way, by name or barcode, at most 30), beside a plain loop
// that looks for the same bytes in each name of the same list.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/screens/branches/transfer_texts.h"
#include "store/record.h"

using namespace varokan;

namespace {

constexpr int PRODUCTS = 50000;

const Records& catalogue() {
    static const Records list = [] {
        Records out;
        out.reserve(PRODUCTS);
        for (int i = 0; i < PRODUCTS; ++i)
            out.push_back(Record{{"id", "p" + std::to_string(i)},
                                 {"name", "Məhsul " + std::to_string(i) + (i % 7 ? " çay" : " Şəkər tozu")},
                                 {"barcode", std::to_string(4760000000000LL + i)},
                                 {"stock", i % 40}});
        return out;
    }();
    return list;
}

// A word that only the last goods hold: the search walks the whole list.
const char* const TYPED = "məhsul 4999";

void BM_TransferSearchKeystroke(benchmark::State& state) {
    const Records& list = catalogue();
    for (auto _ : state) benchmark::DoNotOptimize(app::search_goods(list, TYPED));
}

void BM_PlainLoopOverNames(benchmark::State& state) {
    const Records& list = catalogue();
    const std::string q = "Məhsul 4999";
    for (auto _ : state) {
        std::vector<const Record*> out;
        for (const Record& p : list) {
            if (out.size() >= 30) break;
            if (p["name"].get_ref<const std::string&>().find(q) != std::string::npos) out.push_back(&p);
        }
        benchmark::DoNotOptimize(out);
    }
}

}  // namespace

BENCHMARK(BM_TransferSearchKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoopOverNames)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
