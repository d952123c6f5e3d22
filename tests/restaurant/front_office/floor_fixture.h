// The front office's window fixture with what the floor's tests add: tables with seats and
// a kind, bills written straight into their table with any of their columns, the tiles of
// the floor shown, the layer's timer run at once, and a tap as the touch screen gives it.
#pragma once

#include <string>
#include <vector>

#include "restaurant/front_office/floor_screen.h"
#include "store/clock.h"
#include "store/editions.h"
#include "tests/restaurant/front_office/fo_fixture.h"

namespace varokan::restaurant {

class FloorTest : public FoTest {
  protected:
    fo::FloorScreen& floor() { return fo().floor_screen(); }

    // Removes the set-up's hall and tables, for a test that builds its own.
    void no_halls() {
        sql("DELETE FROM rs_tables");
        sql("DELETE FROM rs_halls");
    }
    std::string add_seated(const std::string& hall_id, const std::string& name, int sort, int seats,
                           const std::string& kind = "table") {
        const std::string id = uid();
        sql("INSERT INTO rs_tables (id, hall_id, name, seats, kind, sort) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {id, hall_id, name, seats, kind, sort});
        return id;
    }
    // An open bill on `table_id` of the staff member `staff_id`: `fields` over the defaults
    // (opened now, one guest).
    std::string bill(const std::string& table_id, const std::string& staff_id,
                     const Record& fields = Record::object()) {
        Record row{{"id", uid()},
                   {"table_id", table_id},
                   {"waiter_id", staff_id},
                   {"waiter_name", scalar("SELECT name FROM rs_staff WHERE id = ?", {staff_id})},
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
    // A line of bill `oid` worth `price` × `qty`, sent or waiting to be sent.
    void bill_line(const std::string& oid, double price, int qty = 1, bool sent = true) {
        sql("INSERT INTO rs_order_items (uid, order_id, name, price, qty, sent) "
            "VALUES (?, ?, 'Plov', ?, ?, ?)",
            {uid(), oid, price, qty, sent ? 1 : 0});
    }
    int open_bills(const std::string& table_id) {
        return static_cast<int>(number_of(scalar(
            "SELECT COUNT(*) FROM rs_orders WHERE table_id = ? AND status = 'open'", {table_id})));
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
    // Runs the timer `id` now, as Tk does when it comes due (it is then pending no longer).
    void fire(const std::string& id) {
        const Texts info = ui::split_list(tk({"after", "info", id}));
        ASSERT_FALSE(info.empty());
        tk({"after", "cancel", id});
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
