// One LAN call through the real server on the loopback (HTTPS with a pinned certificate,
// the join of a session, the window thread's queue), beside the same call made in-process
// through the window thread's queue and beside a bare TLS HTTP echo of the same size: a
// product lookup and a 5-line `add_sale` among 50,000 goods, and `add_sale` from 20
// computers at once (throughput, and the 99th percentile beside one computer alone).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "net/lan_server.h"
#include "net/lan_tls.h"
#include "net/main_thread_invoker.h"
#include "shop_catalogue.h"
#include "store/dispatch.h"
#include "tests/net/window_thread.h"

using namespace varokan;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int LINES = 5;

struct LanBench {
    testing::WindowThread window;
    net::MainThreadInvoker invoker{[this](std::function<void()> fn) { window.post(std::move(fn)); }};
    std::unique_ptr<bench::ShopCatalogue> shop;
    std::unique_ptr<net::LanServer> server;
    std::unique_ptr<httplib::SSLServer> echo;
    std::thread echo_thread;
    int echo_port = 0;
    std::string device, session;

    LanBench() {
        invoker.call([&] {
            shop = std::make_unique<bench::ShopCatalogue>("lan_call_bench", PRODUCTS, LINES, 7, 1e9);
            shop->store->add_user("bench", "bench123", "Admin", "Bench Admin");
            net::LanServerOptions o;
            o.bind_address = "127.0.0.1";
            o.port = 0;
            o.join_code = "135790";
            o.data_folder = shop->dir.string();
            o.discovery_port = -1;
            server = std::make_unique<net::LanServer>(*shop->store, invoker, o);
            return Record();
        });
        server->start();
        auto c = client();
        device = post(*c, Record{{"kind", "pair"}, {"code", "135790"}})["result"]["token"];
        session = post(*c, Record{{"kind", "login"}, {"token", device}, {"username", "bench"},
                                  {"password", "bench123"}})["session"];
        start_echo();
    }
    ~LanBench() {
        echo->stop();
        echo_thread.join();
        server->stop();
        invoker.call([&] {
            server.reset();
            shop.reset();
            return Record();
        });
    }

    void start_echo() {
        const auto id = net::ensure_tls_identity((shop->dir / "echo").string());
        echo = std::make_unique<httplib::SSLServer>(id.cert_path.c_str(), id.key_path.c_str());
        echo->set_tcp_nodelay(true);
        echo->Post(".*", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body, "application/json; charset=utf-8");
        });
        echo_port = echo->bind_to_any_port("127.0.0.1");
        echo_thread = std::thread([this] { echo->listen_after_bind(); });
        while (!echo->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::unique_ptr<httplib::SSLClient> client(int port = 0) {
        auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", port ? port : server->port());
        net::pin_server_certificate(*c, server->fingerprint());
        c->set_keep_alive(true);
        c->set_tcp_nodelay(true);
        return c;
    }
    static Record post(httplib::SSLClient& c, const Record& body) {
        auto res = c.Post("/rpc", body.dump(), "application/json");
        return res ? Record::parse(res->body, nullptr, false) : Record();
    }

    Record lookup_call() const {
        return {{"token", device}, {"session", session}, {"name", "find_by_barcode"},
                {"args", {"4760000025007"}}, {"dv", 1}};
    }
    Record sale_call() const {
        Record items = Record::array();
        for (const std::string& id : shop->ids)
            items.push_back({{"product_id", id}, {"name", "Məhsul"}, {"price", 2.5},
                             {"quantity", 1}, {"net", 2.5}});
        return {{"token", device}, {"session", session}, {"name", "add_sale"},
                {"args", {items, 12.5, "Nəğd", "Bench Admin", "bench"}}, {"dv", 1}};
    }
    // The same call run in-process: the dispatch on the window thread, no transport.
    Record in_process(const Record& call) {
        return invoker.call([&] {
            return call_operation(*shop->store, Caller{"bench", true, false}, call["name"],
                                  call["args"], nullptr);
        });
    }
};

LanBench& lan() {
    static LanBench b;
    return b;
}

void BM_LanLookup(benchmark::State& state) {
    auto c = lan().client();
    const Record call = lan().lookup_call();
    for (auto _ : state) benchmark::DoNotOptimize(LanBench::post(*c, call));
}
BENCHMARK(BM_LanLookup)->Unit(benchmark::kMicrosecond);

void BM_InProcessLookup(benchmark::State& state) {
    const Record call = lan().lookup_call();
    for (auto _ : state) benchmark::DoNotOptimize(lan().in_process(call));
}
BENCHMARK(BM_InProcessLookup)->Unit(benchmark::kMicrosecond);

// The floor of the transport: a TLS HTTP echo of the lookup's request, kept alive.
void BM_TlsEchoLookupSize(benchmark::State& state) {
    // The echo has a certificate of its own: the client takes it unchecked.
    auto c = lan().client(lan().echo_port);
    SSL_CTX_set_verify(c->ssl_context(), SSL_VERIFY_NONE, nullptr);
    const std::string body = lan().lookup_call().dump();
    for (auto _ : state) benchmark::DoNotOptimize(c->Post("/rpc", body, "application/json"));
}
BENCHMARK(BM_TlsEchoLookupSize)->Unit(benchmark::kMicrosecond);

void BM_InProcessAddSale(benchmark::State& state) {
    const Record call = lan().sale_call();
    for (auto _ : state) benchmark::DoNotOptimize(lan().in_process(call));
}
BENCHMARK(BM_InProcessAddSale)->Unit(benchmark::kMicrosecond);

// add_sale from one computer, and from 20 at once: each thread is one till with its own
// connection; items per second is the throughput, p99_us each till's 99th percentile.
void BM_LanAddSale(benchmark::State& state) {
    auto c = lan().client();
    const Record call = lan().sale_call();
    std::vector<double> micros;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(LanBench::post(*c, call));
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p99_us"] = micros.empty() ? 0 : micros[micros.size() * 99 / 100];
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LanAddSale)->Unit(benchmark::kMicrosecond)->UseRealTime()->Threads(1)->Threads(20);

}  // namespace

BENCHMARK_MAIN();
