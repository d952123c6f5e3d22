// The label printing dialog in the retail window over a small shop with a fake spooler: the
// rows and choices it opens with, the kind that moves the size, the count tools and the ✕,
// the refusal naming goods without a code, in-store barcodes checked in the database, the
// preview with its pictures, and the print sent off the window thread with its messages.
#include "app/screens/labels/label_dialog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>

#include "app/look/colors.h"
#include "app/list_tables/table_tree.h"
#include "app/screens/inventory/inventory_screen.h"
#include "app/screens/products/product_windows.h"
#include "app/screens/products/products_screen.h"
#include "app/shell/screen_memory.h"
#include "devices/label_error.h"
#include "store/barcode_rules.h"
#include "tests/app/screens/labels/label_shop.h"
#include "ui/scrollable_frame.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {
namespace {

using testing::LabelShop;

using testing::HeldSpooler;

// Adds nothing to the shop fixture; it only gives these tests their own suite name, while the
// window, the spooler and the goods' ids come from the base.
class LabelDialogTest : public LabelShop {};

TEST_F(LabelDialogTest, OpensWithTheStoredChoicesAndOneRowPerProduct) {
    // 35×25 is not a common size, so it must show up as an eighth entry at the front of the menu.
    window->_set_meta("label_w", "35");
    window->_set_meta("label_h", "25");
    window->_set_meta("label_kind", "geyim");  // a clothing kind outside the clothing shop
    // The counts cover the rounding at opening: 2.9 is cut to 2, and 0.4 would become 0 but is
    // raised to 1.
    auto d = open({{milk, 2.9}, {"", 1}, {bread, 0.4}});
    ASSERT_TRUE(d);
    ASSERT_EQ(d->lines.size(), 2u);  // the entry without a product is dropped
    EXPECT_EQ(d->lines[0].grid_row, 1);
    EXPECT_EQ(d->lines[1].grid_row, 2);
    EXPECT_EQ(d->lines[0].qty_e->get(), "2");
    // The opening count is kept beside the entry box, because restore() puts it back after the
    // boxes have been edited.
    EXPECT_EQ(d->lines[0].orig, 2);
    EXPECT_EQ(d->lines[1].qty_e->get(), "1");
    EXPECT_EQ(text(d->lines[0].bc_lbl), "4760001000015");
    EXPECT_EQ(text(d->lines[1].bc_lbl), "barkod yoxdur");
    EXPECT_EQ(color(d->lines[1].bc_lbl), COLOR_RED);
    EXPECT_EQ(d->size_menu->get(), "35×25 mm");
    ASSERT_EQ(d->size_menu->values().size(), 8u);
    EXPECT_EQ(d->size_menu->values()[0], "35×25 mm");
    EXPECT_EQ(d->printer_menu->get(), "Xprinter");  // nothing stored: the first listed
    EXPECT_EQ(d->kinds.size(), 3u);
    // The stored clothing kind is not among the three offered here, so the dialog falls back to
    // the barcode kind.
    EXPECT_EQ(d->kind_key(), "barcode");
    EXPECT_EQ(d->lang_menu->get(), "TSPL");
    EXPECT_EQ(ui::Tk::get().call({"wm", "title", d->win->path()}), "Etiket çapı");
    loop::screenshot("label-dialog-open", d->win->path());
    // Escape closes it and stores nothing.
    ASSERT_TRUE(loop::give_focus(d->win->path()));
    // Tk hands key events to the window with the focus, which is why the focus is taken first.
    ui::Tk::get().call({"event", "generate", d->win->path(), "<Escape>"});
    loop::settle();
    EXPECT_FALSE(LabelDialog::open_now());
    EXPECT_EQ(meta("label_printer"), "");
    // The dialog showed the barcode kind, yet the stored one is untouched: falling back on opening
    // is not a write.
    EXPECT_EQ(meta("label_kind"), "geyim");
}

TEST_F(LabelDialogTest, NothingOpensWithoutAProductAndNoPrinterIsOffered) {
    // A null product and a missing one are treated alike. With no row left the call returns an
    // empty pointer instead of an empty dialog.
    EXPECT_FALSE(LabelDialog::_label_dialog(*window, {Record{{"product", nullptr}}, Record{{"qty", 2}}}));
    // Set before opening, since the dialog fills its printer menu as it opens.
    spooler->missing_reason = "CUPS yoxdur";
    auto d = open({{milk, 1}});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->printer_menu->values(), Texts{"(printer tapılmadı)"});
    // The placeholder is listed but not chosen, so its text cannot pass for a printer's name.
    EXPECT_EQ(d->printer_menu->get(), "");
}

TEST_F(LabelDialogTest, ABigKindMovesASmallSizeOnly) {
    auto d = open({{milk, 1}});
    // on_kind() takes the caption shown in the dialog, not the key, so the key is translated
    // through the dialog's own list.
    const auto text_of_kind = [&](const std::string& key) {
        for (const auto& [k, t] : d->kinds)
            if (k == key) return t;
        return std::string();
    };
    // 40×30 and 30×15 jump to 58×40 for the price and weight kinds, while 50×30 stays. 33×21 also
    // stays although it is smaller than 40×30, so area alone does not decide.
    struct Case {
        const char* size;
        const char* kind;
        const char* after;
    } cases[] = {{"40×30 mm", "price", "58×40 mm"}, {"30×15 mm", "weight", "58×40 mm"},
                 {"50×30 mm", "price", "50×30 mm"}, {"30×20 mm", "barcode", "30×20 mm"},
                 {"33×21 mm", "price", "33×21 mm"}};
    for (const Case& c : cases) {
        // One dialog serves all the cases, so the size is set anew each time; otherwise a move to
        // 58×40 would carry over into the next case.
        d->size_menu->set(c.size);
        d->on_kind(text_of_kind(c.kind));
        EXPECT_EQ(d->size_menu->get(), c.after) << c.size << " " << c.kind;
    }
}

TEST_F(LabelDialogTest, CountToolsAndRemovingRows) {
    auto d = open({{milk, 3}, {choco, 2}, {salt, 1}});
    put(d->all_e, "0");
    // Zero is refused as a whole: the message appears and no row changes, as the first row's 3
    // shows.
    d->set_all();
    EXPECT_EQ(text(d->info), "Say 1 və ya çox olmalıdır.");
    EXPECT_EQ(d->lines[0].qty_e->get(), "3");
    // A decimal comma is accepted and the fraction cut, so "2,5" sets every row to 2. Return in
    // the box does the same as calling set_all().
    put(d->all_e, "2,5");
    ASSERT_TRUE(loop::give_focus(d->all_e->entry_path()));
    ui::Tk::get().call({"event", "generate", d->all_e->entry_path(), "<Return>"});
    loop::settle();
    for (const LabelDialogRow& ln : d->lines) EXPECT_EQ(ln.qty_e->get(), "2");
    // A successful change also clears the refusal left by the earlier zero.
    EXPECT_EQ(text(d->info), "");
    d->restore();
    EXPECT_EQ(d->lines[0].qty_e->get(), "3");
    EXPECT_EQ(d->lines[1].qty_e->get(), "2");
    // drop() takes a grid row, not an index into the lines: 2 removes the second product, and the
    // third moves to index 1 while keeping grid row 3.
    d->drop(2);
    ASSERT_EQ(d->lines.size(), 2u);
    EXPECT_EQ(d->lines[1].grid_row, 3);  // the others keep their grid rows
    EXPECT_EQ(text(d->info), "Siyahıda 2 mal qaldı.");
    d->drop(1);
    // Row 3 is still the right number for the last product after two removals. If rows were
    // renumbered, this call would miss it and the list would not be empty.
    d->drop(3);
    EXPECT_EQ(text(d->info), "Siyahı boşdur.");
    EXPECT_EQ(color(d->info), COLOR_AMBER);
    EXPECT_TRUE(d->collect().items.empty());
}

// Only bread and potato are named; milk and meat pass. The refusal comes before the choices are
// stored, so the printer setting is still empty afterwards.
TEST_F(LabelDialogTest, PrintRefusesGoodsWithoutTheirCodeAndStoresNothing) {
    auto d = open({{milk, 1}, {bread, 1}, {potato, 1}, {meat, 1}});
    d->do_print();
    EXPECT_EQ(text(d->info), "Barkodu olmayan məhsullar var: Çörək, Kartof.\n'Barkod yarat' düyməsinə basın.");
    EXPECT_EQ(color(d->info), COLOR_RED);
    EXPECT_FALSE(LabelPreviewWindow::open_now());
    EXPECT_EQ(meta("label_printer"), "");
    // With every count at zero the message changes: rows that print nothing are no longer reported
    // for lacking a code.
    for (LabelDialogRow& ln : d->lines) put(ln.qty_e, "0");
    d->do_print();
    EXPECT_EQ(text(d->info), "Çap ediləcək etiket yoxdur.");
    EXPECT_FALSE(LabelPreviewWindow::open_now());
}

TEST_F(LabelDialogTest, BarcodesForGoodsWithoutOneAreNewValidAndUnique) {
    // Milk already has a code and must be passed over; the other three have none, and bread gets
    // one although it was passed in with a count of 0.
    auto d = open({{milk, 1}, {bread, 0}, {potato, 1}, {salt, 1}});
    // Taken before the change so that the check below sees exactly one audit entry per product,
    // whatever the shop's setup had logged.
    const long long audit_before = db().conn().scalar("SELECT COUNT(*) FROM audit_log WHERE action = 'Məhsul dəyişdirildi'").get<long long>();
    // Every code the shop has, archived goods' and additional and box codes included.
    std::set<std::string> taken = {"4760001000015", "4760001000022", "4760001000039", "AB12CD", "4760009000017"};
    d->make_barcodes();
    EXPECT_EQ(text(d->info), "3 məhsula barkod yaradıldı.");
    EXPECT_EQ(color(d->info), COLOR_EMERALD);
    std::set<std::string> made;
    for (const std::string& id : {bread, potato, salt}) {
        // Read from the database and not from the row, so the test proves the code was stored and
        // not merely shown.
        const std::string code = text_of(db().conn().scalar("SELECT barcode FROM products WHERE id = ?", {id}));
        EXPECT_EQ(code.size(), 13u) << code;
        // EAN-13 numbers beginning with 20 are reserved for use inside a shop, so such a code
        // cannot clash with a manufacturer's.
        EXPECT_EQ(code.rfind("20", 0), 0u) << code;
        EXPECT_TRUE(is_valid_ean13(code)) << code;
        EXPECT_FALSE(taken.count(code)) << code;
        made.insert(code);
    }
    // The taken set holds only the codes from before; this catches two goods being given the same
    // new one.
    EXPECT_EQ(made.size(), 3u);
    EXPECT_EQ(db().conn().scalar("SELECT COUNT(*) FROM audit_log WHERE action = 'Məhsul dəyişdirildi'").get<long long>(),
              audit_before + 3);
    EXPECT_EQ(text(d->lines[1].bc_lbl), text_of(db().conn().scalar("SELECT barcode FROM products WHERE id = ?", {bread})));
    // The row's red "no barcode" text has to return to the normal text colour along with the new
    // code.
    EXPECT_EQ(color(d->lines[1].bc_lbl), window->look()._text());
    // The same dialog prints them now; a second press finds nothing to do.
    EXPECT_TRUE(d->collect().missing.empty());
    d->make_barcodes();
    EXPECT_EQ(text(d->info), "Barkodu olmayan məhsul yoxdur.");
}

TEST_F(LabelDialogTest, ThePreviewShowsTwelvePicturesAndCountsTheRest) {
    std::vector<std::pair<std::string, Record>> many;
    // Fourteen goods are two more than the preview draws. Each gets a barcode, since do_print()
    // would otherwise refuse the list and no preview would open.
    for (int i = 0; i < 14; ++i)
        // A name in letters the printer's code page lacks does not fit the label.
        many.push_back({add("Mal " + std::to_string(i) + " Молоко",
                            {{"barcode", generate_internal_barcode({})}}),
                        2});
    auto d = open(many);
    d->do_print();
    loop::settle();
    auto p = LabelPreviewWindow::open_now();
    ASSERT_TRUE(p);
    EXPECT_EQ(meta("label_printer"), "Xprinter");  // stored before the preview opens
    EXPECT_EQ(p->pictures.size(), 12u);
    EXPECT_EQ(p->images.size(), 12u);
    ASSERT_TRUE(p->more);
    EXPECT_EQ(text(p->more), "… və daha 2 mal (eyni formada)");
    // The totals cover the whole list and not just the twelve pictures: 14 goods at 2 each are 28
    // labels, the same number as on the print button.
    EXPECT_EQ(text(p->subtitle), "14 mal · cəmi 28 etiket · 30×20 mm");
    EXPECT_EQ(text(p->print_btn), "🏷  Çap et (28)");
    ASSERT_TRUE(p->warning);
    // Only the beginning is compared, so the test does not depend on how many of the other names
    // the warning goes on to list.
    EXPECT_EQ(text(p->warning).rfind("⚠  Bəzi etiketlərdə yazı sığmır: Mal 0", 0), 0u);
    loop::screenshot("label-preview", p->win->path());
    // Back: nothing is sent, the dialog is as it was.
    p->back();
    loop::settle();
    EXPECT_TRUE(spooler->jobs.empty());
    EXPECT_TRUE(LabelDialog::open_now());
}

TEST_F(LabelDialogTest, APrintGoesOffTheWindowThreadAndClosesTheDialog) {
    auto held = std::make_unique<HeldSpooler>();
    platform::Platform os = platform::system_platform();
    // The platform keeps a plain pointer, so the held spooler must outlive every print made
    // through it. The window gets the system platform back at the end, before the spooler is
    // destroyed.
    os.spooler = held.get();
    window->set_os(os);
    auto d = open({{milk, 2}, {choco, 3}});
    d->do_print();
    loop::settle();
    auto p = LabelPreviewWindow::open_now();
    ASSERT_TRUE(p);
    ASSERT_TRUE(loop::give_focus(p->win->path()));
    // Return in the preview confirms the print, the keyboard's way to its print button.
    ui::Tk::get().call({"event", "generate", p->win->path(), "<Return>"});
    ASSERT_TRUE(run_until([&] { return held->entered.load(); }, 10000));
    // The preview closes when the print starts, not when the spooler answers, which is still being
    // held here.
    EXPECT_FALSE(LabelPreviewWindow::open_now());
    // The window answers meanwhile, and a second print waits for the first.
    int ticks = 0;
    // Five timers fall due between 0 and 40 ms. They can all fire within the 120 ms run only if
    // the waiting print does not block the window's loop.
    for (int i = 0; i < 5; ++i) window->after(10 * i, [&ticks] { ++ticks; });
    loop::run_for(120);
    EXPECT_EQ(ticks, 5);
    EXPECT_TRUE(d->printing());
    EXPECT_EQ(text_of(d->print_btn->cget("state")), "disabled");
    // While a print is running this opens no preview, and the single job counted after the release
    // confirms nothing was queued.
    d->do_print();
    loop::settle();
    EXPECT_FALSE(LabelPreviewWindow::open_now());
    held->release = true;
    ASSERT_TRUE(run_until([&] { return !d->printing(); }));
    ASSERT_EQ(held->jobs.size(), 1u);
    EXPECT_EQ(held->jobs[0].printer, "Xprinter");
    EXPECT_NE(held->jobs[0].bytes.find("BARCODE"), std::string::npos);
    // The message counts labels, not goods: 2 + 3 = 5.
    EXPECT_EQ(text(d->info), "✓ 5 etiket çapa göndərildi.");
    EXPECT_EQ(color(d->info), COLOR_EMERALD);
    // After success the dialog closes by itself a little later. The test lets go of its own
    // pointer and watches through a weak one, so a timer or finished job still holding the dialog
    // would show up as not expired.
    std::weak_ptr<LabelDialog> gone = d;
    d.reset();
    ASSERT_TRUE(run_until([&] { return !LabelDialog::open_now(); }, 8000));
    EXPECT_TRUE(gone.expired());
    window->set_os(platform::system_platform());
}

TEST_F(LabelDialogTest, AFailingPrinterIsShownInRedAndTheDialogStays) {
    // The three cases fail at different points: opening the printer, sending the job, and having
    // no printer chosen at all.
    struct Case {
        std::string refused, failed, printer;
        const char* starts;
    } cases[] = {{"printer yoxdur", "", "Xprinter", "Printer açılmadı: Xprinter\n"},
                 {"", "kağız bitib", "Xprinter", "Etiketləri çapa göndərmək alınmadı:\n"},
                 {"", "", "", "Etiket printeri seçilməyib (Parametrlər → Etiket çapı)."}};
    for (const Case& c : cases) {
        // Both reasons are set in every case, so a failure from the previous one does not linger.
        spooler->refused_reason = c.refused;
        spooler->failed_reason = c.failed;
        if (c.printer.empty()) {
            // The names are never put back, so this case has to stay last. The stored printer is
            // cleared too, because save_cfg() stored one in the earlier cases.
            spooler->names.clear();
            window->_set_meta("label_printer", "");
        }
        auto d = open({{milk, 1}});
        // really_print() is called directly, without do_print() and its preview, so the choices
        // that do_print() would store are stored by hand.
        d->save_cfg();
        d->really_print(d->collect().items);
        ASSERT_TRUE(run_until([&] { return !d->printing(); }));
        EXPECT_EQ(text(d->info).rfind(c.starts, 0), 0u) << text(d->info);
        EXPECT_EQ(color(d->info), COLOR_RED);
        EXPECT_EQ(text_of(d->print_btn->cget("state")), "normal");
        // Gives a delayed closing, as happens after a successful print, time to show itself; after
        // a failure the dialog must stay so the reason can be read.
        loop::run_for(1400);
        ASSERT_TRUE(LabelDialog::open_now()) << c.starts;
        if (c.refused == "printer yoxdur") loop::screenshot("label-dialog-failed", d->win->path());
        d->close();
        loop::settle();
    }
}

TEST_F(LabelDialogTest, TheGoodsScreensReachTheDialog) {
    ASSERT_TRUE(product_windows().label_dialog);
    // The product screen's and the stock screen's chosen goods, one label each.
    window->_navigate("products");
    loop::settle();
    // A cast to a reference throws if another screen is current, so a failed navigation ends the
    // test here.
    auto& products = dynamic_cast<ProductsScreen&>(*window->current_screen());
    // The table's row ids are the product ids, which lets the test select goods directly.
    products.pr_tree->call("selection", {"set", Texts{milk, bread}});
    products._products_label_selected();
    loop::settle();
    auto d = LabelDialog::open_now();
    ASSERT_TRUE(d);
    ASSERT_EQ(d->lines.size(), 2u);
    EXPECT_EQ(d->lines[1].qty_e->get(), "1");
    // Closed before the next screen opens its own, otherwise open_now() could return this one and
    // the next check would look at the wrong dialog.
    d->close();
    window->_navigate("inventory");
    loop::settle();
    auto& stock = dynamic_cast<InventoryScreen&>(*window->current_screen());
    stock.inv_tree->call("selection", {"set", Texts{choco}});
    stock._inv_label_selected();
    loop::settle();
    d = LabelDialog::open_now();
    ASSERT_TRUE(d);
    EXPECT_EQ(field(d->lines.at(0).product, "id"), choco);
    d->close();
    // A goods receipt's lines with their label counts.
    ASSERT_TRUE(window->memory().recv.label_print);
    // Called directly in place of a receipt. Unlike the two screens, which ask for one label per
    // product, it passes a count with each product, and those counts must arrive in the rows
    // unchanged.
    window->memory().recv.label_print({{product(milk), 4}, {product(salt), 2}});
    loop::settle();
    d = LabelDialog::open_now();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->lines.at(0).qty_e->get(), "4");
    EXPECT_EQ(d->lines.at(1).qty_e->get(), "2");
}

}  // namespace
}  // namespace varokan::app
