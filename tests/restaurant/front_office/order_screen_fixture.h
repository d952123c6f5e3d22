// The order screen's tests: a real window in the front office over a restaurant store in a
// temporary folder, with halls, tables and staff written as the setup writes them.
#pragma once

#include <string>

#include "app/table_tree.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/front_office/order_screen.h"
#include "restaurant/store/restoran_store.h"
#include "restaurant/store/staff_session.h"
#include "store/editions.h"
#include "tests/restaurant/rs_window_fixture.h"

namespace varokan::restaurant {

// A window in the front office with two halls ("Zal": Stol 1 to 3; "Teras": T1), a
// waiter, a manager and this terminal's identity; a bill is opened by `open_bill`.
class OrderScreenTest : public RsWindowTest {
  protected:
    void SetUp() override {
        RsWindowTest::SetUp();
        dialogs = dynamic_cast<testing::FakeDialogs*>(&window->dialogs());
        sign_in("Admin");
        const std::string zal = hall("Zal", 0), teras = hall("Teras", 1);
        stol1 = table(zal, "Stol 1", 0);
        stol2 = table(zal, "Stol 2", 1);
        stol3 = table(zal, "Stol 3", 2);
        t1 = table(teras, "T1", 0);
        add_staff("Aysel", "waiter", "1111");
        add_staff("Kamran", "manager", "2222");
        window->_fo_enter();
        fo()._fo_term = "term-a";
        fo()._fo_host = "kassa-1";
        login("1111");
    }

    fo::FrontOffice& fo() { return window->front_office(); }
    fo::OrderScreen& screen() { return fo().order_screen(); }
    RestoranStore& rs() { return dynamic_cast<RestoranStore&>(*window->store); }
    Records rows(const std::string& sql, const Params& params = {}) {
        return rs().conn().query(sql, params);
    }
    Record order_row(const std::string& id) {
        return rs().conn().query_one("SELECT * FROM rs_orders WHERE id = ?", {id});
    }

    std::string hall(const std::string& name, int sort) {
        const std::string id = uid();
        rs().conn().run("INSERT INTO rs_halls (id, name, sort) VALUES (?, ?, ?)", {id, name, sort});
        return id;
    }
    std::string table(const std::string& hall_id, const std::string& name, int sort) {
        const std::string id = uid();
        rs().conn().run("INSERT INTO rs_tables (id, hall_id, name, sort) VALUES (?, ?, ?, ?)",
                        {id, hall_id, name, sort});
        return id;
    }
    void add_staff(const std::string& name, const std::string& role, const std::string& pin) {
        const auto [salt, hash] = _pin_hash(pin);
        rs().conn().run(
            "INSERT INTO rs_staff (id, name, role, pin_salt, pin_hash, active, created_at) "
            "VALUES (?, ?, ?, ?, ?, 1, '2025-03-01T09:00:00')",
            {uid(), name, role, salt, hash});
    }
    // The staff member of `pin` at this terminal.
    void login(const std::string& pin) {
        fo()._fo_staff = rs().rs_staff_login(pin);
        fo()._fo_staff["term"] = "term-a";
    }

    // A bill opened on `table_id` by the staff member at the terminal, with `lines`
    // written as the store keeps them: {name, price, qty, sent, void, note}.
    std::string open_bill(const std::string& table_id, const Records& lines = {}) {
        const std::string oid = rs().rs_open_order(table_id, fo()._fo_actor());
        for (const Record& l : lines)
            rs().conn().run(
                "INSERT INTO rs_order_items (uid, order_id, name, price, qty, sent, void, note) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                {uid(), oid, l.value("name", "Plov"), l.value("price", 5.0), l.value("qty", 1.0),
                 l.value("sent", 0), l.value("void", 0), l.value("note", "")});
        return oid;
    }
    void open(const std::string& oid) {
        fo()._fo_order(oid);
        app::loop::settle();
    }
    Texts row_texts() {
        Texts out;
        app::ListTable* tree = screen()._fo_tree;
        for (const std::string& iid : tree->items()) {
            Texts v = tree->values(iid);
            // The row's own tag, without the fill's "odd" of every second row.
            std::string tags = tree->call("item", {iid, "-tags"});
            for (const char* odd : {" odd", "odd"})
                if (const size_t at = tags.find(odd); at != std::string::npos)
                    tags.erase(at, std::string(odd).size());
            out.push_back(v.at(0) + "|" + v.at(1) + "|" + v.at(2) + "|" + tags);
        }
        return out;
    }
    std::string send_text() { return text_of(screen()._fo_send_btn->cget("text")); }

    testing::FakeDialogs* dialogs = nullptr;
    std::string stol1, stol2, stol3, t1;
};

}  // namespace varokan::restaurant
