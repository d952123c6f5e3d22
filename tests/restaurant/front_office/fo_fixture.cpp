/*
 * Builds the small restaurant that the front-office tests start from, and moves it along without
 * clicking through screens. Set-up first swaps the print spooler and the business name, then
 * writes the hall, tables, staff and dishes, whose ids stay in the fixture for the tests. Some
 * helpers write rows with plain SQL, while bills, locks and shifts go through the store's own
 * calls. The bill helpers act for whoever `_fo_staff` holds, so a test enters and signs in before
 * it uses them.
 */
#include "tests/restaurant/front_office/fo_fixture.h"

#include "restaurant/store/staff_session.h"
#include "store/database.h"
#include "store/editions.h"
#include "tests/app/event_loop.h"
#include "ui/entry.h"
#include "ui/window.h"

#include <functional>
#include <memory>

namespace varokan::restaurant {

void FoTest::SetUp() {
    RsWindowTest::SetUp();
    // Only the spooler is exchanged in this copy; the rest of the platform stays as the base
    // set-up left it.
    platform::Platform os = window->os();
    os.spooler = &spooler;
    window->set_os(os);
    window->shop_store()->save_settings(Record{{"business_name", "Çinar"}});
    // The window keeps its own settings record, so it is filled again after the save; otherwise it
    // would still hold the record from before the name was written.
    window->settings = window->shop_store()->get_settings();
    hall = add_hall("Zal");
    // The sort number follows the name, so tables[0] is "Masa 1" with sort 1 and tables[3] is
    // "Masa 4" with sort 4.
    for (int i = 1; i <= 4; ++i) tables.push_back(add_table(hall, "Masa " + std::to_string(i), i));
    waiter = add_staff("Nigar Əliyeva", "waiter", WAITER_PIN);
    waiter2 = add_staff("Elvin Məmmədov", "waiter", WAITER2_PIN);
    cashier = add_staff("Rəşad Həsənov", "cashier", CASHIER_PIN);
    manager = add_staff("Kamran Quliyev", "manager", MANAGER_PIN);
    plov = add_dish("Plov", 8.5, "Əsas yeməklər");
    kabab = add_dish("Tikə kabab", 12, "Əsas yeməklər");
    cay = add_dish("Çay", 2, "İçkilər", "bar");
    ayran = add_dish("Ayran", 1.5, "İçkilər", "bar");
}

std::string FoTest::add_hall(const std::string& name, int sort) {
    const std::string id = uid();
    sql("INSERT INTO rs_halls (id, name, sort) VALUES (?, ?, ?)", {id, name, sort});
    return id;
}

std::string FoTest::add_table(const std::string& hall_id, const std::string& name, int sort) {
    const std::string id = uid();
    sql("INSERT INTO rs_tables (id, hall_id, name, sort) VALUES (?, ?, ?, ?)",
        {id, hall_id, name, sort});
    return id;
}

std::string FoTest::add_staff(const std::string& name, const std::string& role,
                              const std::string& pin, bool active) {
    // The row gets the salt and the hash, not the PIN, so a test has to keep the plain PIN to sign
    // this person in.
    const auto [salt, hash] = _pin_hash(pin);
    const std::string id = uid();
    sql("INSERT INTO rs_staff (id, name, role, pin_salt, pin_hash, active, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?, '2025-03-01T09:00:00')",
        {id, name, role, salt, hash, active ? 1 : 0});
    return id;
}

std::string FoTest::add_dish(const std::string& name, double price, const std::string& category,
                             const std::string& station) {
    // The store adds an ordinary product first; the UPDATE then turns it into a dish on the menu,
    // with its price, category and station.
    const std::string id = window->shop_store()->add_product({{"name", name}, {"unit", "porsiya"}});
    sql("UPDATE products SET rs_kind = 'dish', rs_menu = 1, price = ?, category = ?, "
        "rs_station = ? WHERE id = ?",
        {price, category, station, id});
    // The UPDATE went past the store's product calls, so the products are loaded again before a
    // test uses the dish.
    rs().reload_products();
    return id;
}

void FoTest::rule(const std::string& key, bool on) { window->_set_meta(key, on ? "1" : "0"); }

void FoTest::enter(bool from_login) {
    window->_fo_enter(from_login);
    app::loop::settle();
}

Record FoTest::login(const std::string& pin) {
    // A refused PIN still replaces `_fo_staff` with what the store returned, but leaves the
    // store's actor as it was.
    Record staff = rs().rs_staff_login(pin);
    fo()._fo_staff = staff;
    if (staff.is_object())
        window->shop_store()->set_actor("fo:" + text_of(staff["id"]), text_of(staff["name"]));
    return staff;
}

Record FoTest::enter_as(const std::string& pin) {
    enter();
    Record staff = login(pin);
    fo()._fo_floor();
    app::loop::settle();
    return staff;
}

// Call this before the action that asks. It only arms a timer and returns; the answers are given
// while the asking call waits in the event loop. The list needs at least one answer, as the first
// is taken without a check.
void FoTest::answer_questions(std::deque<std::optional<std::string>> answers) {
    asked.clear();
    // The queue, the step and the counter are shared because the timers use them after this
    // function has returned.
    auto left = std::make_shared<std::deque<std::optional<std::string>>>(std::move(answers));
    auto step = std::make_shared<std::function<void()>>();
    auto tries = std::make_shared<int>(0);
    *step = [this, left, step, tries] {
        const ZidezizaDev::RsAskDialog d = window->_rs_ask_dlg;
        if (!d.win) {
            // Not open yet; after two seconds no question is coming.
            if (++*tries < 40) ui::Tk::get().after(50, *step);
            // Giving up leaves the question out of `asked`, so a test notices it by the size.
            return;
        }
        *tries = 0;
        // Noted before the answer is given, while the dialog and its widgets still exist.
        asked.push_back({tk({"wm", "title", d.win->path()}), text_of(d.entry->cget("show")),
                         label_texts(*d.win)});
        const std::optional<std::string> answer = left->front();
        left->pop_front();
        // An empty string is still an answer and is confirmed as such; only a missing one closes
        // the dialog.
        if (answer) {
            d.entry->insert("end", *answer);
            d.ok->invoke();
        } else {
            d.win->destroy();
        }
        // The next question opens once this one has gone.
        if (!left->empty()) ui::Tk::get().after(150, *step);
    };
    ui::Tk::get().after(150, *step);
}

std::string FoTest::open_bill(const std::string& table_id, int guests) {
    return rs().rs_open_order(table_id, fo()._fo_actor(), guests);
}

std::string FoTest::add_line(const std::string& oid, const std::string& product_id, double qty) {
    return rs().rs_add_item(oid, product_id, fo()._fo_actor(), qty);
}

Record FoTest::lock_elsewhere(const std::string& oid, const std::string& term,
                              const std::string& name, bool force, const std::string& pin) {
    // A forced take-over signs the manager in afresh and puts the other terminal's id on that
    // record; an unforced one sends no staff. The result is null when the lock was taken and a
    // record when it was refused.
    Record staff = force ? rs().rs_staff_login(pin) : Record(nullptr);
    if (staff.is_object()) staff["term"] = term;
    return rs().rs_lock_order(oid, term, name, force, staff);
}

void FoTest::hold_order(const std::string& oid) {
    rs().rs_lock_order(oid, fo()._fo_term_id(), member(fo()._fo_staff, "name"), false,
                       fo()._fo_actor());
    fo()._fo_view = "order";
    fo()._fo_oid = oid;
}

Record FoTest::open_shift(const std::string& pin, double cash) {
    // This is a sign-in of its own: `_fo_staff` keeps the person already at the terminal.
    Record staff = rs().rs_staff_login(pin);
    staff["term"] = fo()._fo_term_id();
    return rs().rs_open_fo_shift(staff, cash);
}

void FoTest::sql(const std::string& statement, const Params& params) {
    auto& db = rs().conn();
    db.transaction([&] { db.run(statement, params); });
}

Records FoTest::rows(const std::string& statement, const Params& params) {
    return rs().conn().query(statement, params);
}

Record FoTest::one(const std::string& statement, const Params& params) {
    return rs().conn().query_one(statement, params);
}

Record FoTest::scalar(const std::string& statement, const Params& params) {
    return rs().conn().scalar(statement, params);
}

int64_t FoTest::count_sessions() {
    return scalar("SELECT COUNT(*) FROM rs_staff_sessions").get<int64_t>();
}

ui::Toplevel* FoTest::dialog() {
    for (const auto& child : window->children())
        if (auto* top = dynamic_cast<ui::Toplevel*>(child.get()); top && top->exists()) return top;
    return nullptr;
}

app::ListTable* FoTest::table_in(ui::Widget& w) {
    for (const auto& child : w.children()) {
        // A child is tested before its own children, and its whole branch before the next sibling.
        if (auto* t = dynamic_cast<app::ListTable*>(child.get())) return t;
        if (app::ListTable* t = table_in(*child)) return t;
    }
    return nullptr;
}

std::vector<Texts> FoTest::rows_of(app::ListTable& t) {
    std::vector<Texts> out;
    for (const std::string& iid : t.items()) {
        // The id takes index 0, so value column n is found at n + 1: row "p1" with values "7" and
        // "Masa 2" becomes {"p1", "7", "Masa 2"}.
        Texts row = {iid};
        for (const std::string& v : t.values(iid)) row.push_back(v);
        out.push_back(row);
    }
    return out;
}

}  // namespace varokan::restaurant
