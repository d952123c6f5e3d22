// The restaurant window with its own restaurant store, halls, tables, staff with PINs and
// bills written straight into their tables, and the front office entered by a staff
// member and showing the hall floor.
#pragma once

#include <string>

#include "restaurant/front_office/floor_screen.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/store/restoran_store.h"
#include "restaurant/store/staff_session.h"
#include "store/clock.h"
#include "store/editions.h"
#include "tests/restaurant/rs_window_fixture.h"

namespace varokan::restaurant {

class FloorTest : public RsWindowTest {
  protected:
    RestoranStore& rs() { return dynamic_cast<RestoranStore&>(*window->store); }
    fo::FrontOffice& fo() { return window->front_office(); }
    fo::FloorScreen& floor() { return fo().floor_screen(); }
    testing::FakeDialogs& dialogs() { return dynamic_cast<testing::FakeDialogs&>(window->dialogs()); }

    void sql(const std::string& statement, const Params& params = {}) {
        rs().conn().run(statement, params);
    }
    std::string hall(const std::string& name, int sort = 0) {
        const std::string id = uid();
        sql("INSERT INTO rs_halls (id, name, sort) VALUES (?, ?, ?)", {id, name, sort});
        return id;
    }
    std::string table(const std::string& hall_id, const std::string& name, int sort = 0,
                      int seats = 4, const std::string& kind = "table") {
        const std::string id = uid();
        sql("INSERT INTO rs_tables (id, hall_id, name, seats, kind, sort) VALUES (?, ?, ?, ?, ?, ?)",
            {id, hall_id, name, seats, kind, sort});
        return id;
    }
    // A member of staff with `pin`, logged in: the record the front office holds.
    Record staff(const std::string& name, const std::string& role, const std::string& pin) {
        const auto [salt, hash] = _pin_hash(pin);
        sql("INSERT INTO rs_staff (id, name, role, pin_salt, pin_hash, active, created_at) "
            "VALUES (?, ?, ?, ?, ?, 1, '2025-03-01T09:00:00')",
            {uid(), name, role, salt, hash});
        return rs().rs_staff_login(pin);
    }
    // An open bill on `table_id` of `waiter`: `fields` over the defaults.
    std::string bill(const std::string& table_id, const Record& waiter,
                     const Record& fields = Record::object()) {
        Record row{{"id", uid()},
                   {"table_id", table_id},
                   {"waiter_id", waiter["id"]},
                   {"waiter_name", waiter["name"]},
                   {"opened_at", iso_seconds(now())}};
        for (const auto& [key, value] : fields.items()) row[key] = value;
        std::string columns, marks;
        Params values;
        for (const auto& [key, value] : row.items()) {
            columns += (columns.empty() ? "" : ", ") + key;
            marks += marks.empty() ? "?" : ", ?";
            values.push_back(value);
        }
        sql("INSERT INTO rs_orders (" + columns + ") VALUES (" + marks + ")", values);
        return text_of(row["id"]);
    }
    // A line of bill `oid` worth `price` × `qty`.
    void bill_line(const std::string& oid, double price, int qty = 1, bool sent = true) {
        sql("INSERT INTO rs_order_items (uid, order_id, name, price, qty, sent) "
            "VALUES (?, ?, 'Plov', ?, ?, ?)",
            {uid(), oid, price, qty, sent ? 1 : 0});
    }
    int open_bills(const std::string& table_id) {
        return static_cast<int>(number_of(rs().conn().scalar(
            "SELECT COUNT(*) FROM rs_orders WHERE table_id = ? AND status = 'open'", {table_id})));
    }

    // Enters the front office as `who` and shows the floor.
    void enter(const Record& who) {
        fo()._fo_enter();
        fo()._fo_staff = who;
        fo()._fo_floor();
        app::loop::settle();
    }
    // The tiles of the floor shown, in grid order.
    std::vector<ui::Widget*> tiles() {
        std::vector<ui::Widget*> out;
        if (ui::Widget* area = floor().tiles())
            for (const auto& child : area->children())
                if (child->kind() == "Frame") out.push_back(child.get());
        return out;
    }
    static std::string fill_of(ui::Widget* w) { return text_of(w->cget("fg_color")); }
    static Texts texts_of(ui::Widget* tile) { return label_texts(*tile); }
    // Whether the Tk timer `id` is still waiting.
    bool pending(const std::string& id) {
        if (id.empty()) return false;
        try {
            tk({"after", "info", id});
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    // Runs the timer `id` now, as Tk would when it is due.
    void fire(const std::string& id) {
        const Texts info = ui::split_list(tk({"after", "info", id}));
        ASSERT_FALSE(info.empty());
        tk({info[0]});
        app::loop::settle();
    }
    // A tap on `w` as the touch screen gives it.
    void tap(ui::Widget* w) {
        tk({"event", "generate", w->path(), "<Button-1>", "-x", "4", "-y", "4"});
        app::loop::settle();
    }
};

}  // namespace varokan::restaurant
