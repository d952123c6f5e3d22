// Pictures of the stock documents screen for a person to look at: each kind's form with a
// few lines, a correction, a locked kind and the history.
#include "net/network_config.h"
#include "tests/ui/message_box_answer.h"
#include "tests/app/screens/stockdocs/stockdocs_fixture.h"

namespace varokan::app::stockdocs_test {
namespace {

using StockDocsPictures = StockDocsTest;

TEST_F(StockDocsPictures, EachKindAndTheHistory) {
    store().add_supplier("Azəri Süd MMC");
    open_kind("supplier_return");
    scan_into_search("4760001000011");
    scan_into_search("4760001000035");
    picture("stockdocs_return");
    screen()._sd_clear();
    open_kind("writeoff");
    scan_into_search("4760001000011");
    sd().sd_lines[0]["qty"] = "14";  // over stock: red
    scan_into_search("4760001000028");
    screen()._sd_redraw();
    picture("stockdocs_writeoff");
    sd().sd_lines.clear();
    open_kind("inventory");
    screen()._sd_load_category();
    sd().sd_lines[0]["counted"] = "12";
    sd().sd_lines[1]["counted"] = "18";
    screen()._sd_redraw();
    picture("stockdocs_inventory");
    sd().sd_lines.clear();
    sd().sd_kind = "transfer";
    open_screen();
    picture("stockdocs_transfer_locked");
    store().add_stock_doc("writeoff",
                          Record::array({Record{{"product_id", id(milk)}, {"quantity", 1}}}),
                          nullptr, "", "xarab");
    sd().sd_tab = "Tarixçə";
    open_screen();
    picture("stockdocs_history");
    const Records all = docs();
    _sd_edit_open(*window, store().get_stock_doc(all.front()["id"]));
    loop::settle();
    picture("stockdocs_correction");
}

// The question before a correction that would take back what the document did to goods
// archived since, as the real message box shows it.
TEST_F(StockDocsPictures, TheQuestionAboutArchivedGoods) {
    const std::string did = store().add_stock_doc(
        "writeoff",
        Record::array({Record{{"product_id", id(milk)}, {"quantity", 2}},
                       Record{{"product_id", id(bread)}, {"quantity", 1}}}),
        nullptr, "", "xarab");
    store().archive_products(Record::array({id(milk)}));
    open_screen();
    window->set_dialogs(nullptr);  // the widget layer's own boxes
    ui::testing::Seen seen;
    ui::testing::answer_box(".__tk__messagebox", "no", &seen, [](const ui::testing::Seen&) {
        loop::screenshot("stockdocs_archived_question", ".__tk__messagebox");
    });
    _sd_edit_open(*window, store().get_stock_doc(did));
    dialogs = &varokan::testing::install_fake_dialogs(*window);
    EXPECT_EQ(seen.title, "Düzəliş");
    EXPECT_NE(seen.message.find("• Süd Atena 1L"), std::string::npos) << seen.message;
    EXPECT_TRUE(sd()._sd_editing.is_null());
}

TEST_F(StockDocsPictures, TheTransferForm) {
    net::save_config(Record{
        {"role", "client"},
        {"stores",
         Record::array({Record{{"name", "Nərimanov"}, {"host", "10.0.0.2"}, {"port", 8765}},
                        Record{{"name", "Gənclik"}, {"host", "10.0.0.3"}, {"port", 8765}}})}});
    open_kind("transfer");
    scan_into_search("4760001000011");
    scan_into_search("4760001000028");
    picture("stockdocs_transfer");
}

}  // namespace
}  // namespace varokan::app::stockdocs_test
