// A LAN till's product list of 50,000 goods kept up to date through the real server on the
// loopback: bringing it to a version in which 10 goods changed by a delta (and the
// client's own share of it, making the new list), beside downloading the whole list, as a
// till without deltas would after every change.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <memory>

#include "net/client_product_cache.h"
#include "net/lan_server.h"
#include "net/lan_tls.h"
#include "net/main_thread_invoker.h"
#include "net/tagged_json.h"
#include "shop_catalogue.h"
#include "tests/net/window_thread.h"

using namespace varokan;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int CHANGED = 10;

struct DeltaBench {
    testing::WindowThread window;
    net::MainThreadInvoker invoker{[this](std::function<void()> fn) { window.post(std::move(fn)); }};
    std::unique_ptr<bench::ShopCatalogue> shop;
    std::unique_ptr<net::LanServer> server;
    std::unique_ptr<httplib::SSLClient> client;
    std::string device;
    int round = 0;

    DeltaBench() {
        invoker.call([&] {
            shop = std::make_unique<bench::ShopCatalogue>("product_delta_bench", PRODUCTS, CHANGED,
                                                          3, 50);
            net::LanServerOptions o;
            o.bind_address = "127.0.0.1";
            o.port = 0;
            o.join_code = "246810";
            o.data_folder = shop->dir.string();
            o.discovery_port = -1;
            server = std::make_unique<net::LanServer>(*shop->store, invoker, o);
            return Record();
        });
        server->start();
        client = std::make_unique<httplib::SSLClient>("127.0.0.1", server->port());
        net::pin_server_certificate(*client, server->fingerprint());
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
        client->set_read_timeout(60);
        device = post(Record{{"kind", "pair"}, {"code", "246810"}})["result"]["token"];
    }
    ~DeltaBench() {
        client.reset();
        server->stop();
        invoker.call([&] {
            server.reset();
            shop.reset();
            return Record();
        });
    }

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
