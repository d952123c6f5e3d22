// The order screen's tests: the front-office fixture with a second hall "Teras" (table
// "T1"), this terminal's identity fixed, the first waiter signed in, and bills written with
// their lines as the store keeps them.
#pragma once

#include <string>

#include "app/list_tables/table_tree.h"
#include "restaurant/front_office/order_screen.h"
#include "store/editions.h"
#include "tests/app/event_loop.h"
#include "tests/restaurant/front_office/fo_fixture.h"

namespace varokan::restaurant {

class OrderScreenTest : public FoTest {
  protected:
    void SetUp() override {
        FoTest::SetUp();
        t1 = add_table(add_hall("Teras", 1), "T1");
        enter();
        fo()._fo_term = "term-a";
        fo()._fo_host = "kassa-1";
        login(WAITER_PIN);
    }

    fo::OrderScreen& screen() { return fo().order_screen(); }
    Record order_row(const std::string& id) {
        return one("SELECT * FROM rs_orders WHERE id = ?", {id});
    }
    int64_t unsent_lines() {
        return scalar("SELECT COUNT(*) FROM rs_order_items WHERE sent = 0").get<int64_t>();
    }

    // A bill opened on `table_id` by the staff member at the terminal, with `lines`
    // written as the store keeps them: {name, price, qty, sent, void, note}.
    std::string bill_with(const std::string& table_id, const Records& lines = {}) {
        const std::string oid = open_bill(table_id);
        for (const Record& l : lines)
            sql("INSERT INTO rs_order_items (uid, order_id, name, price, qty, sent, void, note) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                {uid(), oid, l.value("name", "Plov"), l.value("price", 5.0), l.value("qty", 1.0),
                 l.value("sent", 0), l.value("void", 0), l.value("note", "")});
        return oid;
    }
    void open(const std::string& oid) {
        fo()._fo_order(oid);
        app::loop::settle();
    }
    // The line list's rows: "text|qty|amount|tag", without the fill's "odd".
    Texts row_texts() {
        Texts out;
        app::ListTable* tree = screen()._fo_tree;
        for (const std::string& iid : tree->items()) {
            const Texts v = tree->values(iid);
            std::string tags = tree->call("item", {iid, "-tags"});
            for (const char* odd : {" odd", "odd"})
                if (const size_t at = tags.find(odd); at != std::string::npos)
                    tags.erase(at, std::string(odd).size());
            out.push_back(v.at(0) + "|" + v.at(1) + "|" + v.at(2) + "|" + tags);
        }
        return out;
    }
    std::string send_text() { return text_of(screen()._fo_send_btn->cget("text")); }

    std::string t1;
};

}  // namespace varokan::restaurant
