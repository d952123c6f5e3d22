// Sending the queued operations: the order kept, a row removed only when the server took it,
// refusals kept with their reasons without holding back the rows behind, a lost link ending
// the pass with every later row untouched, one pass at a time, and the request ids that make
// a retried pass harmless.
#include "net/outbox_flush.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "net/client_store.h"
#include "store/editions.h"
#include "store/errors.h"
#include "tests/store/store_fixture.h"

namespace varokan::testing {
namespace {

using net::OfflineBox;
using net::OutboxFlush;
using net::OutboxLink;

// What the stand-in server does with a row, by the row's first argument.
enum class Answer { take, refuse, say_false, say_not_ok, unreachable };

class OutboxFlushTest : public ::testing::Test {
  protected:
    void SetUp() override {
        init_store_module();
        set_data_dir(dir.path().string());
        box = std::make_shared<OfflineBox>("10.0.0.5", 8765, "market");
    }
    void queue(const std::string& id, Answer answer, const Record& by = nullptr) {
        box->put("audit", Record::array({static_cast<int>(answer), id}), Record::object(), id, by);
    }
    OutboxFlush flusher() {
        OutboxLink link;
        link.call = [this](const Record& request) -> Record {
            sent.push_back(request);
            switch (static_cast<Answer>(request["args"][0].get<int>())) {
                case Answer::take: return Record{{"result", true}};
                case Answer::refuse: throw ValidationError("Məhsul tapılmadı");
                case Answer::say_false: return Record{{"result", false}};
                case Answer::say_not_ok:
                    return Record{{"result", {{"ok", false}, {"error", "Növbə bağlıdır"}}}};
                case Answer::unreachable: throw net::ServerUnavailable("Server cavab vermir");
            }
            return Record();
        };
        link.offline = [this] { return offline.load(); };
        link.reload_products = [this] {
            ++reloads;
            if (reload_error) std::rethrow_exception(reload_error);
        };
        return OutboxFlush(box, link);
    }
    std::vector<std::string> ids_left() {
        std::vector<std::string> ids;
        for (const auto& row : box->pending()) ids.push_back(row.id);
        return ids;
    }
    std::vector<std::string> ids_sent() {
        std::vector<std::string> ids;
        for (const Record& r : sent) ids.push_back(text_of(r["args"][1]));
        return ids;
    }

    TempDir dir;
    std::shared_ptr<OfflineBox> box;
    std::vector<Record> sent;
    std::atomic<bool> offline{false};
    int reloads = 0;
    std::exception_ptr reload_error;  // what each product reload raises, when set
};

TEST_F(OutboxFlushTest, RefusedRowsStayWithTheirReasonAndTheRowsBehindThemAreStillSent) {
    queue("a", Answer::take);
    queue("b", Answer::refuse);
    queue("c", Answer::say_false);
    queue("d", Answer::say_not_ok);
    queue("e", Answer::take);
    OutboxFlush flush = flusher();
    EXPECT_EQ(flush.flush(), 2);
    EXPECT_EQ(ids_sent(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(ids_left(), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(reloads, 1);
    const auto failed = box->failed();
    ASSERT_EQ(failed.size(), 3u);
    EXPECT_EQ(failed[0].error, "ValueError: Məhsul tapılmadı");
    EXPECT_EQ(failed[1].error, "Server qəbul etmədi");
    EXPECT_EQ(failed[2].error, "Növbə bağlıdır");
    EXPECT_EQ(failed[0].tries, 1);

    // The next pass offers the refused rows again, first and in their order.
    sent.clear();
    EXPECT_EQ(flush.flush(), 0);
    EXPECT_EQ(ids_sent(), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(box->failed()[0].tries, 2);
    EXPECT_EQ(reloads, 1) << "nothing was sent, so the list is not reloaded";
}

// The link's return reloads the whole product list and then sends the queue; a reload that
// fails, however it fails, never keeps the queued sales from going.
TEST_F(OutboxFlushTest, AtTheLinksReturnTheQueueGoesWhateverBecameOfTheProductReload) {
    const std::vector<std::exception_ptr> reload_failures = {
        nullptr,
        std::make_exception_ptr(PermissionError("İcazə yoxdur")),
        std::make_exception_ptr(ValidationError("Siyahı oxunmadı")),
        std::make_exception_ptr(std::runtime_error("unusable product reply")),
    };
    int round = 0;
    for (const std::exception_ptr& failure : reload_failures) {
        const std::string a = "a" + std::to_string(round), b = "b" + std::to_string(round++);
        queue(a, Answer::take);
        queue(b, Answer::take);
        sent.clear();
        reloads = 0;
        reload_error = failure;
        OutboxFlush flush = flusher();
        int taken = -1;
        EXPECT_NO_THROW(taken = flush.catch_up()) << a;
        EXPECT_EQ(taken, 2) << a;
        EXPECT_EQ(ids_sent(), (std::vector<std::string>{a, b}));
        EXPECT_TRUE(ids_left().empty()) << a;
        EXPECT_EQ(reloads, 2) << a << ": the list first, and again after the sales went";
    }
}

// Operations that refuse in a form of their own: a partial return's text instead of its
// [new sale, amount] (its remainder sale must not leave the outbox unsent), a code check's
// [false, text]; the same forms from other operations are ordinary answers.
TEST(OutboxRefusals, EachOperationsOwnFormOfRefusalIsKnown) {
    struct Case {
        const char* name;
        Record result;
        const char* refusal;
    };
    const Case cases[] = {
        {"partial_return", Record::array({{{"id", "r1"}}, 2.0}), ""},
        {"partial_return", Record::array({nullptr, 4.0}), ""},
        {"partial_return", "Bu çek artıq qaytarılıb və ya tapılmadı",
         "Bu çek artıq qaytarılıb və ya tapılmadı"},
        {"partial_return", "", "Server qəbul etmədi"},
        {"partial_return", nullptr, "Server qəbul etmədi"},
        {"check_return_attempt", Record::array({true, ""}), ""},
        {"check_return_attempt", Record::array({false, "Qaytarma kodu səhvdir (4 cəhd qaldı)"}),
         "Qaytarma kodu səhvdir (4 cəhd qaldı)"},
        {"check_return_attempt", Record::array({false}), "Server qəbul etmədi"},
        {"refund_sale", false, "Server qəbul etmədi"},
        {"refund_sale", true, ""},
        {"add_sale", "s1", ""},
        {"audit", Record::array({false, "x"}), ""},
        {"close_shift", Record{{"ok", false}, {"error", "Növbə bağlıdır"}}, "Növbə bağlıdır"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(net::refusal_of(c.name, c.result), c.refusal) << c.name << " " << c.result.dump();
}

TEST_F(OutboxFlushTest, ALostLinkEndsThePassAndLeavesThatRowAndTheLaterOnesUntouched) {
    queue("a", Answer::take);
    queue("b", Answer::unreachable);
    queue("c", Answer::take);
    EXPECT_EQ(flusher().flush(), 1);
    EXPECT_EQ(ids_sent(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ids_left(), (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(box->failed().empty());
    EXPECT_EQ(reloads, 1);
}

TEST_F(OutboxFlushTest, AnOfflineStoreSendsNothing) {
    queue("a", Answer::take);
    offline = true;
    EXPECT_EQ(flusher().flush(), 0);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(ids_left(), std::vector<std::string>{"a"});
    EXPECT_EQ(reloads, 0);
}

TEST_F(OutboxFlushTest, ARetriedRowKeepsItsRequestIdAndARefusedOneGetsAFreshOne) {
    queue("a", Answer::unreachable, Record{{"username", "kassir1"}});
    OutboxFlush flush = flusher();
    flush.flush();
    flush.flush();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["rid"], "ob-a-0");
    EXPECT_EQ(sent[1]["rid"], sent[0]["rid"]) << "a pass cut off is retried under the same id";
    EXPECT_EQ(sent[0]["by"]["username"], "kassir1");

    queue("b", Answer::refuse);
    flush.flush();  // "a" ends the pass again
    box->done("a");
    sent.clear();
    flush.flush();
    flush.flush();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["rid"], "ob-b-0");
    EXPECT_EQ(sent[1]["rid"], "ob-b-1") << "a refused row runs again on the server";
    EXPECT_FALSE(sent[0].contains("by"));
}

TEST_F(OutboxFlushTest, OnePassAtATime) {
    queue("a", Answer::take);
    queue("b", Answer::take);
    std::promise<void> entered, release;
    auto released = release.get_future().share();
    OutboxLink link;
    std::atomic<int> calls{0};
    link.call = [&](const Record&) -> Record {
        if (calls++ == 0) {
            entered.set_value();
            released.wait();
        }
        return Record{{"result", true}};
    };
    OutboxFlush flush(box, link);
    std::thread first([&] { EXPECT_EQ(flush.flush(), 2); });
    entered.get_future().wait();
    EXPECT_EQ(flush.flush(), 0);
    EXPECT_EQ(ids_left().size(), 2u) << "the second pass touched no row";
    // A row queued while the pass runs waits for the next pass.
    queue("c", Answer::take);
    release.set_value();
    first.join();
    EXPECT_EQ(ids_left(), std::vector<std::string>{"c"});
}

TEST_F(OutboxFlushTest, RowsWithoutArgumentsTravelWithEmptyOnes) {
    box->with_db([](Database& db) {
        db.run("INSERT INTO outbox(id, seq, created_at, name, payload) VALUES ('x', 1, '', 'close_shift', '{}')");
    });
    const auto rows = box->pending();
    ASSERT_EQ(rows.size(), 1u);
    const Record request = net::replay_request(rows[0]);
    EXPECT_EQ(request["args"], Record::array());
    EXPECT_EQ(request["kwargs"], Record::object());
    EXPECT_EQ(request["name"], "close_shift");
}

}  // namespace
}  // namespace varokan::testing
