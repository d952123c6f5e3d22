// Tills as real processes of their own. One killed in the middle of its offline sales and started
// again on the same data folder while its server (a real process too) is away, then the
// server started: the server's database holds every sale the till had recorded, each once and
// whole, with the stock and the shift's figures exact. Two selling the same goods offline and
// sending their queues at once: each sale once, each shift exact. And a sale taken online,
// refunded on a till while the server is away: the server refunds it once when the queue
// arrives.
#include <signal.h>

#include <sstream>

#include "net/network_pairings.h"
#include "net/offline_returns.h"
#include "store/json_text.h"
#include "tests/net/outage_fixture.h"

namespace varokan::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* TILL_DIR = "VAROKAN_TILL_DIR";
constexpr const char* TILL_PORT = "VAROKAN_TILL_PORT";
constexpr const char* TILL_PRODUCT = "VAROKAN_TILL_PRODUCT";

std::vector<std::string> words_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The till program's side: one command a line, answered by lines.
//   open              the client store (online, or offline from its box) -> "online"/"offline"
//   login USER PASS   -> "ok" or "no"
//   shift             opens the user's shift -> its id
//   sell SHIFT        sells one tea after another, "begin" before and "sold ID" after each
//   sale SHIFT        sells one tea -> "sold ID" (online: "online ID")
//   book SHIFT        the queued sales and the journal's sales of that shift, as a JSON line
//   stock             the tea's stock in the till's product list
//   flush             sends the queue until only refused rows are left -> "PENDING FAILED"
class TillProgram {
  public:
    TillProgram(const ChildPipes& pipes, int port, std::string product)
        : pipes_(pipes), port_(port), product_(std::move(product)) {}

    void run() {
        while (const std::optional<std::string> line = pipes_.read_line()) {
            const std::vector<std::string> w = words_of(*line);
            if (w.empty()) continue;
            try {
                answer(w);
            } catch (const std::exception& e) {
                pipes_.write_line(std::string("error ") + e.what());
            }
        }
    }

  private:
    void answer(const std::vector<std::string>& w) {
        if (w[0] == "open") return open();
        if (w[0] == "login") return pipes_.write_line(till_->authenticate(w.at(1), w.at(2)).is_null() ? "no" : "ok");
        if (w[0] == "shift")
            return pipes_.write_line(text_of(till_->open_shift(till_->user_name(), "Leyla Kassir", 10.0)["id"]));
        if (w[0] == "sell") return sell(w.at(1));
        if (w[0] == "sale") {
            const std::string id = text_of(sell_one(w.at(1))["id"]);
            return pipes_.write_line((till_->offline() ? "sold " : "online ") + id);
        }
        if (w[0] == "book") return book(w.at(1));
        if (w[0] == "flush") return flush();
        if (w[0] == "stock") return stock();
        pipes_.write_line("unknown");
    }
    void open() {
        till_ = std::make_unique<net::RemoteStore>(
            net::RemoteTarget{"market", "127.0.0.1", port_, OUTAGE_JOIN_CODE, 5, true},
            net::network_file_pairings(), net::LinkTimes{1, 2, 0.6});
        // Online, the saved product list is written in the background: it must be there
        // before the till can open without its server.
        for (int i = 0; i < 3000 && !net::offline_available("127.0.0.1", port_, "market"); ++i)
            std::this_thread::sleep_for(10ms);
        pipes_.write_line(till_->offline() ? "offline" : "online");
    }
    Record sell_one(const std::string& shift) {
        const Record line{{"product_id", product_}, {"name", "Çay"}, {"price", 2.0}, {"quantity", 1}};
        return till_->add_sale(Record::array({line}), 2.0, "Nəğd", "Leyla Kassir", till_->user_name(), shift);
    }
    void sell(const std::string& shift) {
        for (;;) {
            pipes_.write_line("begin");
            pipes_.write_line("sold " + text_of(sell_one(shift)["id"]));
        }
    }
    void book(const std::string& shift) {
        Record queued = Record::array(), journal = Record::array();
        for (const net::QueuedCall& call : till_->box().pending())
            if (call.name == "add_sale") queued.push_back(call.id);
        for (const Record& sale : till_->box().j_shift(shift)) journal.push_back(sale["id"]);
        pipes_.write_line(json_line(Record{{"queued", queued}, {"journal", journal}}));
    }
    void stock() {
        for (const Record& p : *till_->products())
            if (text_of(p["id"]) == product_) return pipes_.write_line(text_of(p["stock"]));
        pipes_.write_line("none");
    }
    void flush() {
        till_->link().ping();
        std::pair<int64_t, int64_t> counts = till_->pending_counts();
        for (int i = 0; i < 1500 && counts.first != counts.second; ++i) {
            till_->flush();
            counts = till_->pending_counts();
            if (counts.first != counts.second) std::this_thread::sleep_for(20ms);
        }
        pipes_.write_line(std::to_string(counts.first) + " " + std::to_string(counts.second));
    }

    ChildPipes pipes_;
    int port_;
    std::string product_;
    std::unique_ptr<net::RemoteStore> till_;
};

TEST(OfflineTillProcess, Run) {
    const auto pipes = ChildPipes::enter(TILL_DIR);
    if (!pipes) GTEST_SKIP() << "runs only as the till process of the outage tests";
    TillProgram(*pipes, std::atoi(std::getenv(TILL_PORT)), std::getenv(TILL_PRODUCT)).run();
    _exit(0);
}

// A till program of the test's on a data folder of its own, asked one command at a time.
class TillChild {
  public:
    // Starts it on `folder` against the server's `port` and opens its store.
    std::string start(const std::string& folder, int port, const std::string& product) {
        EXPECT_TRUE(process.start("OfflineTillProcess.Run",
                                  {{TILL_DIR, folder}, {TILL_PORT, std::to_string(port)}, {TILL_PRODUCT, product}}));
        return ask("open");
    }
    std::string ask(const std::string& command) {
        process.write_line(command);
        return process.read_line().value_or("(no answer)");
    }

    ChildProcess process;
};

class KilledTillTest : public OfflineOutageTest {
  protected:
    std::string start_till() { return till.start(tills.path().string(), server.port(), tea); }
    std::string ask(const std::string& command) { return till.ask(command); }
    // Lets the till sell until `count` sales are recorded, then kills it `delay` after it
    // began the next one.
    void kill_while_selling(const std::string& shift, int count, std::chrono::microseconds delay) {
        till.process.write_line("sell " + shift);
        int recorded = 0;
        while (const std::optional<std::string> line = till.process.read_line()) {
            if (line->rfind("sold ", 0) == 0) {
                sold.insert(line->substr(5));
                ++recorded;
            } else if (*line != "begin") {
                ADD_FAILURE() << "the till answered " << *line;
                break;
            } else if (recorded >= count) {
                if (delay.count() > 0) std::this_thread::sleep_for(delay);
                break;
            }
        }
        till.process.kill();
        EXPECT_GE(recorded, count);
    }

    TillChild till;
    std::set<std::string> sold;  // the sales the till had recorded when it was killed
};

TEST_F(KilledTillTest, ATillKilledDuringOfflineSalesHasEverySaleOnceOnTheServer) {
    ASSERT_EQ(start_till(), "online");
    ASSERT_EQ(ask("login kassa1 pass11"), "ok");
    const std::string shift = ask("shift");
    ASSERT_EQ(shift.size(), 12u) << shift;
    server.kill();
    // Each start of the till opens without its server, logs in with the kept password and
    // sells until it is killed, at another moment of the sale each time.
    for (const auto delay : {0us, 300us, 1500us, 4000us}) {
        kill_while_selling(shift, 4, delay);
        ASSERT_EQ(start_till(), "offline");
        ASSERT_EQ(ask("login kassa1 pass11"), "ok");
    }
    // What the restarted till holds: each sale it recorded, queued and journalled alike (a
    // sale it was killed in is in both or in neither).
    const Record held = _jload(ask("book " + shift));
    std::set<std::string> queued, journal;
    for (const Record& id : held["queued"]) queued.insert(text_of(id));
    for (const Record& id : held["journal"]) journal.insert(text_of(id));
    EXPECT_EQ(queued, journal);
    for (const std::string& id : sold) EXPECT_EQ(queued.count(id), 1u) << id;
    EXPECT_LE(queued.size(), sold.size() + 4) << "at most the sale of each kill besides";
    // The restarted till's list shows every sale it holds, though saved before the first.
    EXPECT_DOUBLE_EQ(std::stod(ask("stock")), 50.0 - static_cast<double>(queued.size()));

    server.start();
    EXPECT_EQ(ask("flush"), "0 0");
    // The cashier let in offline sells on once the server is back, under a session the till
    // asked the server for with the same login.
    const std::string online = ask("sale " + shift);
    ASSERT_EQ(online.rfind("online ", 0), 0u) << online;
    queued.insert(online.substr(7));
    till.process.kill();
    const ShopBook shop_book = read_shop(shift);
    EXPECT_EQ(shop_book.sale_ids, std::multiset<std::string>(queued.begin(), queued.end()));
    for (const std::string& id : queued) {
        EXPECT_EQ(shop_book.status.count(id) ? shop_book.status.at(id) : "", "completed") << id;
        EXPECT_DOUBLE_EQ(shop_book.sold.count(id) ? shop_book.sold.at(id) : 0, 1)
            << "the sale's one line, " << id;
    }
    const auto n = static_cast<double>(queued.size());
    EXPECT_DOUBLE_EQ(shop_book.tea_stock, 50 - n);
    ASSERT_TRUE(shop_book.shift.is_object());
    EXPECT_EQ(shop_book.shift["sales_count"], queued.size());
    EXPECT_DOUBLE_EQ(number_of(shop_book.shift["total"]), 2 * n);
    EXPECT_DOUBLE_EQ(number_of(shop_book.shift["cash"]), 2 * n);
    EXPECT_DOUBLE_EQ(number_of(shop_book.shift["expected_cash"]), 10 + 2 * n);
}


// Two tills as processes of their own, each on its data folder with its own box, selling the
// same goods while the server is away and sending their queues at the same moment once it is
// back: every sale once, the stock exact and each till's shift with its own sales and cash.
TEST_F(OfflineOutageTest, TwoTillProcessesSellingOfflineHaveEverySaleOnceAndTheirShiftsExact) {
    TempDir second_folder;
    TillChild first, second;
    ASSERT_EQ(first.start(tills.path().string(), server.port(), tea), "online");
    ASSERT_EQ(second.start(second_folder.path().string(), server.port(), tea), "online");
    ASSERT_EQ(first.ask("login kassa1 pass11"), "ok");
    ASSERT_EQ(second.ask("login admin1 123"), "ok");
    const std::string first_shift = first.ask("shift");
    const std::string second_shift = second.ask("shift");
    ASSERT_EQ(first_shift.size(), 12u) << first_shift;
    ASSERT_EQ(second_shift.size(), 12u) << second_shift;
    server.kill();

    std::multiset<std::string> sold;
    auto sell = [&](TillChild& till, const std::string& shift, int count) {
        for (int i = 0; i < count; ++i) {
            const std::string answer = till.ask("sale " + shift);
            ASSERT_EQ(answer.rfind("sold ", 0), 0u) << "offline: " << answer;
            sold.insert(answer.substr(5));
        }
    };
    sell(first, first_shift, 12);
    sell(second, second_shift, 13);
    EXPECT_DOUBLE_EQ(std::stod(first.ask("stock")), 38);
    EXPECT_DOUBLE_EQ(std::stod(second.ask("stock")), 37);

    server.start();
    first.process.write_line("flush");
    second.process.write_line("flush");
    EXPECT_EQ(first.process.read_line(120s).value_or("(no answer)"), "0 0");
    EXPECT_EQ(second.process.read_line(120s).value_or("(no answer)"), "0 0");
    first.process.kill();
    second.process.kill();

    const ShopBook shop_book = read_shop(Texts{first_shift, second_shift});
    EXPECT_EQ(shop_book.sale_ids, sold);
    EXPECT_EQ(sold.size(), 25u);
    EXPECT_DOUBLE_EQ(shop_book.tea_stock, 25);
    for (const auto& [shift, sales] : {std::pair<std::string, int>{first_shift, 12}, {second_shift, 13}}) {
        const Record& summary = shop_book.shifts.at(shift);
        ASSERT_TRUE(summary.is_object()) << shift;
        EXPECT_EQ(summary["sales_count"], sales) << shift;
        EXPECT_DOUBLE_EQ(number_of(summary["total"]), 2.0 * sales) << shift;
        EXPECT_DOUBLE_EQ(number_of(summary["expected_cash"]), 10 + 2.0 * sales) << summary.dump();
    }
}
}  // namespace
}  // namespace varokan::testing

namespace varokan::testing {
namespace {

// A sale taken online and refunded on the till while the server is away, on the return code
// the till checked itself: when the queue arrives, the server refunds it once, as the
// cashier who did it, in the shift it was done in, with the goods back and the cash exact.
TEST_F(OfflineOutageTest, ASaleMadeOnlineRefundedOfflineIsRefundedOnceOnTheServer) {
    auto till = open_till("127.0.0.1", "admin1", "123");
    till->set_return_code("4321");
    // The codes' digests reach a till only through an administrator's reads (a cashier's
    // session is refused them), as the heartbeat warms them while the administrator works.
    till->prefetch();
    ASSERT_FALSE(till->authenticate("kassa1", "pass11").is_null());
    const std::string shift = text_of(till->open_shift("kassa1", "Leyla Kassir", 10.0)["id"]);
    const std::string refunded = text_of(sell_tea(*till, 3, nullptr, shift)["id"]);
    const std::string kept = text_of(sell_tea(*till, 2, nullptr, shift)["id"]);
    // The till's list takes the two sales' stock from the server in the background: that
    // is let arrive before the server goes, as it would in the minutes of a working day.
    till->wait_products_synced();
    server.kill();
    lose_link(*till);

    EXPECT_EQ(till->check_return_attempt("1111"), Record::array({false, net::WRONG_CODE_OFFLINE}));
    EXPECT_EQ(till->check_return_attempt("4321"), Record::array({true, ""}));
    EXPECT_TRUE(till->refund_sale(refunded, "Leyla Kassir", "Zay", shift));
    // Once refunded it is no sale to refund, on a fresh code too (the code's grant stays).
    EXPECT_THROW(till->refund_sale(refunded, "Leyla Kassir", "Zay", shift), PermissionError);
    EXPECT_EQ(till->check_return_attempt("4321"), Record::array({true, ""}));
    EXPECT_FALSE(till->refund_sale(refunded, "Leyla Kassir", "Zay", shift));
    EXPECT_DOUBLE_EQ(till_tea(*till), 48);

    server.start();
    send_all(*till);
    EXPECT_TRUE(till->box().failed().empty()) << till->box().failed()[0].error;
    EXPECT_TRUE(till->box().pending().empty());
    till.reset();

    const ShopBook shop_book = read_shop(shift);
    EXPECT_EQ(shop_book.sale_ids, (std::multiset<std::string>{refunded, kept}));
    EXPECT_EQ(shop_book.status.at(refunded), "refunded");
    EXPECT_EQ(shop_book.status.at(kept), "completed");
    EXPECT_DOUBLE_EQ(shop_book.tea_stock, 48);
    ASSERT_TRUE(shop_book.shift.is_object());
    EXPECT_EQ(shop_book.shift["refund_count"], 1);
    EXPECT_DOUBLE_EQ(number_of(shop_book.shift["refund_total"]), 6);
    EXPECT_DOUBLE_EQ(number_of(shop_book.shift["expected_cash"]), 14) << shop_book.shift.dump();
    // Done as the cashier who refunded it on the till.
    EXPECT_EQ(shop_book.actors.count("Satış qaytarıldı") ? shop_book.actors.at("Satış qaytarıldı") : Texts{},
              Texts({"kassa1"}));
}

}  // namespace
}  // namespace varokan::testing
