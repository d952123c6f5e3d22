// A supplier's invoice file into the goods receipt through the real receiving screen: the
// file chosen with the "📥 Fayl" button, the import window's column menus, preview and
// switches, and after adding and confirming, the receipt's lines, the goods and the
// supplier made, the debt moved, all read back from the database.
#include <xlsxwriter.h>

#include <filesystem>
#include <fstream>

#include "app/screens/receiving/invoice_import/invoice_import.h"
#include "app/screens/receiving/invoice_import/invoice_import_window.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/app/screens/receiving/receipt_life_fixture.h"
#include "tests/store/store_fixture.h"
#include "ui/check_box.h"
#include "ui/option_menu.h"

namespace varokan::app::receiving_test {
namespace {

namespace fs = std::filesystem;

// An invoice with a company line, a titled number and date, a barcode column under a title
// nobody guesses, a repeated line, one product two times at two costs, a total line and a
// previous debt under the table.
void write_invoice_xlsx(const std::string& path, const std::string& company = "Atena Qida MMC",
                        double prev_debt = 150) {
    // The sheet's rows, counted from 0, are: company in 0, number and date in 1, titles in 3, the
    // five lines in 4 to 8, the total in 9 and the previous debt in 11. The blank rows 2 and 10
    // set the table apart from the text around it.
    lxw_workbook* book = workbook_new(path.c_str());
    lxw_worksheet* s = workbook_add_worksheet(book, "Qaimə");
    worksheet_write_string(s, 0, 0, company.c_str(), nullptr);
    worksheet_write_string(s, 1, 0, "Qaimə-faktura № AT-77 tarix 15.03.2026", nullptr);
    const char* titles[] = {"№", "Malın adı", "Sahə 7", "Miqdar", "Qiymət", "Məbləğ"};
    for (int c = 0; c < 6; ++c) worksheet_write_string(s, 3, static_cast<lxw_col_t>(c), titles[c], nullptr);
    struct Line {
        const char* name;
        const char* code;
        double qty, cost;
    };
    // The first and third lines differ only in case and blanks, with the same code and cost, so
    // they merge. The two butter lines differ in cost, so they stay two preview rows but end as
    // one product and one receipt line.
    const Line lines[] = {{"Süd Atena 1L", "4760001000011", 2, 1.30},
                          {"Ç Ö R Ə K", "4760001000028", 10, 0.40},
                          {"SÜD  ATENA 1L", "4760001000011", 3, 1.30},
                          {"Kərə yağı 200q", "4760009990001", 4, 3.25},
                          {"Kərə yağı 200q", "4760009990001", 2, 3.55}};
    lxw_row_t r = 4;
    for (const Line& l : lines) {
        // Rows start at 4, so r - 3 numbers the lines from 1.
        worksheet_write_number(s, r, 0, r - 3, nullptr);
        worksheet_write_string(s, r, 1, l.name, nullptr);
        worksheet_write_string(s, r, 2, l.code, nullptr);
        worksheet_write_number(s, r, 3, l.qty, nullptr);
        worksheet_write_number(s, r, 4, l.cost, nullptr);
        // The amounts are 2.60, 4.00, 3.90, 13.00 and 7.10, which is the 30.60 the info line is
        // checked against.
        worksheet_write_number(s, r, 5, l.qty * l.cost, nullptr);
        ++r;
    }
    // This row has a text in the name column but no quantity or cost, and it must not be taken for
    // a product line.
    worksheet_write_string(s, r, 1, "Cəmi", nullptr);
    worksheet_write_string(s, r + 2, 0, "Əvvəlki borc", nullptr);
    worksheet_write_number(s, r + 2, 2, prev_debt, nullptr);
    // Closing writes the file, so it has to come before the import. A failed ASSERT here leaves
    // only this helper, not the test that called it.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

class InvoiceImportTest : public ReceiptLifeTest {
  protected:
    void SetUp() override {
        // The base set-up goes first because the next line needs the window it provides.
        ReceiptLifeTest::SetUp();
        files = &varokan::testing::install_fake_table_dialogs(window->tables());
    }
    std::string file(const std::string& name) { return invoices.file(name); }
    // The file button pressed with `path` chosen; the window it opened, if any.
    InvoiceImportWindow* import(const std::string& path) {
        // The answer has to be in place before the press, because the dialog is answered during
        // it. An empty path plays a cancelled choice.
        files->open_answer = path;
        press("📥 Fayl");
        std::shared_ptr<InvoiceImportWindow> w = InvoiceImportWindow::last();
        // The caller gets a plain pointer without a share in the window, so after a successful
        // apply or a close the tests ask last() again instead of using it. An object without a Tk
        // window counts as no window.
        return w && w->win ? w.get() : nullptr;
    }
    // A choice in a column menu, as the user makes it.
    static void choose(InvoiceImportWindow& w, const std::string& field, const std::string& entry) {
        // The entry is set first so that refill builds the preview from the new choice.
        w.menus.at(field)->set(entry);
        w.refill();
    }
    Records audit_of(const std::string& action) {
        Records out;
        for (const Record& r : store().list_audit())
            if (r.value("action", std::string()) == action) out.push_back(r);
        return out;
    }
    Record product_named(const std::string& name) {
        // Stays null when no product has the name, which the tests use to show that nothing was
        // made. The search runs through the whole list to catch a second product of the same name.
        Record found;
        for (const Record& p : *store().products())
            if (text_of(p["name"]) == name) {
                EXPECT_TRUE(found.is_null()) << "two products named " << name;
                found = p;
            }
        return found;
    }
    Record supplier_named(const std::string& name) {
        // With false the list holds inactive suppliers too, so a supplier is found whatever its
        // state.
        for (const Record& s : store().list_suppliers(false))
            if (text_of(s["name"]) == name) return s;
        return nullptr;
    }
    // The one stored receipt that carries goods (a moved debt is a receipt without goods).
    Record goods_receipt() {
        Record found;
        for (const Record& listed : store().list_receipts()) {
            // The listed record is used only for its id; the items are taken from the receipt
            // itself.
            Record r = store().get_receipt(listed["id"]);
            if (r["items"].empty()) continue;
            EXPECT_TRUE(found.is_null()) << "two receipts with goods";
            found = r;
        }
        return found;
    }
    std::vector<Texts> preview_cells(InvoiceImportWindow& w) { return varokan::testing::table_cells(w.tree); }

    varokan::testing::FakeTableDialogs* files = nullptr;
    varokan::testing::TempDir invoices;  // the folder the invoice files are chosen from
};

TEST_F(InvoiceImportTest, AnXlsxInvoiceFillsTheReceiptMakesTheGoodsAndTheSupplierAndMovesTheDebt) {
    const std::string path = file("qaimə.xlsx");
    write_invoice_xlsx(path);
    open_form();
    type_and_enter("4760001000011");  // milk already on the receipt, at its own cost
    // The line starts at 2 × 1.2345 = 2.469, a cost with more decimals than money has, so that
    // merging with the invoice's milk must keep the purchase total.
    set_line(0, "2", "1.2345");
    InvoiceImportWindow* w = import(path);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text_of(store().get_meta("inv_import_dir", "")), invoices.path().string());
    ASSERT_EQ(files->opened.size(), 1u);
    EXPECT_EQ(files->opened[0].title, "Firmanın qaiməsi (Excel / CSV)");
    // The PDF pattern is absent here; it is offered only in the clothing mode tested further down.
    EXPECT_EQ(files->opened[0].filetypes[0].patterns, (std::vector<std::string>{".xlsx", ".xls", ".csv"}));

    // The guess has no barcode column: bread is not found by its odd name.
    EXPECT_EQ(w->menus.at("name")->get(), "B: Malın adı");
    EXPECT_EQ(w->menus.at("barcode")->get(), "—");
    // rfind with position 0 compares only the start of the text, so the result 0 means "begins
    // with". The same form is used for the other texts whose end may vary.
    EXPECT_EQ(w->summary->cget("text").get<std::string>().rfind("Qaimədə:  Qaimə № AT-77", 0), 0u)
        << w->summary->cget("text").dump();
    EXPECT_EQ(w->sup_e->get(), "Atena Qida MMC");
    EXPECT_TRUE(w->sup_var->get());
    ASSERT_NE(w->debt_var, nullptr);
    // The supplier switch starts on, but the debt switch starts off: a debt is moved only after
    // the user asks for it.
    EXPECT_FALSE(w->debt_var->get());
    // Only the milk is found, by its name; the merged milk lines count once.
    EXPECT_EQ(w->preview().found(), 1u);

    // The user names the barcode column by hand, and the bread is then found by its code in spite
    // of the spaced-out name.
    choose(*w, "barcode", "C: Sahə 7");
    const std::vector<Texts> rows = preview_cells(*w);
    // Five lines less the one merged into the first.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][3], "5");  // the repeated milk line merged
    EXPECT_EQ(rows[0][7], "✓ Süd Atena 1L  (barkod)");
    EXPECT_EQ(rows[1][7], "✓ Çörək Bakı  (barkod)");
    EXPECT_EQ(rows[2][7], "✗ tapılmadı — yeni mal");
    // The two counted as new are both butter rows: this number counts preview rows, not the
    // products that will be made.
    EXPECT_EQ(w->info->cget("text").get<std::string>(),
              "4 sətir  •  tanındı: 2  •  yeni: 2  •  qaimənin cəmi: 30.60 ₼  •  təkrarlanan 1 sətir "
              "birləşdirildi (say toplandı)");
    // The switch is read by apply, so it has to be set before it.
    w->debt_var->select();
    loop::screenshot("invoice_import_xlsx", w->win->path());

    w->apply();
    loop::settle();
    EXPECT_EQ(InvoiceImportWindow::last(), nullptr);  // the window closed
    // Two unmatched rows of the same butter must make one product; product_named fails the test if
    // there are two.
    const Record butter = product_named("Kərə yağı 200q");
    ASSERT_FALSE(butter.is_null());
    EXPECT_EQ(butter["barcode"], "4760009990001");
    EXPECT_EQ(butter["category"], "Qaimədən");
    // Milk, bread and butter: four preview rows become three lines, since the second butter row
    // joins the line the first one made.
    ASSERT_EQ(recv().recv_lines.size(), 3u);
    // 2 already on the receipt and 5 from the invoice.
    EXPECT_EQ(recv().recv_lines[0].qty, "7");
    EXPECT_EQ(recv().recv_lines[2].qty, "6");
    EXPECT_EQ(recv().recv_lines[2].cost, "3.35");  // (4 × 3.25 + 2 × 3.55) / 6
    const Record atena = supplier_named("Atena Qida MMC");
    ASSERT_FALSE(atena.is_null());
    EXPECT_EQ(form().supplier_e->get(), "Atena Qida MMC");
    EXPECT_EQ(form().note->get().rfind("Firmanın qaiməsi № AT-77", 0), 0u) << form().note->get();
    // The old debt is in the database as soon as the window is applied, before the receipt itself
    // is confirmed.
    EXPECT_DOUBLE_EQ(number_of(store().supplier_balance(atena["id"])["debt"]), 150);
    const Records audit = audit_of("Mal qəbulu: qaimə faylı");
    ASSERT_EQ(audit.size(), 1u);
    // The audit counts the four rows added but only one new product, as both butter rows share it.
    EXPECT_NE(audit[0].dump().find("qaimə.xlsx • 4 sətir • yeni mal 1"), std::string::npos) << audit[0].dump();
    loop::screenshot("invoice_import_receipt", ".");

    // Nothing is paid, so the whole receipt is added to the supplier's debt and can be checked
    // below.
    set_text(form().paid, "0");
    screen()._recv_confirm();
    loop::settle();
    const Record r = goods_receipt();
    ASSERT_EQ(r["items"].size(), 3u);
    // 2 × 1.2345 + 5 × 1.30 = 8.969; 10 × 0.40 = 4; 6 × 3.35 = 20.10.
    EXPECT_DOUBLE_EQ(number_of(r["total"]), money(8.969 + 4 + 20.10));
    EXPECT_DOUBLE_EQ(number_of(r["items"][0]["quantity"]), 7);
    // The receipt is 33.069, stored as 33.07, and with the 150 moved earlier the debt comes to
    // 183.07.
    EXPECT_DOUBLE_EQ(number_of(store().supplier_balance(atena["id"])["debt"]), money(150 + 8.969 + 4 + 20.10));
}

TEST_F(InvoiceImportTest, ACsvInvoiceNamesTheLinesAndTheSupplierItCouldNotWrite) {
    const std::string old_sid = text_of(store().add_supplier("Köhnə Firma")[0]);
    // The last argument makes the supplier inactive, so the name is taken in the store but may not
    // be written on a receipt.
    store().update_supplier(old_sid, "Köhnə Firma", "", "", "", false);
    const std::string path = file("QAIME.CSV");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before it is read. The data uses semicolons and decimal commas, and the upper-case extension
    // must still be taken as CSV. The two sugar lines differ only in case and merge to 3 + 2 = 5;
    // the huge cost of the watch is there to have that product refused.
    std::ofstream(path) << "KÖHNƏ   FIRMA;;;\n"
                           "Qaimə № 9;;;\n"
                           "Malın adı;Barkod;Miqdar;Qiymət\n"
                           "şəkər 1 KQ;;3;1,70\n"
                           "Qızıl saat;;1;2000000000\n"
                           "Duz 1 kq;;4;0,50\n"
                           "Şəkər 1 kq;;2;1,70\n";
    open_form();
    InvoiceImportWindow* w = import(path);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->debt_var, nullptr);  // no previous debt in the file
    // The inactive supplier is not proposed under its stored name, so the entry keeps the file's
    // own spelling.
    EXPECT_EQ(w->sup_e->get(), "KÖHNƏ   FIRMA");
    const std::vector<Texts> rows = preview_cells(*w);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][7], "✓ Şəkər 1 kq  (ad)");
    EXPECT_EQ(rows[0][3], "5");
    loop::screenshot("invoice_import_csv", w->win->path());
    w->apply();
    loop::settle();

    // The refused product leaves the one made beside it.
    ASSERT_EQ(recv().recv_lines.size(), 2u);
    EXPECT_EQ(recv().recv_lines[0].qty, "5");
    EXPECT_EQ(recv().recv_lines[0].cost, "1.7");
    EXPECT_TRUE(product_named("Qızıl saat").is_null());
    EXPECT_FALSE(product_named("Duz 1 kq").is_null());
    EXPECT_EQ(form().supplier_e->get(), "");  // the inactive namesake is not written
    // The supplier of the fixture and the inactive one; no second record was made under the file's
    // spelling.
    EXPECT_EQ(store().list_suppliers(false).size(), 2u);
    ASSERT_FALSE(dialogs().messages.empty());
    // Both failures, the product and the supplier, are looked for in the same last message.
    const std::string box = dialogs().messages.back();
    EXPECT_EQ(box.rfind("warning|Qaimə faylı|", 0), 0u) << box;
    EXPECT_NE(box.find("• Qızıl saat — "), std::string::npos) << box;
    EXPECT_NE(box.find("• Köhnə Firma — firma aktiv deyil"), std::string::npos) << box;

    // The import left the supplier empty, so one is chosen by hand before confirming.
    choose_supplier("Azərsun MMC");
    screen()._recv_confirm();
    loop::settle();
    const Record r = goods_receipt();
    ASSERT_EQ(r["items"].size(), 2u);
    EXPECT_DOUBLE_EQ(number_of(r["items"][0]["cost"]), 1.7);
    // 5 × 1.70 = 8.50 for the sugar and 4 × 0.50 = 2 for the salt.
    EXPECT_DOUBLE_EQ(number_of(r["total"]), 8.5 + 2);
}

TEST_F(InvoiceImportTest, FilesThatOpenNoWindowStillRememberTheirFolder) {
    open_form();
    const std::string empty = file("boş.csv");
    std::ofstream(empty) << "";
    const std::string broken = file("xarab.xlsx");
    // The name says xlsx but the content is plain text, so reading it has to fail.
    std::ofstream(broken) << "bu zip deyil";
    struct Case {
        std::string path, message;
    };
    // Each message is compared from its start only, so the reason that follows the read error is
    // left open.
    const std::vector<Case> cases{
        {file("sifariş.PDF"), "info|Qaimə faylı|PDF hələlik yalnız Ravaz proqramında (ölçü cədvəli ilə) oxunur.\n"
                              "Firmadan Excel faylı istəyin."},
        {broken, "error|Qaimə faylı|Faylı oxumaq olmadı:\n"},
        {empty, "warning|Qaimə faylı|Fayl boşdur."},
    };
    for (const Case& c : cases) {
        // The folder is cleared for each case; otherwise the one stored by the case before would
        // let a missing write pass.
        store().set_meta("inv_import_dir", "");
        dialogs().messages.clear();
        EXPECT_EQ(import(c.path), nullptr) << c.path;
        EXPECT_EQ(text_of(store().get_meta("inv_import_dir", "")), invoices.path().string()) << c.path;
        ASSERT_EQ(dialogs().messages.size(), 1u) << c.path;
        EXPECT_EQ(dialogs().messages[0].rfind(c.message, 0), 0u) << dialogs().messages[0];
    }
    // A cancelled choice stores and shows nothing.
    store().set_meta("inv_import_dir", "");
    // The messages of the last case are dropped too, so that an empty list afterwards speaks for
    // the cancelled choice alone.
    dialogs().messages.clear();
    EXPECT_EQ(import(""), nullptr);
    EXPECT_EQ(text_of(store().get_meta("inv_import_dir", "")), "");
    EXPECT_TRUE(dialogs().messages.empty());
    // The next dialog starts in the remembered folder.
    store().set_meta("inv_import_dir", invoices.path().string());
    import("");
    EXPECT_EQ(files->opened.back().initialdir, invoices.path().string());
}

TEST_F(InvoiceImportTest, AKnownSupplierInAnotherSpellingGetsOnlyTheDifferenceOfItsDebt) {
    // The store already holds a debt of 100 for this supplier, against the 150 the invoice states.
    store().add_supplier_opening_debt(azersun, 100, "Administrator", "admin1", "köhnə borc");
    const std::string path = file("qaimə.xlsx");
    write_invoice_xlsx(path, "AZƏRSUN   mmc", 150);
    open_form();
    InvoiceImportWindow* w = import(path);
    ASSERT_NE(w, nullptr);
    // Case and extra blanks do not matter in finding the supplier, and the entry then takes the
    // stored spelling instead of the file's.
    EXPECT_EQ(w->sup_e->get(), "Azərsun MMC");  // the stored name
    ASSERT_NE(w->debt_var, nullptr);
    w->debt_var->select();
    w->apply();
    loop::settle();
    EXPECT_EQ(form().supplier_e->get(), "Azərsun MMC");
    EXPECT_EQ(store().list_suppliers(false).size(), 1u);
    // 100 + 50 = 150. Adding the file's full amount would have given 250.
    EXPECT_DOUBLE_EQ(number_of(store().supplier_balance(azersun)["debt"]), 150);
    std::size_t opening = 0;
    // The goods on the form are not confirmed, so the stored receipts here come from debts, and
    // those have no items.
    for (const Record& listed : store().list_receipts())
        if (store().get_receipt(listed["id"])["items"].empty()) ++opening;
    EXPECT_EQ(opening, 2u);  // the old debt and the difference of 50

    // The same invoice again: the debts agree, nothing more is written.
    InvoiceImportWindow* again = import(path);
    ASSERT_NE(again, nullptr);
    // The switch is selected again although there is nothing to move: the file and the store both
    // say 150, so the difference is none and no receipt may be written.
    again->debt_var->select();
    again->apply();
    loop::settle();
    // Still the two debt receipts; importing the same file twice must not add a third.
    EXPECT_EQ(store().list_receipts().size(), 2u);
    EXPECT_DOUBLE_EQ(number_of(store().supplier_balance(azersun)["debt"]), 150);
}

TEST_F(InvoiceImportTest, OnlyAnAdministratorIsOfferedTheDebtMove) {
    const std::string path = file("qaimə.xlsx");
    write_invoice_xlsx(path);
    sign_in("kassa1", "Kassir", "Kassir Bir");
    // The cashier is let into the receiving screen, so that what is missing below is due to the
    // debt rule and not to a closed screen.
    window->allowed.push_back("receiving");
    open_form();
    EXPECT_FALSE(may_move_debt(*window));
    InvoiceImportWindow* w = import(path);
    ASSERT_NE(w, nullptr);
    // A null variable means that the switch is not there at all, although the file does state a
    // debt. The apply that follows has to work without it.
    EXPECT_EQ(w->debt_var, nullptr);
    w->apply();
    loop::settle();
    // The supplier is still made for a cashier; only the debt is held back.
    const Record atena = supplier_named("Atena Qida MMC");
    ASSERT_FALSE(atena.is_null());
    EXPECT_DOUBLE_EQ(number_of(store().supplier_balance(atena["id"])["debt"]), 0);
}

TEST_F(InvoiceImportTest, AClothingShopsPdfGoesToThePdfOrderImport) {
    // The mode is set before the form is opened and the button pressed, since the title, the file
    // patterns and the handling of a PDF depend on it.
    window->mode_for_test = "geyim";
    std::vector<std::string> handed;
    // The handler keeps a reference to the local vector, so it has to be taken out again before
    // the test ends.
    set_pdf_order_import([&handed](AppContext&, ReceivingScreen&, const std::string& path) { handed.push_back(path); });
    open_form();
    const std::string pdf = file("SİFARİŞ.PDF");
    EXPECT_EQ(import(pdf), nullptr);
    // Takes the handler out while the vector is still alive. The check above is an EXPECT, so a
    // failure there does not skip this line.
    set_pdf_order_import({});
    // The PDF is handed over once, with its path unchanged, and no import window is opened for it.
    EXPECT_EQ(handed, std::vector<std::string>{pdf});
    EXPECT_EQ(files->opened.back().title, "Firmanın qaiməsi (Excel / CSV / PDF)");
    EXPECT_EQ(files->opened.back().filetypes[0].patterns,
              (std::vector<std::string>{".xlsx", ".xls", ".csv", ".pdf"}));
    EXPECT_TRUE(dialogs().messages.empty());
}

TEST_F(InvoiceImportTest, AnEmptyPreviewAddsNothingAndUnmatchedLinesWaitForTheSwitch) {
    const std::string path = file("qaimə.xlsx");
    write_invoice_xlsx(path);
    open_form();
    InvoiceImportWindow* w = import(path);
    ASSERT_NE(w, nullptr);
    // Without a name column no lines can be read, so the preview is empty.
    choose(*w, "name", "—");
    EXPECT_TRUE(preview_cells(*w).empty());
    EXPECT_EQ(w->info->cget("text").get<std::string>(), NO_LINES_TEXT);
    w->apply();
    EXPECT_NE(InvoiceImportWindow::last(), nullptr);  // still open, nothing written
    EXPECT_TRUE(audit_of("Mal qəbulu: qaimə faylı").empty());

    // Choosing the column again brings the lines back in the same window, so the refused apply did
    // not use it up.
    choose(*w, "name", "B: Malın adı");
    // With both switches off, unmatched goods are left out and the supplier is not made.
    w->new_var->deselect();
    w->sup_var->deselect();
    w->apply();
    loop::settle();
    EXPECT_EQ(InvoiceImportWindow::last(), nullptr);
    ASSERT_EQ(recv().recv_lines.size(), 1u);  // milk by name; the rest wait for new goods
    EXPECT_TRUE(product_named("Kərə yağı 200q").is_null());
    EXPECT_TRUE(supplier_named("Atena Qida MMC").is_null());
    const Records audit = audit_of("Mal qəbulu: qaimə faylı");
    // One entry for two calls of apply: the first, with an empty preview, wrote none.
    ASSERT_EQ(audit.size(), 1u);
    // The preview had more rows, but the audit counts the single milk row that was added.
    EXPECT_NE(audit[0].dump().find("• 1 sətir • yeni mal 0"), std::string::npos) << audit[0].dump();
}

TEST_F(InvoiceImportTest, EscapeAndCloseLeaveTheReceiptUntouched) {
    const std::string path = file("qaimə.xlsx");
    write_invoice_xlsx(path);
    open_form();
    InvoiceImportWindow* first = import(path);
    ASSERT_NE(first, nullptr);
    first->close();
    // The second import shows that closing the first window leaves the button working.
    InvoiceImportWindow* second = import(path);
    ASSERT_NE(second, nullptr);
    // Tk sends generated key events by the focus, so the window has to hold it, and the loop has
    // to settle, before Escape is sent.
    ui::Tk::get().call({"focus", "-force", second->win->path()});
    loop::settle();
    ui::Tk::get().call({"event", "generate", second->win->path(), "<Escape>"});
    loop::settle();
    EXPECT_EQ(InvoiceImportWindow::last(), nullptr);
    EXPECT_TRUE(recv().recv_lines.empty());
    EXPECT_TRUE(product_named("Kərə yağı 200q").is_null());
}

}  // namespace
}  // namespace varokan::app::receiving_test
