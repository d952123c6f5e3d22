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

#include "restaurant/front_office/front_office.h"
#include "restaurant/front_office/order_lines.h"
#include "restaurant/front_office/order_menu.h"
#include "restaurant/front_office/order_screen.h"
#include "restaurant/store/restoran_store.h"
#include "restaurant/store/staff_session.h"
#include "store/database.h"
#include "store/editions.h"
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
        login(WAITER_PIN);
        fo().order_screen().lines().selection = [this] { return selected; };
    }
    void TearDown() override {
        asker.reset();
        FoTest::TearDown();
    }

    fo::OrderMenu& menu() { return fo().order_screen().menu(); }
    fo::OrderLines& lines() { return fo().order_screen().lines(); }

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

    // A new open bill on the first table, held by this terminal as the order screen holds it.
    std::string open_order() {
        const std::string oid = open_bill(tables[0]);
        hold_order(oid);
        reread();
        return oid;
    }
    void reread() { fo()._fo_cur = rs().rs_order(fo()._fo_oid); }
    // A line written straight into the bill: `qty` of `pid`, sent or not, with a note.
    std::string line(const std::string& pid, double qty, bool sent = false,
                     const std::string& note = "") {
        const std::string id = uid();
        sql("INSERT INTO rs_order_items (uid, order_id, product_id, name, price, qty, sent, note) "
            "SELECT ?, ?, id, name, price, ?, ?, ? FROM products WHERE id = ?",
            {id, fo()._fo_oid, qty, sent ? 1 : 0, note, pid});
        reread();
        return id;
    }
    // The bill's lines as stored, oldest first.
    Records stored_lines() {
        return rs().conn().query(
            "SELECT uid, name, qty, sent, void, note, void_reason, void_by FROM rs_order_items "
            "WHERE order_id = ? ORDER BY id",
            {fo()._fo_oid});
    }
    void select(const std::string& id) {
        selected = id;
        lines()._fo_sel_changed();
    }

    // The menu column on a frame of the test's own, over the right part of the window.
    void build_menu() {
        if (column) column->destroy();
        column = window->make<ui::Frame>(Record{{"fg_color", window->_bg()}, {"corner_radius", 0}});
        column->place(Record{{"relx", 0.45}, {"y", 0}, {"relwidth", 0.55}, {"relheight", 1.0}});
        column->lift();
        q = column->make<ui::Entry>(Record{{"height", 42},
                                           {"font", F(14)},
                                           {"placeholder_text", "Menyuda axtar"},
                                           {"fg_color", window->_card()},
                                           {"border_color", window->_border()},
                                           {"text_color", window->_text()}});
        q->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({14, 8})}});
        cats = column->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        cats->pack(Record{{"fill", "x"}, {"padx", 14}});
        grid = column->make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}});
        grid->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 8}, {"pady", 8}});
        menu().attach(q, cats, grid);
        menu()._fo_menu_cats();
        app::loop::settle();
    }
    void type(const std::string& text) {
        q->erase("0", "end");
        q->insert("0", text);
        menu()._fo_menu_items();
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
                reread();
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

    std::optional<std::string> selected;
    ui::Widget* column = nullptr;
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
