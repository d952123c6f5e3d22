// A LAN till's product list of 50,000 goods kept up to date through the real server on the
// loopback: bringing it to a version in which 10 goods changed by a delta (and the
// client's own share of it, making the new list), beside downloading the whole list, as a
// till without deltas would after every change.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <memory>

#include "loopback_client.h"
#include "loopback_shop.h"
#include "net/client_product_cache.h"
#include "net/tagged_json.h"

using namespace varokan;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int CHANGED = 10;

struct DeltaBench : bench::LoopbackShop {
    std::unique_ptr<httplib::SSLClient> client;
    std::string device;
    int round = 0;

    DeltaBench() : LoopbackShop("product_delta_bench", PRODUCTS, CHANGED, 3, 50, "246810") {
        client = bench::pinned_loopback_client(server->port(), server->fingerprint());
        device = post(Record{{"kind", "pair"}, {"code", "246810"}})["result"]["token"];
    }
    ~DeltaBench() { client.reset(); }

    Record post(Record body) {
        if (!device.empty()) body["token"] = device;
        body["dv"] = 1;
        const std::string text = body.dump();
        auto res = client->Post("/rpc", {{"Accept-Encoding", "gzip"}}, text, "application/json");
        // A kept connection the server closed while idle: once more on a new one.
        if (!res) res = client->Post("/rpc", {{"Accept-Encoding", "gzip"}}, text, "application/json");
        if (!res) throw std::runtime_error("no answer");
        return net::decode_tagged(Record::parse(res->body));
    }
    net::LanSend sender() {
        return [this](const Record& request) { return post(request); };
    }

    // The price of the 10 picked goods changes on the server: one new version.
    std::pair<int64_t, std::string> change_ten() {
        ++round;
        return invoker.call([&] {
                   for (const std::string& id : shop->ids)
                       shop->store->conn().run("UPDATE products SET price=? WHERE id=?",
                                               {2.0 + round, id});
                   shop->store->reload_products();
                   const int64_t ver = shop->store->products_ver();
                   return Record::array({ver, server->epoch() + ":" + std::to_string(ver)});
               })
            .get<std::pair<int64_t, std::string>>();
    }
};

DeltaBench& bench_server() {
    static DeltaBench b;
    return b;
}

void BM_DeltaOfTenChanged(benchmark::State& state) {
    auto& b = bench_server();
    net::ClientProductCache cache(b.sender());
    cache.refresh();
    for (auto _ : state) {
        state.PauseTiming();
        const auto [ver, key] = b.change_ten();
        state.ResumeTiming();
        cache.on_reply(ver, key);
    }
    if (cache.snapshot().products->size() != PRODUCTS || cache.deltas_off())
        state.SkipWithError("the delta did not bring the list");
}
BENCHMARK(BM_DeltaOfTenChanged)->Unit(benchmark::kMillisecond)->Iterations(20);

// The client's own share of the delta: the new list of 50,000 records with 10 replaced.
void BM_ApplyTenChangedInMemory(benchmark::State& state) {
    auto& b = bench_server();
    net::ClientProductCache cache(b.sender());
    cache.refresh();
    const net::ProductSnapshot held = cache.snapshot();
    Record changed = Record::array();
    for (size_t i = 0; i < CHANGED; ++i) changed.push_back((*held.products)[i * 4999]);
    for (auto _ : state)
        benchmark::DoNotOptimize(net::apply_product_delta(*held.products, changed, nullptr));
}
BENCHMARK(BM_ApplyTenChangedInMemory)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_WholeListDownload(benchmark::State& state) {
    auto& b = bench_server();
    net::ClientProductCache cache(b.sender());
    for (auto _ : state) cache.refresh();
    if (cache.snapshot().products->size() != PRODUCTS) state.SkipWithError("no whole list");
}
BENCHMARK(BM_WholeListDownload)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
