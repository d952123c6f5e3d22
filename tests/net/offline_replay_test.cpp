// A till's offline shift, refund and partial return replayed against a real LAN server: the
// queued rows sent in order as the till's cashier, each done once, and the server's sales,
// stock, shifts and cash figures checked exactly afterwards.
#include "net/offline_call.h"
#include "net/offline_returns.h"
#include "net/offline_shift.h"
#include "store/data_store.h"
#include "tests/net/lan_server_fixture.h"
#include "tests/net/offline_side_fake.h"

namespace varokan::testing {
namespace {

class OfflineReplayTest : public LanServerTest {
  protected:
    void SetUp() override {
        LanServerTest::SetUp();
        on_window([&] {
            tea_id = store->add_product(product("Çay", 2.0));
            store->conn().run("UPDATE products SET stock = 20 WHERE id = ?", {tea_id});
            store->reload_products();
            store->set_return_code("4321");
            return Record();
        });
        start_server(default_options());
        session = login("kassa1", "pass11");
        ASSERT_FALSE(session.empty());
        till = std::make_unique<FakeOfflineSide>(dir.file("till_box.db"));
        till->log_in("kassa1");
    }

    // The product list as the till loads it from the server.
    void load_products() {
        const Record list = on_window([&] {
            Record all = Record::array();
            for (const Record& p : *store->products()) all.push_back(p);
            return all;
        });
        till->set_products(Records(list.begin(), list.end()));
    }

    // An operation the till sends while its server answers: the server's result, and the
    // answer hook given it, as the client store does.
    Record online(const std::string& name, Record args, Record kwargs = Record::object()) {
        const Record reply = call(session, name, args, {{"kwargs", kwargs}});
        EXPECT_FALSE(reply.contains("error")) << name << ": " << reply.dump();
        const Record result = member(reply, "result");
        const auto& hooks = net::offline_paths().answered;
        if (hooks.count(name)) hooks.at(name)(*till, {name, args, kwargs}, result);
        return result;
    }

    // The offline sale as the client store records it: queued under its id and journalled.
    std::string sell_offline(double qty, const std::string& method, const Record& shift_id) {
        const std::string id = uid();
        const std::string at = iso_micro(now());
        const Record items = Record::array({{{"product_id", tea_id}, {"name", "Çay"}, {"price", 2.0},
                                             {"quantity", qty}, {"discount", 0}, {"net", 2.0 * qty}}});
        const double total = 2.0 * qty;
        till->box().put("add_sale", Record::array({items, total, method}),
                        {{"cashier", "Leyla Kassir"}, {"cashier_username", "kassa1"},
                         {"shift_id", shift_id}, {"sale_id", id}, {"created_at", at}, {"offline", true}},
                        id);
        net::move_stock(*till, items, -1);
        till->box().j_put({{"id", id}, {"items", items}, {"total", total}, {"payment_method", method},
                           {"created_at", at}, {"cashier", "Leyla Kassir"},
                           {"cashier_username", "kassa1"}, {"shift_id", shift_id},
                           {"status", "completed"}, {"offline", 1}});
        return id;
    }

    // Sends every queued row in order as the till's cashier, each under its own request id
    // and with the user and grants it was queued with; each must be taken. With `keep`, the
    // rows stay queued, as when a flush is cut off before it could mark them sent.
    void replay(bool keep = false) {
        for (const auto& row : till->box().pending()) {
            const Record reply = call(session, row.name, row.payload["args"],
                                      {{"kwargs", row.payload["kwargs"]},
                                       {"rid", row.id},
                                       {"by", member(row.payload, "by")}});
            ASSERT_FALSE(reply.contains("error")) << row.name << ": " << reply.dump();
            ASSERT_NE(member(reply, "result"), Record(false)) << row.name;
            if (!keep) till->box().done(row.id);
        }
    }

    Record server(const std::function<Record()>& fn) { return on_window(fn); }

    std::string session, tea_id;
    std::unique_ptr<FakeOfflineSide> till;
};

TEST_F(OfflineReplayTest, ALocalShiftAndOfflineReturnsReachTheServerOnceWithExactFigures) {
    // Online: a shift and a cash sale, journalled as the server gave it.
    const Record shift_a = online("open_shift", Record::array({"kassa1", "Leyla Kassir", 50}));
    const Record s1 = online("add_sale",
                             Record::array({Record::array({{{"product_id", tea_id}, {"name", "Çay"},
                                                            {"price", 2.0}, {"quantity", 2}}}),
                                            4.0, "Nəğd"}),
                             {{"cashier", "Leyla Kassir"}, {"cashier_username", "kassa1"},
                              {"shift_id", shift_a["id"]}});
    till->box().j_put(s1);
    load_products();
    const Record code_digest =
        server([&] { return store->get_meta("return_code_hash", ""); });
    till->remember("get_meta", Record::array({"return_code_hash"}), {{"default", ""}}, code_digest);
    till->remember("get_meta", Record::array({"return_card_hash"}), {{"default", ""}}, "");

    // The server is away: a card sale, the online sale refunded and the card sale partly
    // returned on return codes, the shift closed; then a whole shift of the till's own.
    const std::string s2 = sell_offline(3, "Kart", shift_a["id"]);
    const Record by_user = "Leyla Kassir";
    ASSERT_EQ(till->offline("check_return_attempt", Record::array({"4321"}))[0], true);
    ASSERT_EQ(till->offline("refund_sale", Record::array({s1["id"], by_user}),
                            {{"reason", "Zay"}, {"shift_id", shift_a["id"]}}),
              true);
    ASSERT_EQ(till->offline("check_return_attempt", Record::array({"4321"}))[0], true);
    const Record back = till->offline("partial_return", Record::array({s2, {{"0", 1}}, by_user}),
                                      {{"cashier", "Leyla Kassir"}, {"cashier_username", "kassa1"},
                                       {"shift_id", shift_a["id"]}});
    ASSERT_TRUE(back.is_array()) << back;
    const Record remainder = back[0];
    const Record closed_a = till->offline("close_shift", Record::array({shift_a["id"], 50}));
    const Record shift_b = till->offline("open_shift", Record::array({"kassa1", "Leyla Kassir", 10}));
    sell_offline(1, "Nəğd", shift_b["id"]);
    const Record closed_b = till->offline("close_shift", Record::array({shift_b["id"], 12}));
    EXPECT_DOUBLE_EQ(till->product(tea_id)["stock"].get<double>(), 17.0);

    // The cashier has no return right of her own: the code's grant is what lets the
    // refund through.
    EXPECT_TRUE(call(session, "refund_sale", Record::array({s1["id"], by_user})).contains("error"));

    // A flush cut off before marking its rows sent, then the whole flush again.
    replay(true);
    replay();
    EXPECT_TRUE(till->box().pending().empty());

    // Every sale once, under the till's ids; the stock the till showed.
    EXPECT_EQ(rows("sales"), 4);
    EXPECT_EQ(rows("sales WHERE status = 'refunded'"), 2);
    const Record r = server([&] { return store->get_sale(remainder["id"]); });
    EXPECT_EQ(r["status"], "completed");
    EXPECT_EQ(number_of(r["total"]), 4.0);
    EXPECT_EQ(r["created_at"], remainder["created_at"]);
    EXPECT_EQ(number_of(server([&] {
                  return store->conn().query_one("SELECT stock FROM products WHERE id = ?", {tea_id});
              })["stock"]),
              17.0);

    // Both shifts closed with the till's counted cash, and the server's own figures agree
    // with the till's preliminary ones.
    for (const Record* closed : {&closed_a, &closed_b}) {
        const Record s = server([&] {
            Record sh = store->conn().query_one("SELECT * FROM shifts WHERE id = ?", {(*closed)["id"]});
            return Record{{"shift", sh}, {"summary", store->shift_summary(sh)}};
        });
        EXPECT_EQ(s["shift"]["status"], "closed");
        EXPECT_EQ(number_of(s["shift"]["counted_cash"]), number_of((*closed)["counted_cash"]));
        for (const char* figure : {"cash", "card", "expected_cash", "sales_count"})
            EXPECT_EQ(number_of(s["summary"][figure]), number_of((*closed)["summary"][figure]))
                << figure << " of " << (*closed)["id"];
    }
    EXPECT_EQ(number_of(closed_a["summary"]["card"]), 4.0);
    EXPECT_EQ(number_of(closed_a["summary"]["expected_cash"]), 50.0);
    EXPECT_EQ(number_of(closed_b["summary"]["expected_cash"]), 12.0);
    const Record b = server([&] {
        return store->conn().query_one("SELECT opened_at FROM shifts WHERE id = ?", {shift_b["id"]});
    });
    EXPECT_EQ(b["opened_at"], shift_b["opened_at"]);
}

}  // namespace
}  // namespace varokan::testing
