// The front office's fixture set as the order screen leaves it: a waiter signed in by PIN
// and a bill on the first table held by this terminal. The menu works on a search entry,
// chip frame and tile frame of the test's own, the line actions on a selection the test
// names, and the window's one-line questions are answered from a script.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/list_tables/table_tree.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/front_office/order_lines.h"
#include "restaurant/front_office/order_menu.h"
#include "restaurant/front_office/order_screen.h"
#include "restaurant/store/restoran_store.h"
#include "restaurant/store/staff_session.h"
#include "store/database.h"
#include "store/editions.h"
#include "tests/app/event_loop.h"
#include "tests/restaurant/front_office/fo_fixture.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/scrollable_frame.h"
#include "ui/window.h"

namespace varokan::restaurant {

class OrderWorkTest : public FoTest {
  protected:
    void SetUp() override {
        FoTest::SetUp();
        enter();
        login(WAITER_PIN);
    }
    void TearDown() override {
        asker.reset();
        FoTest::TearDown();
    }

    fo::OrderScreen& screen() { return fo().order_screen(); }
    fo::OrderMenu& menu() { return screen().menu(); }
    fo::OrderLines& lines() { return screen().lines(); }

    // A product of `kind` in `category` at `price`, on the menu unless `on_menu` is 0.
    std::string dish(const std::string& name, double price, const std::string& category = "Əsas",
                     const std::string& kind = "dish", int on_menu = 1) {
        const std::string id = add_dish(name, price, category);
        sql("UPDATE products SET rs_kind = ?, rs_menu = ? WHERE id = ?", {kind, on_menu, id});
        rs().reload_products();
        return id;
    }
    // Only the products the test makes itself.
    void empty_catalogue() {
        sql("DELETE FROM products");
        rs().reload_products();
    }

    // The order screen of a new bill on table `table` (from 0).
    std::string open_order(int table = 0) {
        const std::string oid = open_bill(tables.at(table));
        show(oid);
        return oid;
    }
    // The order screen of bill `oid` built anew, with its menu column.
    void show(const std::string& oid) {
        fo()._fo_order(oid);
        app::loop::settle();
        q = menu().search_entry();
        cats = menu().chip_frame();
        grid = menu().tile_frame();
        ASSERT_EQ(fo()._fo_view, "order");
    }
    // The menu column drawn again as a new order screen draws it.
    void build_menu() { show(fo()._fo_oid); }
    // The order read again and redrawn, as after every change.
    void redraw() {
        screen()._fo_refresh_order();
        app::loop::settle();
    }
    // A line written straight into the bill: `qty` of `pid`, sent or not, with a note.
    std::string line(const std::string& pid, double qty, bool sent = false,
                     const std::string& note = "") {
        const std::string id = uid();
        sql("INSERT INTO rs_order_items (uid, order_id, product_id, name, price, qty, sent, note) "
            "SELECT ?, ?, id, name, price, ?, ?, ? FROM products WHERE id = ?",
            {id, fo()._fo_oid, qty, sent ? 1 : 0, note, pid});
        redraw();
        return id;
    }
    // The bill's lines as stored, oldest first.
    Records stored_lines() {
        return rs().conn().query(
            "SELECT uid, name, qty, sent, void, note, void_reason, void_by FROM rs_order_items "
            "WHERE order_id = ? ORDER BY id",
            {fo()._fo_oid});
    }
    // Selects the line `id` in the list as a tap does; none clears the selection.
    void select(const std::optional<std::string>& id) {
        app::ListTable* tree = screen()._fo_tree;
        ASSERT_NE(tree, nullptr);
        for (const std::string& iid : tree->selection()) tree->call("selection", {"remove", iid});
        if (id) screen().select_line(*id);
        app::loop::settle();
    }

    // `text` in the search entry, then the release of a key there, as typing gives.
    void type(const std::string& text) {
        q->erase("0", "end");
        q->insert("0", text);
        app::loop::give_focus(q->entry_path());
        tk({"event", "generate", q->entry_path(), "<KeyRelease>", "-keysym", "a"});
        app::loop::settle();
    }
    // The chips row by row; the tiles' texts in grid order; the grid's single label.
    std::vector<Texts> chip_rows() {
        std::vector<Texts> rows;
        for (const auto& row : cats->children()) rows.push_back(button_texts(*row));
        return rows;
    }
    Texts tiles() { return button_texts(*grid); }
    ui::Button* chip(const std::string& text) {
        return dynamic_cast<ui::Button*>(find(*cats, "Button", text));
    }
    // A real press and release of the mouse over `w`, as a finger on the screen gives.
    void click(ui::Widget* w) {
        ASSERT_NE(w, nullptr);
        tk({"event", "generate", w->path(), "<ButtonPress-1>", "-x", 6, "-y", 6, "-button", 1});
        tk({"event", "generate", w->path(), "<ButtonRelease-1>", "-x", 6, "-y", 6, "-button", 1});
        app::loop::settle();
    }
    void tap_tile(const std::string& name) {
        for (const auto& child : grid->children())
            if (child->kind() == "Button" &&
                text_of(child->cget("text")).rfind(name + "\n", 0) == 0) {
                dynamic_cast<ui::Button*>(child.get())->invoke();
                app::loop::settle();
                return;
            }
        ADD_FAILURE() << "no tile " << name;
    }

    // Answers the window's next one-line questions in turn: a text is typed and confirmed,
    // "quick:<text>" taps that quick choice, none cancels. Each question is noted as
    // "title|caption|initial text".
    void answer(std::deque<std::optional<std::string>> answers) {
        asker = std::make_shared<Asker>();
        asker->answers = std::move(answers);
        poll(asker);
    }
    std::vector<std::string> asked() const {
        return asker ? asker->asked : std::vector<std::string>{};
    }
    size_t unanswered() const { return asker ? asker->answers.size() : 0; }
    // Runs while each question is up, before it is answered.
    std::function<void()> on_question;

    ui::Entry* q = nullptr;
    ui::Widget* cats = nullptr;
    ui::Widget* grid = nullptr;

  private:
    struct Asker {
        std::deque<std::optional<std::string>> answers;
        std::vector<std::string> asked;
        int polls = 0;
    };
    std::shared_ptr<Asker> asker;

    void poll(const std::shared_ptr<Asker>& a) {
        ui::Tk::get().after(30, [this, weak = std::weak_ptr<Asker>(a)] {
            auto a = weak.lock();
            if (!a || a->answers.empty() || ++a->polls > 300) return;
            ZidezizaDev::RsAskDialog d = window->_rs_ask_dlg;
            if (d.win && d.win->exists()) reply(*a, d);
            if (!a->answers.empty()) poll(a);
        });
    }
    void reply(Asker& a, const ZidezizaDev::RsAskDialog& d) {
        const Texts captions = label_texts(*d.win);
        a.asked.push_back(tk({"wm", "title", d.win->path()}) + "|" +
                          (captions.empty() ? "" : captions.front()) + "|" + d.entry->get());
        const std::optional<std::string> next = a.answers.front();
        a.answers.pop_front();
        if (on_question) on_question();
        if (!next) {
            d.win->destroy();
        } else if (next->rfind("quick:", 0) == 0) {
            auto* b = dynamic_cast<ui::Button*>(find(*d.quick, "Button", next->substr(6)));
            ASSERT_NE(b, nullptr) << *next;
            b->invoke();
        } else {
            d.entry->erase("0", "end");
            d.entry->insert("0", *next);
            d.ok->invoke();
        }
    }
};

}  // namespace varokan::restaurant
