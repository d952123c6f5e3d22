// One LAN call through the real server on the loopback (HTTPS with a pinned certificate,
// the join of a session, the window thread's queue), beside the same call made in-process
// through the window thread's queue and beside a bare TLS HTTP echo of the same size over a
// connection kept alive as the clients keep theirs: a product lookup and a 5-line `add_sale`
// among 50,000 goods, and the lookup on a new connection each time (the handshakes a call
// pays when its connection was not kept); then `add_sale` from 1 and from 20 computers at
// once (throughput and the 99th percentile over every call of every computer), beside the
// echo from as many computers and beside the window thread's own work for 20 sales in a
// row. Each figure is printed beside its floor at the end.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "bench_run.h"
#include "loopback_client.h"
#include "loopback_shop.h"
#include "store/dispatch.h"

using namespace varokan;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int LINES = 5;
// Enough calls in every run for its 99th percentile to be more than its slowest call.
constexpr int CALLS_PER_RUN = 1200;
constexpr int MANY_CLIENTS = 20;
// The echo's connections live as long as the server's do.
constexpr size_t KEEP_ALIVE_CALLS = 1000;

using Clock = std::chrono::steady_clock;

struct LanBench : bench::LoopbackShop {
    std::unique_ptr<httplib::SSLServer> echo;
    std::thread echo_thread;
    int echo_port = 0;
    std::string echo_fingerprint;
    std::string device, session;

    LanBench()
        : LoopbackShop("lan_call_bench", PRODUCTS, LINES, 7, 1e9, "135790", [](DataStore& store) {
              store.add_user("bench", "bench123", "Admin", "Bench Admin");
          }) {
        auto c = client();
        device = post(*c, Record{{"kind", "pair"}, {"code", "135790"}})["result"]["token"];
        session = post(*c, Record{{"kind", "login"}, {"token", device}, {"username", "bench"},
                                  {"password", "bench123"}})["session"];
        start_echo();
    }
    ~LanBench() {
        echo->stop();
        echo_thread.join();
    }

    // The floor of the transport: TLS, HTTP and a reply of the request's size, kept alive
    // as the LAN server keeps its connections, and nothing else.
    void start_echo() {
        const auto id = net::ensure_tls_identity((shop->dir / "echo").string());
        echo_fingerprint = id.fingerprint;
        echo = std::make_unique<httplib::SSLServer>(id.cert_path.c_str(), id.key_path.c_str());
        echo->set_tcp_nodelay(true);
        echo->set_keep_alive_max_count(KEEP_ALIVE_CALLS);
        echo->new_task_queue = [] { return new httplib::ThreadPool(64); };
        echo->Post(".*", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body, "application/json; charset=utf-8");
        });
        echo_port = echo->bind_to_any_port("127.0.0.1");
        echo_thread = std::thread([this] { echo->listen_after_bind(); });
        while (!echo->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // A computer's connection, pinned and kept alive, already past its TLS handshake.
    std::unique_ptr<httplib::SSLClient> client(bool to_echo = false) {
        auto c = bench::pinned_loopback_client(to_echo ? echo_port : server->port(),
                                               to_echo ? echo_fingerprint : server->fingerprint());
        c->Get("/ping");
        return c;
    }
    static Record post(httplib::SSLClient& c, const Record& body) {
        auto res = c.Post("/rpc", body.dump(), "application/json");
        return res ? Record::parse(res->body, nullptr, false) : Record();
    }
    static bool post_text(httplib::SSLClient& c, const std::string& body) {
        auto res = c.Post("/rpc", body, "application/json");
        return res && res->status == 200;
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

// The figures of the many-computer runs, printed beside their floors at the end.
std::map<std::string, double> g_p99_ms, g_per_s;

void BM_LanLookup(benchmark::State& state) {
    auto c = lan().client();
    const std::string call = lan().lookup_call().dump();
    for (auto _ : state) benchmark::DoNotOptimize(LanBench::post_text(*c, call));
}

void BM_InProcessLookup(benchmark::State& state) {
    const Record call = lan().lookup_call();
    for (auto _ : state) benchmark::DoNotOptimize(lan().in_process(call));
}

void BM_TlsEchoLookupSize(benchmark::State& state) {
    auto c = lan().client(true);
    const std::string body = lan().lookup_call().dump();
    for (auto _ : state) benchmark::DoNotOptimize(LanBench::post_text(*c, body));
}

// A lookup on a new connection each time, by the same client: the TCP and TLS handshakes
// a call pays when its connection was not kept (a till idle past the keep-alive time).
void BM_LanLookupNewConnection(benchmark::State& state) {
    const std::string call = lan().lookup_call().dump();
    auto c = lan().client();
    c->set_keep_alive(false);
    for (auto _ : state) benchmark::DoNotOptimize(LanBench::post_text(*c, call));
}

void BM_LanAddSale(benchmark::State& state) {
    auto c = lan().client();
    const std::string call = lan().sale_call().dump();
    for (auto _ : state) benchmark::DoNotOptimize(LanBench::post_text(*c, call));
}

void BM_InProcessAddSale(benchmark::State& state) {
    const Record call = lan().sale_call();
    for (auto _ : state) benchmark::DoNotOptimize(lan().in_process(call));
}

void BM_TlsEchoAddSaleSize(benchmark::State& state) {
    auto c = lan().client(true);
    const std::string body = lan().sale_call().dump();
    for (auto _ : state) benchmark::DoNotOptimize(LanBench::post_text(*c, body));
}

// `clients` computers, each on its own connection made before the clock starts, sending
// their share of CALLS_PER_RUN sales at once; the 99th percentile is over every call of
// every one.
void many_clients(benchmark::State& state, bool to_echo) {
    const int clients = static_cast<int>(state.range(0));
    const int calls_each = CALLS_PER_RUN / clients;
    const std::string body = lan().sale_call().dump();
    std::vector<double> all_ms;
    double seconds = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<httplib::SSLClient>> conns;
        for (int i = 0; i < clients; ++i) conns.push_back(lan().client(to_echo));
        std::mutex mutex;
        std::vector<std::thread> threads;
        const auto t0 = Clock::now();
        for (auto& conn : conns)
            threads.emplace_back([&, c = conn.get()] {
                std::vector<double> mine;
                for (int i = 0; i < calls_each; ++i) {
                    const auto s = Clock::now();
                    LanBench::post_text(*c, body);
                    mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - s).count());
                }
                std::lock_guard lock(mutex);
                all_ms.insert(all_ms.end(), mine.begin(), mine.end());
            });
        for (auto& t : threads) t.join();
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        seconds += s;
        state.SetIterationTime(s);
    }
    std::sort(all_ms.begin(), all_ms.end());
    const double p99 = all_ms.empty() ? 0 : all_ms[all_ms.size() * 99 / 100];
    const double per_s = seconds > 0 ? all_ms.size() / seconds : 0;
    state.counters["p99_ms"] = p99;
    state.counters["calls_per_s"] = per_s;
    const std::string key = std::string(to_echo ? "echo" : "lan") + "/" + std::to_string(clients);
    g_p99_ms[key] = p99;
    g_per_s[key] = per_s;
}

void BM_LanAddSaleClients(benchmark::State& state) { many_clients(state, false); }
void BM_TlsEchoAddSaleClients(benchmark::State& state) { many_clients(state, true); }

// The 99th percentile of `calls` sales run in-process one after another: the store's own
// spread, under every computer's figure.
double in_process_p99_ms(int calls) {
    const Record call = lan().sale_call();
    std::vector<double> ms;
    for (int i = 0; i < calls; ++i) {
        const auto s = Clock::now();
        lan().in_process(call);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - s).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() * 99 / 100];
}

// One LAN log-in as the window thread runs it (the password's key derivation included):
// every call queued behind it waits this long.
double login_on_window_ms() {
    const auto s = Clock::now();
    lan().invoker.call([] { return lan().shop->store->authenticate("bench", "bench123"); });
    return std::chrono::duration<double, std::milli>(Clock::now() - s).count();
}

void print_many_clients(const bench::MeanReporter& reporter) {
    const double in_process_ms = reporter.ms("BM_InProcessAddSale");
    for (int n : {1, MANY_CLIENTS}) {
        const std::string lan_key = "lan/" + std::to_string(n), echo_key = "echo/" + std::to_string(n);
        std::printf("add_sale from %d computer(s): p99 %.2f ms, %.0f calls/s; floor (TLS echo, %d) "
                    "p99 %.2f ms, %.0f calls/s; window thread's own work for %d sales %.2f ms\n",
                    n, g_p99_ms[lan_key], g_per_s[lan_key], n, g_p99_ms[echo_key],
                    g_per_s[echo_key], n, in_process_ms * n);
    }
    std::printf("add_sale in-process, one after another: p99 %.2f ms\n",
                in_process_p99_ms(CALLS_PER_RUN));
    const double one = g_p99_ms["lan/1"];
    if (one > 0)
        std::printf("p99 of %d computers against one alone: %.2fx\n", MANY_CLIENTS,
                    g_p99_ms["lan/" + std::to_string(MANY_CLIENTS)] / one);
    std::printf("one LAN log-in holds the window thread %.1f ms\n", login_on_window_ms());
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchRun run(argc, argv);
    // Milliseconds throughout, the unit the comparison with the floors prints.
    bench::in_ms("BM_LanLookup", BM_LanLookup);
    bench::in_ms("BM_InProcessLookup", BM_InProcessLookup);
    bench::in_ms("BM_TlsEchoLookupSize", BM_TlsEchoLookupSize);
    bench::in_ms("BM_LanLookupNewConnection", BM_LanLookupNewConnection);
    bench::in_ms("BM_LanAddSale", BM_LanAddSale);
    bench::in_ms("BM_InProcessAddSale", BM_InProcessAddSale);
    bench::in_ms("BM_TlsEchoAddSaleSize", BM_TlsEchoAddSaleSize);
    for (auto* fn : {BM_LanAddSaleClients, BM_TlsEchoAddSaleClients}) {
        const char* name = fn == BM_LanAddSaleClients ? "BM_LanAddSaleClients" : "BM_TlsEchoAddSaleClients";
        bench::in_ms(name, fn)->Arg(1)->Arg(MANY_CLIENTS)->Iterations(1)->UseManualTime();
    }
    const bench::MeanReporter& reporter = run.run();
    bench::print_against_floors(reporter, {{"BM_LanLookupNewConnection", "BM_LanLookup"},
                                           {"BM_LanLookup", "BM_TlsEchoLookupSize"},
                                           {"BM_LanLookup", "BM_InProcessLookup"},
                                           {"BM_LanAddSale", "BM_TlsEchoAddSaleSize"},
                                           {"BM_LanAddSale", "BM_InProcessAddSale"}});
    print_many_clients(reporter);
    return 0;
}
