// Store calls made through the LAN client store, as a till makes them, against the real
// server on the loopback among 50,000 goods: a product lookup and a 5-line `add_sale`. Each
// call is one HTTPS request on the till's kept connection, with the pinned certificate, the
// device token, the session and (for the sale) a request id. The product list follows the
// stock a sale changed in the background, so the sale's figure holds the call alone; its
// floor is the same sale made by the server's store in its own process.
#include <benchmark/benchmark.h>

#include <memory>

#include "loopback_shop.h"
#include "net/remote_store.h"

using namespace varokan;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int LINES = 5;
constexpr const char* JOIN_CODE = "135790";

struct RemoteBench : bench::LoopbackShop {
    std::unique_ptr<net::RemoteStore> client;
    Record items = Record::array();

    RemoteBench()
        : LoopbackShop("remote_store_bench", PRODUCTS, LINES, 7, 1e9, JOIN_CODE,
                       [](DataStore& store) {
                           store.add_user("bench", "bench123", "Admin", "Bench Admin");
                       }) {
        client = std::make_unique<net::RemoteStore>(
            net::RemoteTarget{"market", "127.0.0.1", server->port(), JOIN_CODE, 15, false},
            std::make_shared<net::MemoryPairingBook>());
        client->authenticate("bench", "bench123");
        for (const std::string& id : shop->ids)
            items.push_back({{"product_id", id}, {"name", "Məhsul"}, {"price", 2.5},
                             {"quantity", 1}, {"net", 2.5}});
    }
    ~RemoteBench() { client.reset(); }
};

RemoteBench& remote() {
    static RemoteBench b;
    return b;
}

void BM_RemoteStoreLookup(benchmark::State& state) {
    auto& r = remote();
    for (auto _ : state) benchmark::DoNotOptimize(r.client->find_by_barcode("4760000025007"));
}
BENCHMARK(BM_RemoteStoreLookup)->Unit(benchmark::kMicrosecond);

void BM_RemoteStoreAddSale(benchmark::State& state) {
    auto& r = remote();
    for (auto _ : state)
        benchmark::DoNotOptimize(r.client->add_sale(r.items, 12.5, "Nəğd", "Bench Admin", "bench"));
}
BENCHMARK(BM_RemoteStoreAddSale)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The floor: the same sale made by the server's own store in its process, on its window
// thread, with nothing of the network.
void BM_InProcessAddSale(benchmark::State& state) {
    auto& r = remote();
    for (auto _ : state)
        benchmark::DoNotOptimize(r.invoker.call([&] {
            return r.shop->store->add_sale(r.items, 12.5, "Nəğd", "Bench Admin", "bench");
        }));
}
BENCHMARK(BM_InProcessAddSale)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
