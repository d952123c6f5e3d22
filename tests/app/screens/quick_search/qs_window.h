// The retail window with a shop for quick search: goods (nine teas, so that the product
// group is cut at eight), a supplier with a debt, a customer, a goods receipt of that
// supplier; the popup opened over it and driven by keys, its result table and card read
// back. The user's screens and rights can be narrowed; the dialogs the actions open are
// recorded instead of opened unless a test keeps the program's own.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/list_tables/table_tree.h"
#include "app/main_window.h"
#include "app/screens/quick_search/qs_actions.h"
#include "app/screens/quick_search/qs_hotkey.h"
#include "app/screens/quick_search/qs_panel.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/scripted_shell_fixture.h"
#include "tests/app/table_rows.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/tcl.h"

namespace varokan::testing {

class QsWindow : public app::MainWindow {
  public:
    explicit QsWindow(const std::string& mode) : MainWindow(mode) {}
    std::optional<std::set<std::string>> views;  // none: the signed-in user's own
    std::set<std::string> denied;                // rights taken away
    std::vector<std::string> _allowed_views() const override {
        if (!views) return MainWindow::_allowed_views();
        std::vector<std::string> out;
        for (const std::string& v : MainWindow::_allowed_views())
            if (views->count(v)) out.push_back(v);
        return out;
    }
    bool _may_open(const std::string& v) const override {
        return views ? views->count(v) > 0 : MainWindow::_may_open(v);
    }
    bool _perm(const std::string& name) const override {
        return !denied.count(name) && MainWindow::_perm(name);
    }
};

// What the recorded dialogs were opened with.
struct QsOpened {
    std::vector<app::ProductFormRequest> forms;
    std::vector<app::ProductSaved> saved;
    Records labels, customers, receipts;
    std::vector<Record> payments;
    std::vector<std::string> edits;
};

class QsWindowFixture : public ScriptedShellFixture<QsWindow> {
  protected:
    QsWindowFixture() : ScriptedShellFixture("1400x900") {}
    void SetUp() override {
        ScriptedShellFixture::SetUp();
        app::reset_qs_targets();
        seed();
        window->_navigate("reports");
        app::loop::settle();
    }
    void TearDown() override {
        if (ui::Widget* p = app::qs_popup_window()) tk({"destroy", p->path()});
        app::reset_qs_targets();
        ScriptedShellFixture::TearDown();
    }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    void seed() {
        qatiq = db().add_product(Record{{"name", "Qatıq Atena"}, {"barcode", "4760012345678"}, {"price", 1.8}, {"unit", "ədəd"}});
        sud = db().add_product(Record{{"name", "Süd 1L"}, {"barcode", "4760099900011"}, {"price", 2.5}});
        for (int i = 1; i <= 9; ++i)
            db().add_product(Record{{"name", "Çay " + std::to_string(i)}, {"price", 3.0 + i}});
        db().conn().run("UPDATE products SET stock = 3 WHERE id = ?", {qatiq});
        db().reload_products();
        supplier = text_of(db().add_supplier("Azərçay MMC", "0501234567").at(0));  // [id, warning]
        db().add_customer("Aysel Məmmədova", "0551112233");
        const Record r = db().add_receipt(
            Record::array({Record{{"product_id", sud}, {"quantity", 10}, {"cost", 1.5}}}), "Azərçay MMC", "QA-2041", "", "",
            "", supplier, 0);
        receipt = text_of(member(r, "id"));
        db().reload_products();
    }
    // Every dialog an action opens recorded in `opened` rather than shown.
    void record_targets() {
        app::QsTargets& t = app::qs_targets();
        t.product_form = [this](app::AppContext&, const app::ProductFormRequest& r, app::ProductSaved s) {
            opened.forms.push_back(r);
            opened.saved.push_back(std::move(s));
        };
        t.label_one = [this](app::AppContext&, const Record& p) { opened.labels.push_back(p); };
        t.supplier_pay = [this](app::AppContext&, const Record& id) { opened.payments.push_back(id); };
        t.customer_card = [this](app::AppContext&, const Record& c) { opened.customers.push_back(c); };
        t.receipt_doc = [this](app::AppContext&, const Record& r) { opened.receipts.push_back(r); };
        t.receipt_edit = [this](app::AppContext&, const std::string& id) { opened.edits.push_back(id); };
    }

    static void walk(ui::Widget* w, const std::function<void(ui::Widget*)>& fn) {
        for (const auto& c : w->children()) {
            fn(c.get());
            walk(c.get(), fn);
        }
    }
    template <class Kind>
    Kind* first_in(ui::Widget* under) {
        Kind* found = nullptr;
        if (under)
            walk(under, [&](ui::Widget* w) {
                if (!found) found = dynamic_cast<Kind*>(w);
            });
        return found;
    }
    void open_popup() {
        app::_qs_popup(*window, *window);
        app::loop::run_for(150);  // mapped and grabbed
        ASSERT_TRUE(app::loop::give_focus(entry()->entry_path()));  // the keys go where the keyboard is
    }
    ui::Widget* popup() { return app::qs_popup_window(); }
    // The panel's parts, in the popup unless a page is given.
    ui::Widget* home(ui::Widget* under) { return under ? under : popup(); }
    ui::Entry* entry(ui::Widget* under = nullptr) { return first_in<ui::Entry>(home(under)); }
    app::ListTable* table(ui::Widget* under = nullptr) { return first_in<app::ListTable>(home(under)); }
    std::vector<std::vector<std::string>> rows(ui::Widget* under = nullptr) { return table_cells(table(under)); }
    Texts firsts(ui::Widget* under = nullptr) {
        Texts out;
        for (const auto& r : rows(under)) out.push_back(r.at(0));
        return out;
    }
    bool lists(const std::string& first, ui::Widget* under = nullptr) {
        const Texts all = firsts(under);
        return std::find(all.begin(), all.end(), first) != all.end();
    }
    // The texts of the widgets of one kind in the panel (labels, buttons).
    template <class Kind>
    Texts texts_of(ui::Widget* under) {
        Texts out;
        if (ui::Widget* h = home(under))
            walk(h, [&](ui::Widget* w) {
                if (dynamic_cast<Kind*>(w)) out.push_back(text_of(w->cget("text")));
            });
        return out;
    }
    Texts labels(ui::Widget* under = nullptr) { return texts_of<ui::Label>(under); }
    bool says(const std::string& text, ui::Widget* under = nullptr) {
        const Texts all = labels(under);
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    ui::Button* button(const std::string& text, ui::Widget* under = nullptr) {
        ui::Button* found = nullptr;
        if (ui::Widget* h = home(under))
            walk(h, [&](ui::Widget* w) {
                auto* b = dynamic_cast<ui::Button*>(w);
                if (!found && b && text_of(b->cget("text")) == text) found = b;
            });
        return found;
    }
    Texts buttons(ui::Widget* under = nullptr) { return texts_of<ui::Button>(under); }
    // Types `text` as a new entry text and lets the search run.
    void type(const std::string& text, ui::Widget* under = nullptr) {
        ui::Entry* e = entry(under);
        e->erase("0");
        e->insert("end", text);
        release(e);
        app::loop::run_for(app::QS_WAIT_MS + 80);
    }
    void release(ui::Entry* e, const std::string& keysym = "a") {
        tk({"event", "generate", e->entry_path(), "<KeyRelease>", "-keysym", keysym});
    }
    void press(const std::string& keysym, ui::Widget* under = nullptr) {
        tk({"event", "generate", entry(under)->entry_path(), "<KeyPress>", "-keysym", keysym});
        app::loop::settle();
    }
    std::string focused(ui::Widget* under = nullptr) {
        app::ListTable* t = table(under);
        return t ? t->focus_item() : "";
    }
    std::string focused_title(ui::Widget* under = nullptr) {
        app::ListTable* t = table(under);
        if (!t || t->focus_item().empty()) return "";
        return t->values(t->focus_item()).at(0);
    }

    std::string qatiq, sud, supplier, receipt;
    QsOpened opened;
};

}  // namespace varokan::testing
