// Quick search actions from the popup of the retail window and from the blank start screen:
// a product to goods receiving (the popup closed, the new-receipt tab, a second time raising
// the line), its product form (the real card behind the popup, which keeps it open without
// its grab; a save searching again), Enter by the user's screens, the supplier's receipts,
// new receipt and payment (balances read anew), the customer card, the receipt document
// (one deleted meanwhile does nothing), editing a receipt, a section, the products screen
// and the new product row's code or name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/home/blank_screen.h"
#include "app/screens/product_card/product_card.h"
#include "app/screens/products/products_screen.h"
#include "app/screens/receiving/receiving_screen.h"
#include "store/money.h"
#include "tests/app/pointer.h"
#include "ui/window.h"
#include "tests/app/screens/quick_search/qs_window.h"

namespace varokan::app {
namespace {

using loop::run_for;
using loop::settle;

class QuickSearchActions : public varokan::testing::QsWindowFixture {
  protected:
    ReceivingScreen* receiving() { return dynamic_cast<ReceivingScreen*>(window->current_screen()); }
    // Presses the card's button `text`.
    void push(const std::string& text) {
        ui::Button* b = button(text);
        ASSERT_NE(b, nullptr) << text << " " << ::testing::PrintToString(buttons());
        b->invoke();
        settle();
    }
    // The toplevel windows other than the main window and the popup, by title.
    Texts dialog_titles() {
        Texts out;
        for (const std::string& w : ui::split_list(tk({"winfo", "children", "."}))) {
            if (tk({"winfo", "class", w}) != "Toplevel" || (popup() && w == popup()->path())) continue;
            if (tk({"winfo", "exists", w}) == "1" && tk({"winfo", "ismapped", w}) == "1")
                out.push_back(tk({"wm", "title", w}));
        }
        return out;
    }
};

TEST_F(QuickSearchActions, InsertTakesTheProductToTheNewReceiptAndAgainRaisesItsLine) {
    open_popup();
    type("qatiq");
    press("Insert");
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(window->current_view, "receiving");
    ASSERT_NE(receiving(), nullptr);
    EXPECT_EQ(receiving()->recv_tab, "Yeni qəbul");
    const ReceivingLines& lines = window->memory().recv.recv_lines;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(line_pid(lines[0]), qatiq);
    EXPECT_EQ(lines[0].qty, "1");
    // From the same tab: the tab stays, the line goes up by one.
    open_popup();
    type("qatiq");
    push("📥  Mal qəbuluna  (Ins)");
    EXPECT_EQ(receiving()->recv_tab, "Yeni qəbul");
    ASSERT_EQ(window->memory().recv.recv_lines.size(), 1u);
    EXPECT_EQ(window->memory().recv.recv_lines[0].qty, "2");
    loop::screenshot("quick_search_to_receiving");
}

TEST_F(QuickSearchActions, F2OpensTheRealProductFormBehindThePopupWhoseListFollowsItsSave) {
    open_popup();
    type("qatiq");
    EXPECT_EQ(tk({"grab", "current"}), popup()->path());
    press("F2");
    run_for(ProductCard::GRAB_MS + 100);
    const Texts titles = dialog_titles();
    EXPECT_NE(std::find(titles.begin(), titles.end(), ProductCard::EDIT_TITLE), titles.end())
        << ::testing::PrintToString(titles);
    ASSERT_NE(popup(), nullptr);
    EXPECT_NE(tk({"grab", "current"}), popup()->path());
    run_for(400);  // both windows drawn for the picture
    loop::screenshot("quick_search_product_form", "");  // the whole screen: three windows
    // Saved under a new name: the popup's list and card show it a moment later.
    ui::Widget* form = nullptr;
    for (const auto& c : window->children())
        if (auto* top = dynamic_cast<ui::Toplevel*>(c.get()); top && top->title() == ProductCard::EDIT_TITLE)
            form = top;
    ASSERT_NE(form, nullptr);
    ui::Entry* name = nullptr;
    walk(form, [&](ui::Widget* w) {
        auto* e = dynamic_cast<ui::Entry*>(w);
        if (!name && e && e->get() == "Qatıq Atena") name = e;
    });
    ASSERT_NE(name, nullptr);
    name->erase("0");
    name->insert("0", "Qatıq Atena Kənd");
    ui::Button* save = nullptr;
    walk(form, [&](ui::Widget* w) {
        auto* b = dynamic_cast<ui::Button*>(w);
        if (b && text_of(b->cget("text")).find("Yadda Saxla") != std::string::npos) save = b;
    });
    ASSERT_NE(save, nullptr);
    save->invoke();
    EXPECT_TRUE(run_until([&] { return popup() && lists("Qatıq Atena Kənd   4760012345678"); }));
    EXPECT_TRUE(says("Qatıq Atena Kənd"));
    EXPECT_EQ(field(*db().product_by_id(qatiq), "name"), "Qatıq Atena Kənd");
}

TEST_F(QuickSearchActions, ASavedProductIsSearchedAgainWithItsNewFigures) {
    record_targets();
    open_popup();
    type("qatiq");
    press("Return");
    ASSERT_EQ(opened.forms.size(), 1u);
    EXPECT_EQ(opened.forms[0].pid, qatiq);
    db().conn().run("UPDATE products SET name = 'Qatıq Atena 2%', price = 2.1 WHERE id = ?", {qatiq});
    db().reload_products();
    loop::give_focus(window->path());  // the keyboard elsewhere, as after the form closed
    opened.saved[0](qatiq);
    run_for(QS_WAIT_MS + 80);
    EXPECT_EQ(firsts().at(1), "Qatıq Atena 2%   4760012345678");
    EXPECT_TRUE(says("Qatıq Atena 2%"));
    EXPECT_TRUE(says(fmt_money(2.1)));
    // After the popup closed the callback does nothing.
    tk({"destroy", popup()->path()});
    settle();
    opened.saved[0](qatiq);
    run_for(QS_WAIT_MS + 80);
}

TEST_F(QuickSearchActions, EnterOnAProductFollowsTheScreensTheUserMayOpen) {
    struct Case {
        std::set<std::string> views;
        bool product_edit;
        std::string expect;  // "form", "receiving" or "label"
    };
    const std::vector<Case> cases = {{{"products", "receiving", "reports"}, true, "form"},
                                     {{"products", "receiving", "reports"}, false, "receiving"},
                                     {{"receiving", "reports"}, true, "receiving"},
                                     {{"reports"}, true, "label"}};
    for (const Case& k : cases) {
        record_targets();
        opened = {};
        window->_navigate("reports");
        settle();
        window->views = k.views;
        window->denied = k.product_edit ? std::set<std::string>{} : std::set<std::string>{"product_edit"};
        open_popup();
        type("qatiq");
        press("Return");
        EXPECT_EQ(opened.forms.size(), k.expect == "form" ? 1u : 0u) << k.expect;
        EXPECT_EQ(opened.labels.size(), k.expect == "label" ? 1u : 0u) << k.expect;
        EXPECT_EQ(window->current_view, k.expect == "receiving" ? "receiving" : "reports") << k.expect;
        if (k.expect == "label") {
            EXPECT_EQ(field(opened.labels.at(0), "id"), qatiq);
        }
        if (ui::Widget* p = popup()) tk({"destroy", p->path()});
        window->memory().recv.recv_lines.clear();
    }
}

TEST_F(QuickSearchActions, ASupplierLeadsToItsReceiptsANewReceiptAndItsPayment) {
    record_targets();
    open_popup();
    type("azərçay");
    press("Return");
    EXPECT_EQ(popup(), nullptr);
    ASSERT_NE(receiving(), nullptr);
    EXPECT_EQ(receiving()->recv_tab, "Qaimələr");
    ASSERT_NE(receiving()->history().recv_hist_search(), nullptr);
    EXPECT_EQ(receiving()->history().recv_hist_search()->get(), "Azərçay MMC");
    EXPECT_FALSE(receiving()->history()._rh_range().has_value());  // every date
    // A new receipt for it, while none is being entered.
    open_popup();
    type("azərçay");
    push("📥  Yeni mal qəbulu");
    ASSERT_NE(receiving(), nullptr);
    EXPECT_EQ(receiving()->recv_tab, "Yeni qəbul");
    ASSERT_NE(receiving()->supplier().box(), nullptr);
    EXPECT_EQ(receiving()->supplier().box()->get(), "Azərçay MMC");
    EXPECT_EQ(text_of(receiving()->supplier()._recv_sup_id), supplier);
    // The payment: the popup stays, and the next search reads the balance anew.
    open_popup();
    type("azərçay");
    EXPECT_EQ(rows().at(1).at(1), "borc " + fmt_money(15.0));
    qs_targets().supplier_pay = [this](AppContext&, const Record& id) {
        opened.payments.push_back(id);
        db().add_supplier_payment(id, 15);
    };
    push("₼  Ödəniş et");
    ASSERT_EQ(opened.payments.size(), 1u);
    EXPECT_EQ(text_of(opened.payments[0]), supplier);
    ASSERT_NE(popup(), nullptr);
    type("azərçay");
    EXPECT_EQ(rows().at(1).at(1), "borc yoxdur");
    push("🏭  Firmalarda göstər");
    EXPECT_EQ(window->current_view, "suppliers");
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(QuickSearchActions, ANewReceiptWithLinesAlreadyKeepsItsSupplier) {
    window->memory().recv._recv_last_supplier = "";
    window->memory().recv.recv_lines.push_back(_recv_new_line(db().products()->front()));
    open_popup();
    type("azərçay");
    push("📥  Yeni mal qəbulu");
    ASSERT_NE(receiving(), nullptr);
    ASSERT_NE(receiving()->supplier().box(), nullptr);
    EXPECT_EQ(receiving()->supplier().box()->get(), "");
}

TEST_F(QuickSearchActions, CustomersReceiptsAndSectionsOpenWhereTheyLead) {
    record_targets();
    open_popup();
    // A customer's card for every key.
    type("aysel");
    press("F2");
    press("Insert");
    ASSERT_EQ(opened.customers.size(), 2u);
    EXPECT_EQ(field(opened.customers[0], "phone"), "0551112233");
    EXPECT_NE(popup(), nullptr);
    // The receipt's document with its lines; editing closes the popup.
    type("QA-2041");
    press("Return");
    ASSERT_EQ(opened.receipts.size(), 1u);
    EXPECT_EQ(field(opened.receipts[0], "id"), receipt);
    EXPECT_EQ(member(opened.receipts[0], "items").size(), 1u);
    push("✎  Düzəlt");
    EXPECT_EQ(opened.edits, Texts{receipt});
    EXPECT_EQ(popup(), nullptr);
    // A receipt deleted since the search: nothing.
    open_popup();
    type("QA-2041");
    db().delete_receipt(receipt);
    press("Return");
    EXPECT_EQ(opened.receipts.size(), 1u);
    // A section.
    type("hesabat");
    press("Return");
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(window->current_view, "reports");
}

TEST_F(QuickSearchActions, TheProductsScreenShowsTheProductByCodeOrName) {
    db().add_product(Record{{"name", "Kofe Lavazza"}, {"price", 9.0}});
    db().reload_products();
    for (const auto& [q, search] : std::vector<std::pair<std::string, std::string>>{
             {"qatiq", "4760012345678"}, {"lavazza", "Kofe Lavazza"}}) {
        window->_navigate("reports");
        settle();
        open_popup();
        type(q);
        push("📦  Məhsullarda göstər");
        EXPECT_EQ(popup(), nullptr);
        EXPECT_EQ(window->current_view, "products");
        auto* ps = dynamic_cast<ProductsScreen*>(window->current_screen());
        ASSERT_NE(ps, nullptr);
        EXPECT_EQ(ps->pr_q->get(), search);
    }
}

TEST_F(QuickSearchActions, TheNewProductRowTakesTheTypedCodeOrName) {
    record_targets();
    struct Case {
        std::string typed, barcode, name;
    };
    const std::vector<Case> cases = {{"4760000000001", "4760000000001", ""},
                                     {" 98 765 ", "98765", ""},
                                     {"98765", "", "98765"},
                                     {"Yaşıl çay Ahmad", "", "Yaşıl çay Ahmad"}};
    open_popup();
    for (const Case& k : cases) {
        type(k.typed);
        ASSERT_EQ(firsts().size(), 1u) << k.typed << ::testing::PrintToString(firsts());
        press("Return");
        ASSERT_FALSE(opened.forms.empty());
        EXPECT_EQ(opened.forms.back().pid, "");
        EXPECT_EQ(opened.forms.back().barcode, k.barcode) << k.typed;
        EXPECT_EQ(k.name.empty() ? std::string() : field(opened.forms.back().preset, "name"), k.name) << k.typed;
    }
    EXPECT_EQ(opened.forms.size(), cases.size());
    EXPECT_NE(popup(), nullptr);
}

TEST_F(QuickSearchActions, OnTheBlankStartScreenNothingClosesAndASaveSearchesThePageAgain) {
    record_targets();
    window->_navigate("blank");
    settle();
    ui::Widget* page = window->content->children().back().get();
    ASSERT_TRUE(loop::give_focus(entry(page)->entry_path()));
    type("qatiq", page);
    ASSERT_TRUE(lists("Qatıq Atena   4760012345678", page));
    press("F2", page);
    ASSERT_EQ(opened.forms.size(), 1u);
    EXPECT_EQ(window->current_view, "blank");
    db().conn().run("UPDATE products SET name = 'Qatıq Atena Ev' WHERE id = ?", {qatiq});
    db().reload_products();
    opened.saved[0](qatiq);
    run_for(QS_WAIT_MS + 80);
    EXPECT_TRUE(lists("Qatıq Atena Ev   4760012345678", page));
    loop::screenshot("quick_search_blank_results");
    // A section replaces the page.
    type("hesabat", page);
    press("Return", page);
    EXPECT_EQ(window->current_view, "reports");
}

}  // namespace
}  // namespace varokan::app
