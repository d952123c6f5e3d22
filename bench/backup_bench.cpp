// The backups of a busy shop (50,000 products, 200,000 sales of three lines): the copy of
// the open database that the daily backup makes, beside a plain file copy of a finished copy
// of the same size; and the recovery search over 30 copies in the backups folder, beside
// reading the summaries of the same 30 files alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench_run.h"
#include "busy_shop.h"
#include "store/backups.h"
#include "store/recovery.h"

using namespace varokan;
namespace fs = std::filesystem;

namespace {

constexpr int COPIES = 30;

bench::BusyShop* g_shop = nullptr;
std::vector<std::string> g_copies;

fs::path backups() { return g_shop->dir / "backups"; }
std::string daily_copy() { return (g_shop->dir / "daily" / "Baza Bench 01.01.2026.db").string(); }

void BM_DailyCopy(benchmark::State& state) {
    const std::string path = daily_copy();
    for (auto _ : state) copy_database(g_shop->store->conn(), path);
    state.counters["MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
}

void BM_PlainFileCopy(benchmark::State& state) {
    const std::string from = daily_copy();
    const fs::path to = g_shop->dir / "plain_copy.db";
    for (auto _ : state) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

void BM_RecoveryCandidates(benchmark::State& state) {
    size_t found = 0;
    for (auto _ : state) found = recovery_candidates("market").size();
    state.counters["copies"] = static_cast<double>(found);
}

void BM_SummariesAlone(benchmark::State& state) {
    size_t read = 0;
    for (auto _ : state) {
        read = 0;
        for (const std::string& p : g_copies) read += !backup_summary(p).is_null();
    }
    state.counters["copies"] = static_cast<double>(read);
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchRun run(argc, argv);
    g_shop = new bench::BusyShop("backup_bench");
    fs::remove_all(backups());
    fs::create_directories(backups());
    // 30 dated copies of a small shop for the search: the day copies of a month.
    {
        fs::create_directories(g_shop->dir / "small");
        auto small = open_store("market", (g_shop->dir / "small" / "varokan_market.db").string());
        bench::fill_bench_goods(*small, 1000, 5.0);
        for (int d = 1; d <= COPIES; ++d) {
            const std::string name = "Baza Bench " + std::string(d < 10 ? "0" : "") +
                                     std::to_string(d) + ".11.2026.db";
            g_copies.push_back((backups() / name).string());
            copy_database(small->conn(), g_copies.back());
        }
        small->close();
    }
    fs::create_directories(g_shop->dir / "daily");
    copy_database(g_shop->store->conn(), daily_copy());
    bench::in_ms("daily_copy", BM_DailyCopy);
    bench::in_ms("plain_file_copy", BM_PlainFileCopy);
    bench::in_ms("recovery_candidates_30", BM_RecoveryCandidates);
    bench::in_ms("backup_info_30_alone", BM_SummariesAlone);
    const bench::MeanReporter& reporter = run.run();
    bench::print_beside_floors(reporter,
                               {{"daily_copy", "plain_file_copy"},
                                {"recovery_candidates_30", "backup_info_30_alone"}},
                               "a plain file copy / the 30 summaries read alone");
    delete g_shop;
    return 0;
}
