// The partial return dialog on a bare window with a context of its own: its rows and the
// amount that follows the typing, the fill buttons, closing, and confirming a return.
#include "app/screens/returns/partial_return_dialog.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "app/look/colors.h"
#include "devices/fiscal/fiscal_journal.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_context.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

using loop::settle;
using varokan::testing::add_product_with;
using varokan::testing::stock_of;

// Fixture for the dialog's tests: a market store with three products, ten of each in stock, an
// open shift and an admin as the user. A test records a sale with sell(), raises the dialog over
// it with open() and drives it by type() or its buttons. The dialog reports back through the
// callbacks given in open(), which count into redraws and closings. The store is declared before
// ctx and the dialog, so it outlives both.
class ReturnDialog : public varokan::testing::BareWindowFixture {
  protected:
    void SetUp() override {
        BareWindowFixture::SetUp();
        window->geometry("1200x800+0+0");
        store = open_store("market");
        // The context gets a bare pointer; the fixture keeps the ownership.
        ctx.store = store.get();
        ctx.user = Record{{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Aysel Quliyeva"}};
        // sell() takes 3 tea, 2 flour and 1 milk, so after one sale the shelves hold 7, 8 and 9.
        // The stock checks below count from there.
        tea = add_product_with(*store, Record{{"name", "Çay"}, {"price", 4.0}}, Record{{"stock", 10}});
        flour = add_product_with(*store, Record{{"name", "Un"}, {"price", 5.0}}, Record{{"stock", 10}});
        milk = add_product_with(*store, Record{{"name", "Süd"}, {"price", 2.0}}, Record{{"stock", 10}});
        shift = text_of(store->open_shift("admin1", "Aysel Quliyeva", 0.0)["id"]);
        settle();
    }
    // The dialog is built on the window, so it has to go while the window is still there.
    void before_window_ends() override { dlg.reset(); }

    // A sale of 3 tea with a net of 10.00 (a discount of 1.50 on the line), 2 flour at the
    // price and 1 milk, paid as `method`.
    Record sell(const std::string& method = "Nəğd", Record extra = nullptr) {
        // The tests take their amounts from the nets: 10.00 + 10.00 + 2.00 = 22.00, the total
        // passed on. The tea's 10.00 does not divide evenly by 3, so returning one piece gives
        // 3.33 and shows where rounding happens.
        const Record items = Record::array(
            {Record{{"product_id", tea}, {"name", "Çay"}, {"price", 4.0}, {"quantity", 3},
                    {"discount", 1.5}, {"net", 10.0}},
             Record{{"product_id", flour}, {"name", "Un"}, {"price", 5.0}, {"quantity", 2}, {"net", 10.0}},
             Record{{"product_id", milk}, {"name", "Süd"}, {"price", 2.0}, {"quantity", 1}, {"net", 2.0}}});
        return store->add_sale(items, 22.0, method, "Kassir Bir", "kassir1", shift, extra);
    }
    void open(const Record& sale) {
        // The callbacks read the fixture's fields when they are called, so a change of pos_alive
        // is seen by the next call. A test that opens a second dialog replaces the first one here.
        dlg = std::make_unique<PartialReturnDialog>(
            PartialReturnDialog::Host{*window, ctx, [this] { return pos_alive; },
                                      [this] { ++redraws; }, [this] { ++closings; }, drawer},
            sale);
        settle();
    }
    // Types `text` into row `row`'s entry in place of what it held, as the keyboard does.
    void type(size_t row, const std::string& text) {
        ui::Entry* e = dlg->entries.at(row).second;
        e->erase("0");
        e->insert("0", text);
        // Tk sends no key event for text changed from the program, so without this release the
        // amount would not follow. The keysym is the same whatever the text, since the quantity is
        // read from the entry.
        key_release(e, "x");
    }
    // Tk hands key events to the widget with the focus: the entry gets it first.
    void key_release(ui::Entry* e, const std::string& keysym) {
        loop::give_focus(e->entry_path());
        ui::Tk::get().call({"event", "generate", e->entry_path(), "<KeyRelease>", "-keysym", keysym});
        settle();
    }
    // One label carries the amount, the complaint about a quantity and the store's refusal, so the
    // tests read each of them through here and tell them apart by text and colour.
    std::string amount() { return dlg->total_lbl->cget("text").get<std::string>(); }
    std::string amount_color() { return dlg->total_lbl->cget("text_color").get<std::string>(); }
    std::string label_text(ui::Label* l) { return l->cget("text").get<std::string>(); }

    std::unique_ptr<DataStore> store;
    varokan::testing::FakeContext ctx;
    std::unique_ptr<PartialReturnDialog> dlg;
    std::string tea, flour, milk, shift;
    // pos_alive is what the dialog hears when it asks whether the sale screen is still live;
    // redraws is expected to stay at 0 when it is false.
    bool pos_alive = true, drawer = false;
    int redraws = 0, closings = 0;
};

TEST_F(ReturnDialog, ShowsTheReceiptLineByLineWithTheAmountAtZero) {
    Record sale = sell();
    sale["items"][1]["net"] = nullptr;  // a line stored without its net shows price × quantity
    // A price other than the one sold at makes the fallback visible: 2 × 4.50 = 9.00 in the row,
    // where the stored net was 10.00.
    sale["items"][1]["price"] = 4.5;
    sale["cashier"] = nullptr;
    open(sale);
    ASSERT_TRUE(dlg->open());
    EXPECT_EQ(dlg->win->title(), "Çekdən qaytarma");
    const std::string id = text_of(sale["id"]);
    std::string upper = id;
    // The cast to unsigned char matters because toupper is undefined for negative char values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(label_text(dlg->heading), "↩  Çek № " + upper);
    // No cashier: two separators with nothing between them; the method as stored.
    const std::string info = label_text(dlg->info);
    EXPECT_NE(info.find("  •    •  Nəğd  •  cəmi 22.00 ₼"), std::string::npos) << info;
    EXPECT_EQ(info.substr(2, 1), ".");  // dd.mm.yyyy

    ASSERT_EQ(dlg->entries.size(), 3u);
    EXPECT_EQ(dlg->entries[0].first["name"], "Çay");
    EXPECT_EQ(dlg->entries[2].first["name"], "Süd");
    for (const auto& [line, entry] : dlg->entries) EXPECT_EQ(entry->get(), "0");
    // Each row's labels: name, quantity, amount.
    Texts shown;
    // Picks the labels out of the list's children and passes over entries and buttons. The
    // comparison also fixes their order: five headings, the last one empty, then three labels for
    // each of the three rows.
    for (const auto& child : dlg->list->children())
        if (auto* l = dynamic_cast<ui::Label*>(child.get())) shown.push_back(label_text(l));
    const Texts expected = {"Mal", "Çekdə", "Məbləğ", "Qaytarılır", "",  "Çay", "3", "10.00 ₼",
                            "Un",  "2",     "9.00 ₼", "Süd",        "1", "2.00 ₼"};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(amount(), "Müştəriyə qaytarılacaq:  0.00 ₼");
    EXPECT_EQ(amount_color(), COLOR_AMBER);
    // 0.0 is a valid sum; a quantity that cannot be used gives nullopt instead.
    EXPECT_EQ(dlg->recalc(), 0.0);
    EXPECT_EQ(dlg->reason_e->placeholder(), "Səbəb (istəyə bağlı)");
}

TEST_F(ReturnDialog, TheAmountFollowsEveryKeyAndRefusesAQuantityThatDoesNotFit) {
    open(sell());
    // One tea of three: 10.00 × 1 / 3 = 3.33.
    type(0, "1");
    EXPECT_EQ(amount(), "Müştəriyə qaytarılacaq:  3.33 ₼");
    // The comma is read as a decimal point: 1.5 of 2 flour is 7.50, and 3.333 + 7.50 shows as
    // 10.83.
    type(1, "1,5");
    EXPECT_EQ(amount(), "Müştəriyə qaytarılacaq:  10.83 ₼");
    // One bad row takes the place of the whole amount, although the tea row still holds a valid 1.
    type(1, "abc");
    EXPECT_EQ(amount(), "✗ Say düzgün deyil");
    EXPECT_EQ(amount_color(), COLOR_RED);
    EXPECT_EQ(dlg->recalc(), std::nullopt);
    type(1, "");  // corrected: an emptied entry counts as 0
    EXPECT_EQ(amount(), "Müştəriyə qaytarılacaq:  3.33 ₼");
    EXPECT_EQ(amount_color(), COLOR_AMBER);
    type(2, "2");  // more than the receipt holds
    EXPECT_EQ(amount(), "✗ Say düzgün deyil");

    // Enter in a quantity entry neither confirms nor closes.
    type(2, "0");
    ui::Entry* e = dlg->entries[0].second;
    ui::Tk::get().call({"event", "generate", e->entry_path(), "<KeyPress>", "-keysym", "Return"});
    key_release(e, "Return");
    EXPECT_TRUE(dlg->open());
    // The record kept beside the entry is the stored line with its sale_id, so the sale can be
    // looked up from the row. Its status shows that Enter recorded no return.
    EXPECT_EQ(text_of(store->get_sale(dlg->entries[0].first["sale_id"])["status"]), "completed");
}

TEST_F(ReturnDialog, FillButtonsWriteTheWholeQuantity) {
    Record sale = sell();
    // A broken quantity shows that the button writes the fraction too. The net stays 10.00, so the
    // full 1.5 gives back the full 10.00.
    sale["items"][1]["quantity"] = 1.5;
    open(sale);
    dlg->all_buttons[1]->invoke();
    settle();
    EXPECT_EQ(dlg->entries[1].second->get(), "1.5");
    EXPECT_EQ(dlg->entries[0].second->get(), "0");
    EXPECT_EQ(dlg->entries[2].second->get(), "0");
    EXPECT_EQ(amount(), "Müştəriyə qaytarılacaq:  10.00 ₼");
    // A typed 2 has to give way to the line's whole 3 when everything is filled: 10.00 + 10.00 +
    // 2.00 = 22.00.
    type(0, "2");
    dlg->all_btn->invoke();
    settle();
    EXPECT_EQ(dlg->entries[0].second->get(), "3");
    EXPECT_EQ(dlg->entries[1].second->get(), "1.5");
    EXPECT_EQ(dlg->entries[2].second->get(), "1");
    EXPECT_EQ(amount(), "Müştəriyə qaytarılacaq:  22.00 ₼");
}

TEST_F(ReturnDialog, EscapeCancelAndTheCloseBoxCloseWithoutEffect) {
    const Record sale = sell();
    // Each round opens a new dialog over the same sale, and closings must grow by exactly one, so
    // a way of closing that reported twice would fail here.
    for (int way = 0; way < 3; ++way) {
        open(sale);
        type(0, "1");
        if (way == 0) {
            loop::give_focus(dlg->entries[0].second->entry_path());
            ui::Tk::get().call({"event", "generate", dlg->entries[0].second->entry_path(), "<KeyPress>",
                                "-keysym", "Escape"});
        } else if (way == 1) {
            dlg->cancel_btn->invoke();
        } else {
            // Asks Tk for the script registered for the close box and runs it, as the window
            // manager's request would.
            ui::Tk::get().eval_script(ui::Tk::get().call({"wm", "protocol", dlg->win->path(), "WM_DELETE_WINDOW"}));
        }
        settle();
        EXPECT_FALSE(dlg->open()) << way;
        EXPECT_EQ(closings, way + 1);
    }
    EXPECT_EQ(text_of(store->get_sale(sale["id"])["status"]), "completed");
    // 10 less the 3 sold: the tea typed in each round never came back to the shelf.
    EXPECT_DOUBLE_EQ(stock_of(*store, tea), 7);
    EXPECT_TRUE(ctx.fake_desk.receipts_shown.empty());
    // A dialog that ends with its owner gives nothing back.
    open(sale);
    // The fourth dialog is still open when it is destroyed. The count stays at the 3 of the loop,
    // so the closing callback is not run from the destructor.
    dlg.reset();
    EXPECT_EQ(closings, 3);
}

TEST_F(ReturnDialog, NothingIsAskedOrSentWhileNoRowIsReturned) {
    const Record sale = sell();
    open(sale);
    ctx.fake_desk.refund_shift = std::nullopt;  // would stop the return if it were asked
    dlg->confirm_btn->invoke();
    settle();
    EXPECT_EQ(amount(), "Qaytarılacaq say yazın");
    EXPECT_EQ(amount_color(), COLOR_RED);
    // The valid 1 in the flour row does not rescue the return; the bad row is reported before the
    // shift is asked for.
    type(0, "abc");
    type(1, "1");
    dlg->confirm();
    EXPECT_EQ(amount(), "✗ Say düzgün deyil");
    // A declined shift: nothing recorded, the dialog stays as typed.
    type(0, "1");
    dlg->confirm();
    EXPECT_TRUE(dlg->open());
    EXPECT_EQ(dlg->entries[1].second->get(), "1");
    EXPECT_EQ(text_of(store->get_sale(sale["id"])["status"]), "completed");
    EXPECT_TRUE(ctx.fake_dialogs.messages.empty());
}

TEST_F(ReturnDialog, TheStoresRefusalStaysOnTheAmountLine) {
    const Record sale = sell();
    open(sale);
    // The refund comes after open(), so the dialog still works from a sale that was completed when
    // it was handed over. Only the store can notice the change, at confirm().
    ASSERT_TRUE(store->refund_sale(sale["id"], "Başqa kassa"));  // refunded meanwhile elsewhere
    type(0, "1");
    dlg->confirm();
    EXPECT_EQ(amount(), "✗ Bu çek artıq qaytarılıb və ya tapılmadı");
    EXPECT_EQ(amount_color(), COLOR_RED);
    EXPECT_TRUE(dlg->open());
    // The typed quantity survives the refusal.
    EXPECT_EQ(dlg->entries[0].second->get(), "1");
}

TEST_F(ReturnDialog, ConfirmingReturnsTheLinesAndShowsTheReturnReceipt) {
    drawer = true;
    ctx.fake_desk.fiscal_on = true;
    // The id given here as the shift for the refund must turn up as refund_shift_id on the old
    // sale.
    ctx.fake_desk.refund_shift = Record(shift);
    const Record sale = sell();
    const std::string old_id = text_of(sale["id"]);
    // Gives the old sale its register ids before the return, so that the link of the new sale has
    // something to point to.
    fiscal::FiscalJournal(data_dir()).log(old_id, "sale", "ok", nullptr,
                                          Record{{"long_id", "L-1"}, {"short_id", "S1"}, {"doc_number", "7"}});
    open(sale);
    type(0, "1");
    dlg->reason_e->insert("0", "  xarab  ");
    dlg->confirm();
    settle();

    EXPECT_FALSE(dlg->open());
    EXPECT_EQ(closings, 1);
    // The store: the old sale refunded, the kept goods a new sale, one tea back on the shelf.
    const Record old = store->get_sale(old_id);
    EXPECT_EQ(old["status"], "refunded");
    EXPECT_EQ(old["refund_shift_id"], shift);
    const std::string reason = text_of(old["refund_reason"]);
    EXPECT_NE(reason.find("Aysel Quliyeva"), std::string::npos) << reason;
    EXPECT_NE(reason.find("xarab"), std::string::npos) << reason;
    // The new sale's id is read from the end of the refund reason, after this mark, and lowered
    // before the lookup.
    const size_t mark = reason.find(" → yeni çek ");
    ASSERT_NE(mark, std::string::npos);
    std::string new_id = reason.substr(mark + std::string(" → yeni çek ").size());
    for (char& c : new_id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const Record fresh = store->get_sale(new_id);
    ASSERT_TRUE(fresh.is_object());
    // What the customer keeps: 22.00 − 3.33 = 18.67.
    EXPECT_DOUBLE_EQ(number_of(fresh["total"]), 18.67);
    EXPECT_EQ(fresh["cashier"], "Aysel Quliyeva");
    EXPECT_EQ(fresh["cashier_username"], "admin1");
    // Tea: 10 − 3 + 1 = 8. Flour stays at 10 − 2 = 8, so the new sale does not take the kept goods
    // from the shelf a second time.
    EXPECT_DOUBLE_EQ(stock_of(*store, tea), 8);
    EXPECT_DOUBLE_EQ(stock_of(*store, flour), 8);

    // The fiscal register: the new sale under the old receipt, the refund of one tea.
    const std::optional<Record> link = fiscal::FiscalJournal(data_dir()).parent_of(new_id);
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ((*link)["kind"], "link");
    EXPECT_EQ((*link)["long_id"], "L-1");
    ASSERT_EQ(ctx.fake_desk.fiscal_refunds.size(), 1u);
    const auto& refund = ctx.fake_desk.fiscal_refunds[0];
    // The refund has an id of its own: the 12 characters of the old id, "-p" and six digits, 20 in
    // all.
    EXPECT_EQ(refund.id.substr(0, 14), old_id + "-p");
    EXPECT_EQ(refund.id.size(), 20u);
    EXPECT_EQ(refund.parent["id"], old_id);
    ASSERT_EQ(refund.items.size(), 1u);
    EXPECT_EQ(refund.items[0]["quantity"], 1.0);
    EXPECT_EQ(refund.items[0]["net"], 3.33);

    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(ctx.fake_desk.drawer_openings, std::vector<bool>{false});
    ASSERT_EQ(ctx.fake_dialogs.messages.size(), 1u);
    EXPECT_EQ(ctx.fake_dialogs.messages[0],
              "info|Qaytarıldı|Müştəriyə qaytarılacaq: 3.33 ₼\nMallar stoka qaytarıldı.");
    ASSERT_EQ(ctx.fake_desk.receipts_shown.size(), 1u);
    const Record& rr = ctx.fake_desk.receipts_shown[0];
    EXPECT_EQ(rr["id"], old_id);
    EXPECT_EQ(rr["status"], "completed");
    EXPECT_EQ(rr["total"], -3.33);
    EXPECT_EQ(rr["cashier"], "Aysel Quliyeva");
    ASSERT_EQ(rr["items"].size(), 1u);
    EXPECT_EQ(rr["items"][0]["quantity"], -1.0);
    // One third of the line's discount, 1.50 / 3 = 0.50, in minus like the quantity.
    EXPECT_EQ(rr["items"][0]["discount"], -0.5);
}

TEST_F(ReturnDialog, EverythingBackLeavesNoNewSaleAndNoLink) {
    ctx.fake_desk.fiscal_on = true;
    pos_alive = false;
    const Record sale = sell("Kart");
    open(sale);
    dlg->select_all();
    dlg->confirm();
    settle();
    EXPECT_EQ(store->get_sale(sale["id"])["status"], "refunded");
    // The 7 left after the sale and the 3 returned.
    EXPECT_DOUBLE_EQ(stock_of(*store, tea), 10);
    // With nothing kept there is no new sale to tie to the old receipt, so the journal stays
    // empty, while the register still gets its refund below.
    EXPECT_TRUE(fiscal::FiscalJournal(data_dir()).recent().empty());
    ASSERT_EQ(ctx.fake_desk.fiscal_refunds.size(), 1u);
    EXPECT_EQ(ctx.fake_desk.fiscal_refunds[0].items.size(), 3u);
    EXPECT_EQ(redraws, 0);                              // the sale screen is not the live view
    EXPECT_TRUE(ctx.fake_desk.drawer_openings.empty());  // paid by card: no cash leaves
    EXPECT_EQ(ctx.fake_dialogs.messages.at(0),
              "info|Qaytarıldı|Müştəriyə qaytarılacaq: 22.00 ₼\nMallar stoka qaytarıldı.");
    ASSERT_EQ(ctx.fake_desk.receipts_shown.size(), 1u);
    EXPECT_EQ(ctx.fake_desk.receipts_shown[0]["items"].size(), 3u);
    EXPECT_EQ(ctx.fake_desk.receipts_shown[0]["total"], -22.0);
}

TEST_F(ReturnDialog, AReturnReceiptThatCannotBeBuiltGivesWayToTheNewSale) {
    // A null Record is an answer and lets the return go on, unlike the nullopt of a declined
    // shift.
    ctx.fake_desk.refund_shift = Record();  // no shift open, the user went on
    Record sale = sell();
    // The prices go missing only in the record given to the dialog. The nets still give the
    // amount, so the return is recorded, but the return receipt cannot be made without prices.
    for (Record& line : sale["items"]) line.erase("price");
    open(sale);
    type(2, "1");
    dlg->confirm();
    settle();
    ASSERT_EQ(ctx.fake_desk.receipts_shown.size(), 1u);
    EXPECT_EQ(ctx.fake_desk.receipts_shown[0]["status"], "completed");
    // 22.00 less the milk's 2.00. The total is positive and the id differs from the old one, so
    // this is the new sale's receipt and not a return receipt.
    EXPECT_DOUBLE_EQ(number_of(ctx.fake_desk.receipts_shown[0]["total"]), 20.0);
    EXPECT_NE(ctx.fake_desk.receipts_shown[0]["id"], sale["id"]);
    EXPECT_TRUE(ctx.fake_desk.fiscal_refunds.empty());  // the register is off
}

}  // namespace
}  // namespace varokan::app
