// The phone relay bridge among 50,000 goods, against the fake relay over TLS on the
// loopback: one pull of 50 phone sales of 5 lines each to stored sales (open, book, seal the
// replies, push them) beside the same 50 `mobile_sale` calls in-process on the window thread;
// the sealed catalogue snapshot of every product pushed to one phone beside the same
// catalogue as plain JSON in-process and beside a bare TLS echo of the same bytes. Each
// figure is printed beside its floor at the end.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <memory>
#include <thread>

#include "bench_run.h"
#include "net/main_thread_invoker.h"
#include "net/mobile_rows.h"
#include "net/vrbridge_bridge.h"
#include "shop_catalogue.h"
#include "store/actor_scope.h"
#include "store/phone_sale.h"
#include "tests/net/fake_phone_relay.h"
#include "tests/net/window_thread.h"

using namespace varokan;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int LINES = 5;
// Shared by the bridge case and its floor, so both times stand for the same number of sales.
constexpr int SALES = 50;

// The whole setting shared by the cases. The store is made, used by the floors and destroyed on
// the window thread through invoker, while the cases themselves run on the benchmark's thread. The
// window is declared first because the invoker posts to it, and so it is also destroyed last.
struct BridgeBench {
    testing::WindowThread window;
    net::MainThreadInvoker invoker{[this](std::function<void()> fn) { window.post(std::move(fn)); }};
    testing::FakePhoneRelay relay;
    std::unique_ptr<bench::ShopCatalogue> shop;
    std::unique_ptr<net::MobileBridge> bridge;
    std::unique_ptr<testing::TestBridgePhone> phone;
    std::unique_ptr<httplib::SSLServer> echo;
    std::thread echo_thread;
    int echo_port = 0;
    int next_id = 0;

    BridgeBench() {
        // The shop is built on the window thread. The empty Record is there because the callable
        // has to return one.
        invoker.call([&] {
            shop = std::make_unique<bench::ShopCatalogue>("phone_bridge_bench", PRODUCTS, LINES, 3, 1e9);
            shop->store->add_user("admin", "bench123", "Admin", "Bench Admin");
            shop->store->add_user("oper", "bench123", "Operator", "Bench Operator");
            shop->store->set_actor("admin", "Bench Admin");
            return Record();
        });
        bridge = std::make_unique<net::MobileBridge>(*shop->store, invoker, relay.url());
        phone = std::make_unique<testing::TestBridgePhone>(bridge->new_pair("oper"));
        // Pairing is a round trip through the relay: the phone asks to join, the bridge's cycle
        // handles that, and the phone then fetches the answer. The steps depend on this order, and
        // the sales sent later rely on the finished pairing.
        phone->join("Bench");
        bridge->cycle();
        phone->fetch();
        const testing::TestCa& ca = testing::test_ca();
        echo = std::make_unique<httplib::SSLServer>(ca.server_cert.c_str(), ca.server_key.c_str());
        echo->Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body, "application/json");
        });
        // Binding before the thread starts makes the port known at once; the constructor then
        // waits until the server is running, so no client comes too early.
        echo_port = echo->bind_to_any_port("127.0.0.1");
        echo_thread = std::thread([this] { echo->listen_after_bind(); });
        while (!echo->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~BridgeBench() {
        // Makes listen_after_bind return so that the join can finish. Destroying a thread that is
        // still joinable would end the program.
        echo->stop();
        echo_thread.join();
        // The bridge was built on the shop's store, so it goes before the shop does.
        bridge.reset();
        invoker.call([&] {
            shop.reset();
            return Record();
        });
    }
    Record lines() const {
        Record out = Record::array();
        for (const std::string& id : shop->ids) out.push_back({{"id", id}, {"qty", 1}});
        return out;
    }
    // One counter serves both sale cases, so an in-process sale does not repeat an id sent through
    // the bridge: b1, b2 and so on.
    std::string fresh_id() { return "b" + std::to_string(++next_id); }
};

// Built at the first call, which each case makes before its timed loop, and destroyed after main
// returns.
BridgeBench& bench_shop() {
    static BridgeBench b;
    return b;
}

void BM_BridgePull50Sales(benchmark::State& state) {
    BridgeBench& b = bench_shop();
    b.bridge->set_periods(net::MobileBridge::POLL_S, net::MobileBridge::RETRY_S, 1e9);  // replies only
    const Record lines = b.lines();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < SALES; ++i) b.phone->send("sale", b.fresh_id(), Record{{"lines", lines}, {"method", "Nağd"}});
        state.ResumeTiming();
        // The one timed step: 50 sales of 5 lines, so 250 lines in each iteration. Sending them
        // and fetching the replies happen while the clock is stopped.
        b.bridge->cycle();
        state.PauseTiming();
        if (!b.bridge->last_error().empty()) state.SkipWithError(b.bridge->last_error().c_str());
        // Takes the replies off the relay and drops them, so that they do not pile up from one
        // iteration to the next.
        b.phone->fetch();
        b.phone->replies.clear();
        state.ResumeTiming();
    }
}

void BM_InProcessMobileSale50(benchmark::State& state) {
    BridgeBench& b = bench_shop();
    const Record user{{"username", "oper"}, {"full_name", "Bench Operator"}, {"role", "Operator"}};
    for (auto _ : state) {
        // The whole batch goes over in one call, so the floor pays for a single hand-over to the
        // window thread.
        benchmark::DoNotOptimize(b.invoker.call([&] {
            for (int i = 0; i < SALES; ++i) {
                PhoneSaleRequest sale;
                sale.user = user;
                sale.terminal = "📱 Bench";
                sale.lines = b.lines();
                sale.method = "Nağd";
                sale.sale_id = b.fresh_id();
                // Made anew for each sale, so that it is booked under the operator rather than the
                // admin set up in the constructor.
                ActorScope acting(*b.shop->store, "oper", "Bench Operator");
                mobile_sale(*b.shop->store, sale);
            }
            return Record();
        }));
    }
}

void BM_BridgeSealedCatalogue50k(benchmark::State& state) {
    BridgeBench& b = bench_shop();
    for (auto _ : state) {
        b.bridge->push_now();
        b.bridge->cycle();
    }
    // The size of the relay's last push, which the echo case below reads again for its own body.
    state.counters["bytes"] = static_cast<double>(b.relay.last_push_bytes());
}

void BM_CatalogueJsonInProcess(benchmark::State& state) {
    BridgeBench& b = bench_shop();
    for (auto _ : state)
        benchmark::DoNotOptimize(b.invoker.call(
            [&] { return Record(net::phone_catalogue(*b.shop->store, true).dump().size()); }));
}

void BM_TlsEchoCatalogueBytes(benchmark::State& state) {
    BridgeBench& b = bench_shop();
    // Takes its size from the last push, so it has to run after the sealed catalogue case to match
    // it. If nothing was pushed, it sends 1 MiB (1,048,576 bytes).
    const std::string body(b.relay.last_push_bytes() ? b.relay.last_push_bytes() : 1u << 20, 'x');
    httplib::SSLClient client("127.0.0.1", b.echo_port);
    client.set_ca_cert_path(testing::test_ca().ca_cert.c_str());
    client.enable_server_certificate_verification(true);
    // Each request opens a new connection, so the floor includes a TLS handshake every time.
    client.set_keep_alive(false);
    client.set_read_timeout(120);
    for (auto _ : state) benchmark::DoNotOptimize(client.Post("/echo", body, "application/json"));
    state.counters["bytes"] = static_cast<double>(body.size());
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchRun run(argc, argv);
    bench::in_ms("BM_BridgePull50Sales", BM_BridgePull50Sales);
    bench::in_ms("BM_InProcessMobileSale50", BM_InProcessMobileSale50);
    bench::in_ms("BM_BridgeSealedCatalogue50k", BM_BridgeSealedCatalogue50k);
    bench::in_ms("BM_CatalogueJsonInProcess", BM_CatalogueJsonInProcess);
    bench::in_ms("BM_TlsEchoCatalogueBytes", BM_TlsEchoCatalogueBytes);
    const bench::MeanReporter& reporter = run.run();
    // The sealed catalogue has two floors: making the JSON without any transport, and the
    // transport without making anything.
    bench::print_against_floors(reporter, {{"BM_BridgePull50Sales", "BM_InProcessMobileSale50"},
                                           {"BM_BridgeSealedCatalogue50k", "BM_CatalogueJsonInProcess"},
                                           {"BM_BridgeSealedCatalogue50k", "BM_TlsEchoCatalogueBytes"}});
    return 0;
}
