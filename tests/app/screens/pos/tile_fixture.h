// The sale screen opened on the goods of every chip, and what the tile tests read of its
// grid: the tile cards in building order, a card's name, price and stock labels, and goods
// added in bulk.
#pragma once

#include <string>
#include <vector>

#include "store/editions.h"
#include "tests/app/screens/pos/pos_fixture.h"

namespace varokan::app::pos_test {

class TileGrid : public PosTest {
  protected:
    explicit TileGrid(std::string geometry = "1366x768") : PosTest(std::move(geometry)) {}
    void open(const std::string& layout = "") {
        set_layout(layout);
        if (window->access()._my_shift().is_null()) open_shift();
        open_pos();
        show("Hamısı");
    }
    // Shows the goods of `chip` from the first page.
    void show(const std::string& chip) {
        till().pos_cat_filter = chip;
        till().grid().pos_page = 0;
        till()._refresh_product_grid();
        loop::settle();
    }
    // The tile cards of the page, in building order.
    std::vector<ui::Frame*> cards() {
        std::vector<ui::Frame*> out;
        if (!page() || !page()->_grid_body) return out;
        for (const auto& child : page()->_grid_body->children())
            if (auto* f = dynamic_cast<ui::Frame*>(child.get()))
                if (f->cget("corner_radius") == Record(14)) out.push_back(f);
        return out;
    }
    std::vector<std::string> card_paths() {
        std::vector<std::string> out;
        for (ui::Frame* c : cards()) out.push_back(c->path());
        return out;
    }
    // The name label of a card: its label anchored at the top left.
    ui::Label* name_label(ui::Frame* card) {
        for (const auto& child : card->children())
            if (auto* l = dynamic_cast<ui::Label*>(child.get()))
                if (l->cget("anchor") == Record("nw")) return l;
        return nullptr;
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (ui::Frame* c : cards()) out.push_back(text_of(name_label(c)));
        return out;
    }
    ui::Frame* card_named(const std::string& name) {
        for (ui::Frame* c : cards())
            if (text_of(name_label(c)) == name) return c;
        return nullptr;
    }
    // The first label under `w` whose text is `text`; null when none.
    ui::Label* label_with(ui::Widget* w, const std::string& text) {
        for (ui::Label* l : all<ui::Label>(w))
            if (l->cget("text") == text) return l;
        return nullptr;
    }
    ui::Label* stock_label(const std::string& pid) {
        const auto it = page()->_grid_stock.find(pid);
        return it == page()->_grid_stock.end() ? nullptr : it->second.label;
    }
    // Adds `n` goods in one statement (named "Məhsul 1"...) and reloads the product list.
    void add_many(int n, const std::string& category = "Bakaleya") {
        varokan::testing::run_sql(
            db(),
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO products (id, name, category, price, stock) "
            "SELECT 'm' || i, 'Məhsul ' || i, ?, 1 + i % 50, 1 + i % 9 FROM n",
            {n, category});
        db().reload_products();
    }
    void set_product(const std::string& pid, const std::string& field, const Record& value) {
        varokan::testing::run_sql(db(), "UPDATE products SET " + field + " = ? WHERE id = ?",
                                  {value, pid});
        db().reload_products();
    }
};

}  // namespace varokan::app::pos_test
