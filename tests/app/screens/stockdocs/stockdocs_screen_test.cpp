// The stock documents screen on the real window: its tabs and kinds, the locks of a user who
// is no administrator, documents composed by keyboard, by the scan entry and by a scanner's
// burst into the table, posted and checked in the database, and a correction.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/kits/list_picker.h"
#include "app/list_tables/table_kit.h"
#include "app/screens/stock_doc_view/stock_doc_window.h"
#include "net/network_config.h"
#include "tests/app/screens/stockdocs/stockdocs_fixture.h"
#include "tests/app/texts_in_place.h"
#include "ui/textbox.h"

namespace varokan::app::stockdocs_test {
namespace {

using StockDocsScreenTest = StockDocsTest;

// The newest completed document of `kind`; none when there is none.
std::optional<Record> newest(const Records& docs, const std::string& kind) {
    // The first match is returned, so the result is the newest only because the tests rely on
    // docs() listing the latest document first. A cancelled document is passed over, which matters
    // after a correction.
    for (const Record& d : docs)
        if (text_of(d["kind"]) == kind && text_of(d["status"]) == "completed") return d;
    return std::nullopt;
}

// A window of a modest screen beside the menu: no text of the form is cut. The kind's
// description goes under the selector and the empty document's line wraps beside the
// buttons, which stay whole.
TEST_F(StockDocsScreenTest, OnANarrowWindowNoTextOfTheFormIsCut) {
    // The size is set and settled before the form is opened, so the form is laid out for 1200
    // pixels from the start instead of being squeezed afterwards.
    window->geometry("1200x750+0+0");
    loop::settle();
    open_kind("supplier_return");
    ui::Widget& form = *screen().form().root;
    varokan::testing::expect_texts_in_place(form);
    varokan::testing::expect_texts_within(form, form);
}

// The lines live in the state behind sd(), not in the widgets. The form's table can therefore be
// thrown away by a change of screen or tab and filled again from the same lines.
TEST_F(StockDocsScreenTest, TheDocumentOutlivesLeavingTheScreenAndSwitchingTabs) {
    open_screen();
    EXPECT_EQ(sd().sd_kind, "supplier_return");
    EXPECT_EQ(sd().sd_tab, "Yeni sənəd");
    EXPECT_EQ(total_text(), "Sənəd boşdur — barkodu oxudun və ya məhsul axtarın");
    scan_into_search("4760001000011");
    ASSERT_EQ(rows().size(), 1u);
    window->_navigate("products");
    loop::settle();
    open_screen();
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0][1], "Süd Atena 1L");
    screen()._sd_switch_tab("Tarixçə");
    loop::settle();
    // Only the shown tab has its table: on the history tab the form's tree is null. Code that
    // switches tabs has to ask form() for the tree again instead of keeping the old pointer.
    EXPECT_EQ(screen().form().tree, nullptr);
    ASSERT_NE(screen().history_tree(), nullptr);
    screen()._sd_switch_tab("Yeni sənəd");
    loop::settle();
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(StockDocsScreenTest, AUserWhoIsNoAdministratorWritesOnlyReturns) {
    sign_in("kassa1", "Kassir", "Kassir Bir");
    const std::pair<const char*, const char*> cases[] = {
        {"writeoff", "Silinmə aktı və inventarizasiyanı yalnız Admin apara bilər."},
        {"inventory", "Silinmə aktı və inventarizasiyanı yalnız Admin apara bilər."},
        {"transfer", "Mağazalar arası yerdəyişməni yalnız Admin edə bilər."},
    };
    for (const auto& [kind, reason] : cases) {
        // The kind is written straight into the state, and the screen is then opened on it, so the
        // lock has to be found while the screen is being built. No lines table may be made under a
        // lock.
        sd().sd_kind = kind;
        open_screen();
        EXPECT_TRUE(shows(reason)) << kind;
        EXPECT_TRUE(shows("🔒")) << kind;
        EXPECT_EQ(screen().form().tree, nullptr) << kind;
    }
    // The store refuses the same kinds whatever the window shows.
    EXPECT_ANY_THROW(store().add_stock_doc(
        "writeoff", Record::array({Record{{"product_id", id(milk)}, {"quantity", 1}}}), nullptr, "",
        "xarab"));
    // The lock belongs to the kind, not to the user's whole session: after three locked kinds the
    // same user still gets a table for a return.
    open_kind("supplier_return");
    EXPECT_NE(tree(), nullptr);
    EXPECT_FALSE(shows("🔒"));
}

// An administrator has the right to transfer, so the text shown here must be the missing shops and
// the way to add one, not the reason given to a cashier.
TEST_F(StockDocsScreenTest, AnAdministratorWithoutOtherShopsIsToldHowToAddOne) {
    sd().sd_kind = "transfer";
    open_screen();
    EXPECT_TRUE(shows(
        "Başqa mağaza yoxdur. Yerdəyişmə mağazalar siyahısı olan (admin) kompüterdən edilir:\n"
        "Parametrlər → Şəbəkə → Müştəri və başlanğıcda \"Mağaza seçin\" → ＋ Mağaza əlavə et."));
}

TEST_F(StockDocsScreenTest, AWriteOffComposedByScanEntryBurstAndKeyboardIsPosted) {
    open_kind("writeoff");
    scan_into_search("4760001000011");
    scan_into_search("4760001000011");
    // The second scan of the same code raises the quantity in column 3 from 1 to 2; a product has
    // one row at most.
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0][3], "2");
    EXPECT_EQ(msg_text(), "✓ Süd Atena 1L: 2");
    // A scanner types bread's code into the table: the burst goes to the scan entry.
    focus_row(id(milk));
    // The whole code arrives as one fast burst, so it must add bread as a line and leave the cell
    // editor closed. Were it taken as typing, the digits would land in milk's quantity.
    scan_into_table("4760001000028");
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(rows()[1][1], "Çörək Bakı");
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(focus_asked(), screen().form().search->entry_path());
    // A person types 3 on milk's row: the editor opens when the burst's time is up.
    focus_row(id(milk));
    // One slow key is a person typing. The wait lets the burst time run out, and only then does
    // the editor open, holding "3" and not "23": the typed figure replaces the old quantity of 2.
    keys("3", 0.2);
    loop::wait(150);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor_text(), "3");
    editor_key("Return");  // stored, and the editor goes down to bread's row
    EXPECT_EQ(rows()[0][3], "3");
    EXPECT_EQ(editor_text(), "1");
    // Escape closes the editor without storing, so bread keeps its quantity of 1, on which the
    // total and the stock below depend.
    editor_key("Escape");
    screen().form().note->insert("0", "vaxtı keçib");
    // Milk costs 1.2345, so three come to 3.7035; the one bread brings the loss to 4.15. The sum
    // is rounded for display only after adding.
    EXPECT_EQ(total_text(), "Zərər (maya ilə):  " + std::string("4.15 ₼"));
    screen()._sd_confirm();
    loop::settle();
    // The fake dialogs record a question as "title|text". With no answer queued they agree, which
    // is why posting goes on here.
    EXPECT_EQ(dialogs->questions.back(),
              "Silinmə aktı|Silinmə aktı təsdiqlənsin?\n\nStok dərhal dəyişəcək.");
    const std::optional<Record> doc = newest(docs(), "writeoff");
    ASSERT_TRUE(doc);
    EXPECT_EQ(text_of((*doc)["note"]), "vaxtı keçib");
    EXPECT_EQ(text_of((*doc)["user"]), "Administrator");
    // Milk started at 10 and loses the typed 3; bread started at 20 and loses 1. The two scans of
    // milk leave no trace beyond the quantity they set.
    EXPECT_DOUBLE_EQ(stock_of(milk), 7);
    EXPECT_DOUBLE_EQ(stock_of(bread), 19);
    EXPECT_TRUE(sd().sd_lines.empty());
    EXPECT_EQ(rows().size(), 0u);
    // The posted document opens in the viewer.
    StockDocWindow* viewer = StockDocWindow::open_now();
    ASSERT_TRUE(viewer);
    EXPECT_NE(viewer->body->get().find("№ " + text_of((*doc)["doc_no"])), std::string::npos);
    viewer->close();
}

// A write-off needs its note. The refusal comes before anything is stored, so the line stays for
// another try and milk's stock stays at 10.
TEST_F(StockDocsScreenTest, AWriteOffWithoutAReasonIsRefusedAndKeepsItsLines) {
    open_kind("writeoff");
    scan_into_search("4760001000011");
    screen()._sd_confirm();
    loop::settle();
    EXPECT_EQ(last_message(), "warning|Silinmə aktı|Silinmə aktında səbəbi (qeyd) yazın");
    EXPECT_EQ(sd().sd_lines.size(), 1u);
    EXPECT_DOUBLE_EQ(stock_of(milk), 10);
}

TEST_F(StockDocsScreenTest, AReturnKeepsItsTypedPriceInFullAndFindsTheSupplierByPartOfItsName) {
    store().add_supplier("Azəri Süd MMC");
    store().add_supplier("Bakı Çörək");
    open_kind("supplier_return");
    EXPECT_EQ(screen().form().supplier->get(), "Azəri Süd MMC");  // the first by name
    scan_into_search("4760001000035");
    ASSERT_EQ(rows().size(), 1u);
    // Column "c" is the price. The editor opens with the present price in it, so the old text is
    // deleted before the new one goes in.
    screen()._sd_edit(id(sugar), "c");
    ASSERT_NE(editor(), nullptr);
    editor()->call("delete", {0, "end"});
    editor()->call("insert", {"end", "12345,678"});
    editor_key("Return");
    // The decimal comma is stored as a point and all three decimals stay. Rounding to two places
    // would give 12345.68 and change the cost written to the document.
    EXPECT_EQ(rows()[0][4], "12345.678");
    screen().form().supplier->erase("0", "end");
    // The typed text is only a part of the name and in small letters, yet it must find "Bakı
    // Çörək". The document and the remembered last supplier then carry the full stored name, not
    // what was typed.
    screen().form().supplier->insert("0", "çörək");
    screen()._sd_confirm();
    loop::settle();
    // The form may have no tree after posting, so the row count is asked for only when there is
    // one.
    EXPECT_EQ(screen().form().tree ? rows().size() : 0u, 0u);
    const std::optional<Record> doc = newest(docs(), "supplier_return");
    ASSERT_TRUE(doc);
    EXPECT_EQ(text_of((*doc)["supplier"]), "Bakı Çörək");
    const Record full = store().get_stock_doc((*doc)["id"]);
    EXPECT_DOUBLE_EQ(number_of(full["items"][0]["cost"]), 12345.678);
    EXPECT_DOUBLE_EQ(stock_of(sugar), 4);
    EXPECT_EQ(sd()._sd_last_supplier, "Bakı Çörək");
}

TEST_F(StockDocsScreenTest, AProposedNumberIsPostedAsNoneSoTwoTillsDoNotShareIt) {
    open_kind("writeoff");
    // The number is read before the other document is posted, while it is still free. It is only a
    // proposal: if the form posted it as typed, both write-offs would carry it.
    const std::string proposed = screen().form().no->get();
    // Another till posts a write-off meanwhile and takes that number.
    store().add_stock_doc("writeoff",
                          Record::array({Record{{"product_id", id(bread)}, {"quantity", 1}}}),
                          nullptr, "", "xarab");
    scan_into_search("4760001000011");
    screen().form().note->insert("0", "xarab");
    screen()._sd_confirm();
    loop::settle();
    Texts numbers;
    for (const Record& d : docs())
        if (text_of(d["kind"]) == "writeoff") numbers.push_back(text_of(d["doc_no"]));
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_NE(numbers[0], numbers[1]);
    // The proposed number went to the document that was posted first; the one from the screen was
    // given another at the moment of posting.
    EXPECT_TRUE(std::find(numbers.begin(), numbers.end(), proposed) != numbers.end());
}

TEST_F(StockDocsScreenTest, ACountLoadedByCategoryIsTypedDownTheColumnScannedAndPosted) {
    open_kind("inventory");
    screen()._sd_load_category();
    loop::settle();
    ASSERT_EQ(rows().size(), 3u);
    EXPECT_EQ(msg_text(), "3 məhsul yükləndi");
    // Loading again adds only products that have no line yet. All three are there already, so the
    // message says 0 and counts already entered would not be doubled or reset.
    screen()._sd_load_category();
    EXPECT_EQ(msg_text(), "0 məhsul yükləndi");
    focus_row(id(milk));
    key("Return");  // the counted cell of milk's row opens
    ASSERT_NE(editor(), nullptr);
    // Nothing is deleted first because a loaded line starts with an empty count, which is
    // different from a count of zero.
    editor()->call("insert", {"end", "12"});
    editor_key("Return");
    editor()->call("insert", {"end", "18,5"});
    editor_key("Return");
    EXPECT_NE(editor(), nullptr);  // now on sugar's row
    // Sugar is left uncounted here, so the scan that follows takes it from empty to 1.
    editor_key("Escape");
    // The scanner counts one more sugar from the table.
    focus_row(id(sugar));
    scan_into_table("4760001000035");
    EXPECT_EQ(rows()[0][3], "12");
    EXPECT_EQ(rows()[1][3], "18.5");
    EXPECT_EQ(rows()[2][3], "1");
    // Differences are count minus stock, valued at cost: milk 12 - 10 = +2, bread 18.5 - 20 =
    // -1.5, sugar 1 - 5 = -4. The shortage of sugar outweighs the surplus of milk, so the total is
    // negative.
    EXPECT_EQ(total_text(), "Sayılıb: 3 / 3   •   fərq: -4.61 ₼");
    screen()._sd_confirm();
    loop::settle();
    // Posting a count sets the stock to the counted figure; it does not add or subtract it.
    EXPECT_DOUBLE_EQ(stock_of(milk), 12);
    EXPECT_DOUBLE_EQ(stock_of(bread), 18.5);
    EXPECT_DOUBLE_EQ(stock_of(sugar), 1);
}

TEST_F(StockDocsScreenTest, ABarcodeTypedIntoACountAfterTheBurstTimeIsRefusedByTheCell) {
    open_kind("inventory");
    screen()._sd_load_category();
    focus_row(id(milk));
    // No Enter follows the digits in time, so the burst cannot be taken as a scan and turns into
    // typing in the cell. The limit on a count is then what keeps a barcode from becoming a stock
    // figure.
    keys("4760001000035");
    loop::wait(150);  // the scanner's Enter comes late: the digits open milk's count
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor_text(), "4760001000035");
    editor_key("Return");
    EXPECT_NE(editor(), nullptr);  // refused: beyond what a count may be
    EXPECT_EQ(editor()->call("cget", {"-highlightcolor"}), "#ef4444");
    editor_key("Escape");
    EXPECT_EQ(rows()[0][3], "");
    // Posting refuses it too, should it reach a line.
    sd().sd_lines[0]["counted"] = "4760001000035";
    // Confirming reads the stored lines, which can be filled by other ways than the cell editor.
    // It therefore checks the range itself, and milk keeps its stock of 10.
    screen()._sd_confirm();
    loop::settle();
    EXPECT_NE(last_message().find("warning|İnventarizasiya|"), std::string::npos) << last_message();
    EXPECT_DOUBLE_EQ(stock_of(milk), 10);
}

TEST_F(StockDocsScreenTest, ACorrectionReplacesTheStoredWriteOff) {
    // The document gets the explicit number "15", so that the form can be seen to take over the
    // number of the document it corrects. Posting it brings milk from 10 to 8.
    const std::string did = store().add_stock_doc(
        "writeoff", Record::array({Record{{"product_id", id(milk)}, {"quantity", 2}}}), nullptr,
        "15", "xarab");
    open_screen();
    screen()._sd_switch_tab("Tarixçə");
    loop::settle();
    ASSERT_NE(screen().history_tree(), nullptr);
    screen().history_tree()->select_only(did);
    _sd_edit_open(*window, store().get_stock_doc(did));
    loop::settle();
    ASSERT_NE(screen().form().banner, nullptr);
    EXPECT_EQ(screen().form().no->get(), "15");
    EXPECT_EQ(screen().form().confirm->cget("text"), "✓  Düzəlişi təsdiqlə");
    // The kind is fixed while a correction is open, since the lines belong to a stored write-off.
    // The request is answered with a message and the line stays.
    screen()._sd_set_kind("İnventarizasiya");
    EXPECT_EQ(last_message(),
              "info|Düzəliş|Sənəd düzəlişdədir — əvvəlcə təsdiqləyin və ya imtina edin.");
    ASSERT_EQ(rows().size(), 1u);
    sd().sd_lines[0]["qty"] = "1";
    screen()._sd_confirm();
    loop::settle();
    EXPECT_TRUE(sd()._sd_editing.is_null());
    // The stored document is not rewritten: it is cancelled and a new one takes its place. Milk
    // goes 8 + 2 = 10 for the cancelled version, then 10 - 1 = 9 for the new one.
    EXPECT_EQ(text_of(store().get_stock_doc(did)["status"]), "cancelled");
    EXPECT_DOUBLE_EQ(stock_of(milk), 9);
}

// A write-off of milk and bread whose milk is archived since: the correction cannot show
// the milk's line yet takes back the whole old version, so it names the milk and asks.
// No leaves the document and the stock as they were; Yes opens it without the milk, and
// confirming gives the milk its written-off stock back.
TEST_F(StockDocsScreenTest, ACorrectionNamesTheGoodsArchivedSinceAndAsksFirst) {
    struct Case {
        bool yes;
        const char* status;
        double milk, bread;
    };
    // Both passes start from milk 10 and bread 20 and write off 2 and 3. No leaves 8 and 17. Yes
    // takes the old version back and writes off one bread: milk 10, bread 20 - 1 = 19.
    const Case cases[] = {{false, "completed", 8, 17}, {true, "cancelled", 10, 19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yes ? "yes" : "no");
        // The pass before left milk archived and both stocks changed, so each pass first restores
        // milk and sets the stocks again.
        store().restore_products(Record::array({id(milk)}));
        db().conn().run("UPDATE products SET stock = 10 WHERE id = ?", {id(milk)});
        db().conn().run("UPDATE products SET stock = 20 WHERE id = ?", {id(bread)});
        // The stocks were changed by SQL behind the program's back, so the products held in memory
        // have to be read again before the store works with them.
        db().reload_products();
        const std::string did = store().add_stock_doc(
            "writeoff",
            Record::array({Record{{"product_id", id(milk)}, {"quantity", 2}},
                           Record{{"product_id", id(bread)}, {"quantity", 3}}}),
            nullptr, "", "xarab");
        ASSERT_EQ(store().archive_products(Record::array({id(milk)})), 1);
        open_screen();
        dialogs->questions.clear();
        // The answer is queued before the correction is opened, because the question comes up in
        // the course of opening it.
        dialogs->answers = {c.yes};
        _sd_edit_open(*window, store().get_stock_doc(did));
        loop::settle();
        ASSERT_EQ(dialogs->questions.size(), 1u);
        EXPECT_EQ(dialogs->questions[0],
                  "Düzəliş|Bu sənədin 1 malı sonradan arxivə köçürülüb:\n• Süd Atena 1L\n\n"
                  "Düzəlişdə onların sətirləri olmayacaq: sənədin bu mallarda etdiyi dəyişiklik "
                  "geri alınacaq və stokları sənəddən əvvəlki kimi olacaq.\n\nDüzəlişə davam "
                  "edilsin?");
        EXPECT_EQ(sd()._sd_editing.is_object(), c.yes);
        if (c.yes) {
            // Only bread has a row, as milk is archived. Milk's 2 pieces still come back on
            // confirming, because the whole old document is cancelled and not just the lines
            // shown.
            ASSERT_EQ(rows().size(), 1u);
            sd().sd_lines[0]["qty"] = "1";
            screen()._sd_confirm();
            loop::settle();
            EXPECT_TRUE(sd()._sd_editing.is_null());
        }
        EXPECT_EQ(text_of(store().get_stock_doc(did)["status"]), c.status);
        // The stock is read from the table by id, since milk is still archived when it is checked.
        const auto stock = [&](const Record& p) {
            return number_of(db().conn().scalar("SELECT stock FROM products WHERE id = ?", {p["id"]}));
        };
        EXPECT_DOUBLE_EQ(stock(milk), c.milk);
        EXPECT_DOUBLE_EQ(stock(bread), c.bread);
    }
}

TEST_F(StockDocsScreenTest, TheCountSheetIsWrittenAsAnA4Page) {
    open_kind("inventory");
    // With no lines loaded there is nothing to print: a message is shown and no page reaches the
    // browser.
    screen()._sd_a4_sheet();
    EXPECT_EQ(msg_text(), "Əvvəlcə siyahını yükləyin");
    EXPECT_TRUE(fake_os.browser.pages.empty());
    screen()._sd_load_category();
    // The count is put in as a person might type it, with spaces and a comma, and the sheet must
    // show "7,5" and not a converted number.
    sd().sd_lines[1]["counted"] = " 7,5 ";
    screen()._sd_a4_sheet();
    ASSERT_EQ(fake_os.browser.pages.size(), 1u);
    const std::string path = fake_os.browser.pages[0];
    EXPECT_NE(path.find("varokan_sayim_vereqi"), std::string::npos);
    std::ifstream in(path);
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* part :
         {"SAYIM (İNVENTARİZASİYA) VƏRƏQİ", "Bütün məhsullar", "Çörək Bakı", "7,5", "Saydı:"})
        EXPECT_NE(html.find(part), std::string::npos) << part;
    // The page lies in a folder whose permissions are exactly the owner's own; any bit for the
    // group or for others fails the comparison.
    EXPECT_EQ(std::filesystem::status(std::filesystem::path(path).parent_path()).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

TEST_F(StockDocsScreenTest, ACountImportedFromASpreadsheetCreatesTheMissingProductOnce) {
    open_kind("inventory");
    const std::string path = (dir.path() / "sayim.xlsx").string();
    // The rows cover four cases: a barcode read as a number that must still match milk; an unknown
    // name; the same name in capitals, including the dotted İ; and a known product whose count
    // "abc" cannot be read.
    write_xlsx(path, {"Barkod", "Malın adı", "Sayılan", "Satış"},
               {{Record(4760001000011.0), Record(""), Record("12,5"), Record("")},
                {Record(""), Record("Yeni Mal"), Record("2"), Record("2,50")},
                {Record(""), Record("YENİ MAL"), Record(4), Record("")},
                {Record(""), Record("Çörək Bakı"), Record("abc"), Record("")}});
    file_dialogs->open_answer = path;
    screen()._sd_import_excel();
    loop::settle();
    ASSERT_EQ(file_dialogs->opened.size(), 1u);
    EXPECT_EQ(file_dialogs->opened[0].title, "Sayım faylı");
    EXPECT_EQ(dialogs->questions.back().substr(0, dialogs->questions.back().find('\n')),
              "Excel-dən sayım|Excel-də olan 1 mal proqramda yoxdur:");
    EXPECT_EQ(
        last_message(),
        "warning|Excel-dən sayım|Yükləndi: 1 mal.\nYeni mal kimi əlavə edildi: 1.\nSayı oxunmayan "
        "sətir: 1.\n\nStok \"Sənədi təsdiqlə\" basılanda dəyişəcək.");
    // Milk and the new product get lines; bread gets none, because its count was unreadable. The
    // repeated name shares one line, and its later count of 4 replaces the 2 instead of making 6.
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(rows()[0][3], "12.5");
    EXPECT_EQ(rows()[1][1], "Yeni Mal");
    EXPECT_EQ(rows()[1][3], "4");
    int made = 0;
    for (const Record& p : *store().products())
        if (text_of(p["category"]) == "Sayımdan") ++made;
    // The missing product is created by the import itself, before the document is confirmed, and
    // once for its two rows. Its stock of 4 comes only with the posting below.
    EXPECT_EQ(made, 1);
    screen()._sd_confirm();
    loop::settle();
    EXPECT_DOUBLE_EQ(stock_of(milk), 12.5);
    for (const Record& p : *store().products())
        if (text_of(p["name"]) == "Yeni Mal") EXPECT_DOUBLE_EQ(number_of(p["stock"]), 4);
}

TEST_F(StockDocsScreenTest, AReturnPreparedElsewhereOpensTheEditorWithItsLines) {
    store().add_supplier("Azəri Süd MMC");
    store().add_supplier("Bakı Çörək");
    // The three lines are a good one, a repeat of the same product and an unknown id. The first
    // line for a product wins, so bread stays at 3, neither 9 nor 12; the unknown id is left out
    // and counted in the message.
    _supplier_return_start(*window, "Bakı Çörək",
                           {Record{{"product_id", id(bread)}, {"quantity", 3}, {"cost", 0.4}},
                            Record{{"product_id", id(bread)}, {"quantity", 9}},
                            Record{{"product_id", "yox"}, {"quantity", 1}}},
                           "Qaimə № 77");
    loop::settle();
    EXPECT_EQ(sd().sd_kind, "supplier_return");
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0][3], "3");
    EXPECT_EQ(rows()[0][4], "0.4");
    EXPECT_EQ(screen().form().supplier->get(), "Bakı Çörək");
    EXPECT_EQ(screen().form().note->get(), "Qaimə № 77");
    EXPECT_EQ(msg_text(),
              "Qaytarılmayan sətirləri Delete ilə silin, sayı düzəldin  (1 mal tapılmadı)");
    // While a correction is open no other return starts.
    sd()._sd_editing = Record{{"id", "x"}, {"kind", "writeoff"}};
    _supplier_return_start(*window, "Bakı Çörək");
    EXPECT_EQ(
        last_message(),
        "info|Firmaya qaytarma|Anbar sənədlərində düzəliş açıqdır — əvvəlcə təsdiqləyin və ya "
        "imtina edin.");
}

TEST_F(StockDocsScreenTest, TheTableTakesNumbersNotLettersAndOpensTheCellUnderTheClick) {
    store().add_supplier("Abad");
    open_kind("supplier_return");
    scan_into_search("4760001000011");
    scan_into_search("4760001000028");
    focus_row(id(bread));
    keys("qa", 0.2);  // letters at a person's speed: no row is searched for, nothing opens
    loop::wait(150);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(tree()->selection(), Texts{id(bread)});
    // A comma may begin a number, so unlike the letters it opens the cell, and it is kept as the
    // first character.
    keys(",", 0.2);
    loop::wait(150);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor_text(), ",");
    editor_key("Escape");
    focus_row(id(bread));
    keys("1a2,5");  // one fast burst: only its figures reach the cell
    loop::wait(150);
    EXPECT_EQ(editor_text(), "12,5");
    editor()->call("delete", {0, "end"});
    editor()->call("insert", {"end", "abc"});
    editor_key("Return");
    ASSERT_NE(editor(), nullptr);  // refused, the frame red
    EXPECT_EQ(editor()->call("cget", {"-highlightcolor"}), "#ef4444");
    editor_key("Escape");
    // A refused text stays in the open editor and never reaches the line, so after Escape the
    // quantity is still 1.
    EXPECT_EQ(rows()[1][3], "1");
    // A double click on the price column of a return opens the price, elsewhere the count.
    auto double_click = [this](const std::string& iid, const std::string& col) {
        // The table gives the cell's box as x, y, width and height, and an empty answer when the
        // cell is not visible. Five pixels in from the corner is a point inside the cell.
        const Texts box = ui::split_list(tree()->call("bbox", {iid, col}));
        ASSERT_EQ(box.size(), 4u);
        ui::Event e;
        e.x = std::stoi(box[0]) + 5;
        e.y = std::stoi(box[1]) + 5;
        EXPECT_EQ(screen()._sd_tree_click(e), ui::Flow::Break);
        loop::settle();
    };
    double_click(id(milk), "c");
    EXPECT_EQ(editor_text(), "1.2345");
    editor_key("Escape");
    double_click(id(milk), "d");
    EXPECT_EQ(editor_text(), "1");
    editor_key("Escape");
    ui::Event heading;
    heading.x = 100;
    heading.y = 5;
    // A click on the headings is on no row, so the handler lets the event go on to the usual
    // handling and opens nothing.
    EXPECT_EQ(screen()._sd_tree_click(heading), ui::Flow::Go);
    EXPECT_EQ(editor(), nullptr);
}

TEST_F(StockDocsScreenTest, TheSupplierEntryOffersNamesThatBeginWithTheTextFirst) {
    for (const char* name : {"Zabit", "Kabab", "Abad"}) store().add_supplier(name);
    open_kind("supplier_return");
    auto names = [this](const std::string& q) {
        Texts out;
        for (const Record& r : screen().sup_suggest(q)) out.push_back(text_of(r["name"]));
        return out;
    };
    // All three names contain "ab" in some case. Abad begins with it and comes first; Kabab and
    // Zabit follow in the order of their names.
    EXPECT_EQ(names("AB"), (Texts{"Abad", "Kabab", "Zabit"}));
    EXPECT_EQ(names("z"), Texts{"Zabit"});
    EXPECT_EQ(names(""), (Texts{"Abad", "Kabab", "Zabit"}));
    for (int i = 0; i < 32; ++i) store().add_supplier("Firma " + std::to_string(100 + i));
    open_kind("supplier_return");
    // There are now 3 + 32 = 35 suppliers, and the list offered stops at 30. The form was opened
    // again so that it knows the added ones.
    EXPECT_EQ(names("").size(), 30u);
}

TEST_F(StockDocsScreenTest, TheSupplierPickerStartsAReturnForThePickedSupplier) {
    // With no supplier there is nothing to pick from, so the caller gets null and the user a
    // message; a caller must check the result.
    EXPECT_EQ(_supplier_return_pick(*window), nullptr);
    EXPECT_EQ(last_message(), "info|Firmaya qaytarma|Əvvəlcə firma əlavə edin.");
    store().add_supplier("Azəri Süd MMC", "0501112233");
    store().add_supplier("Bakı Çörək", "0557778899");
    const std::shared_ptr<ListPicker> picker = _supplier_return_pick(*window);
    ASSERT_NE(picker, nullptr);
    loop::settle();
    // The digits are the start of a phone number, which the picker searches as well as the name.
    // Only the second supplier's phone matches.
    picker->q->insert("0", "0557");
    picker->fill();
    ASSERT_EQ(picker->tree->items().size(), 1u);
    EXPECT_EQ(picker->tree->values(picker->tree->items()[0])[0], "Bakı Çörək");
    picker->tree->select_only(picker->tree->items()[0]);
    picker->pick();
    loop::wait(120);
    EXPECT_EQ(window->view_now(), "stockdocs");
    EXPECT_EQ(screen().form().supplier->get(), "Bakı Çörək");
}

TEST_F(StockDocsScreenTest, LinesAreRemovedAfterAskingAndTheKindChangeEmptiesThem) {
    open_kind("writeoff");
    for (const char* code : {"4760001000011", "4760001000028", "4760001000035"})
        scan_into_search(code);
    tree()->call("selection", {"set", Texts{id(milk), id(bread)}});
    dialogs->answers = {false};
    screen()._sd_remove_selected();
    EXPECT_EQ(dialogs->questions.back(), "Sənəd|2 sətir silinsin?");
    EXPECT_EQ(rows().size(), 3u);
    // The single queued refusal is used up, so this second request is agreed to and removes both
    // selected rows.
    screen()._sd_remove_selected();
    EXPECT_EQ(rows().size(), 1u);
    dialogs->answers = {false};
    screen()._sd_set_kind("İnventarizasiya");
    EXPECT_EQ(sd().sd_kind, "writeoff");
    // The selector already showed the newly picked kind, so after a refusal its text has to be put
    // back to match the kind in the state.
    EXPECT_EQ(screen().form().kind_btn->get(), "Silinmə aktı");
    screen()._sd_set_kind("İnventarizasiya");
    loop::settle();
    EXPECT_EQ(sd().sd_kind, "inventory");
    EXPECT_TRUE(sd().sd_lines.empty());
    scan_into_search("nəsə yoxdur");
    EXPECT_EQ(msg_text(), "✗ Məhsul tapılmadı");
    // Text that finds nothing stays in the entry, where it can be corrected instead of typed
    // again.
    EXPECT_EQ(screen().form().search->get(), "nəsə yoxdur");
}

TEST_F(StockDocsScreenTest, AWarehouseCountMeasuresAgainstTheWarehousePartAndIsStoredThere) {
    store().set_warehouse(true);
    // Four of milk's 10 pieces are moved into the warehouse. The total stays 10, so the shop part,
    // against which a count is measured first, is 6.
    store().wh_move(Record::array({Record{{"product_id", id(milk)}, {"quantity", 4}}}), "in");
    ASSERT_DOUBLE_EQ(number_of(listed(id(milk))["wh_stock"]), 4);
    open_kind("inventory");
    ASSERT_NE(screen().form().loc, nullptr);
    EXPECT_EQ(screen().form().loc->get(), "Mağaza");
    scan_into_search("4760001000011");
    EXPECT_EQ(rows()[0][2], "6 ədəd");
    screen().form().loc->set("Anbar");
    // Setting the text of the selector does not apply the choice by itself; loc_pick does that,
    // and the line's expected stock changes from 6 to 4.
    screen().loc_pick("Anbar");
    loop::settle();
    EXPECT_EQ(rows()[0][2], "4 ədəd");
    EXPECT_EQ(window->memory().sd_loc_last, "Anbar");
    sd().sd_lines[0]["counted"] = "3";
    screen()._sd_confirm();
    loop::settle();
    const std::optional<Record> doc = newest(docs(), "inventory");
    ASSERT_TRUE(doc);
    EXPECT_EQ(text_of(store().get_stock_doc((*doc)["id"])["location"]), "wh");
    // Only the warehouse part is set to the count: 4 becomes 3, the shop's 6 stays, and the total
    // is 6 + 3 = 9.
    EXPECT_DOUBLE_EQ(stock_of(milk), 9);
    EXPECT_DOUBLE_EQ(number_of(listed(id(milk))["wh_stock"]), 3);
}

TEST_F(StockDocsScreenTest, ATransferFormNamesBothShopsAndKeepsTheChosenOne) {
    net::save_config(Record{
        {"role", "client"},
        {"stores",
         Record::array({Record{{"name", "Nərimanov"}, {"host", "10.0.0.2"}, {"port", 8765}},
                        Record{{"name", "Gənclik"}, {"host", "10.0.0.3"}, {"port", 8765}}})}});
    // The remembered shop is the second in the list, so finding it chosen shows that the form did
    // not simply take the first.
    sd()._sd_last_target = "Gənclik";
    open_kind("transfer");
    const Texts shown = varokan::testing::texts_under(screen().page());
    // The ending is 15 bytes long, as the arrow takes three in UTF-8, and the beginning is 9. A
    // length over 25 therefore means that this shop's name stands between them.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string& t) {
        return t.rfind("Haradan: ", 0) == 0 && t.size() > 25 &&
               t.substr(t.size() - 15) == "   →   Hara *";
    }));
    ASSERT_NE(screen().form().target, nullptr);
    EXPECT_EQ(screen().form().target->get(), "Gənclik");
    EXPECT_EQ(screen().form().target->values(), (Texts{"Nərimanov", "Gənclik"}));
    // The transfer itself waits for the link to the other shop; nothing is written here.
    Record sent;
    // The callback takes the place of the real sending and only keeps the items it is handed.
    // Milk's stock stays at 10, so confirming a transfer does not itself change the stock.
    sd().transfer = [&sent](const Record& items) { sent = items; };
    scan_into_search("4760001000011");
    screen()._sd_confirm();
    EXPECT_EQ(sent, Record::array({Record{{"product_id", id(milk)}, {"quantity", 1.0}}}));
    EXPECT_DOUBLE_EQ(stock_of(milk), 10);
}

}  // namespace
}  // namespace varokan::app::stockdocs_test
