// The window of the stock documents screen tests: the retail main window with its own store
// in a temporary data folder, an administrator signed in, fake dialogs, file dialogs, clock
// and browser, and three products with stock.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/main_window.h"
#include "app/screens/stockdocs/stock_docs_screen.h"
#include "app/till_port.h"
#include "store/data_store.h"
#include "store/store_interface.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_clock.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_net.h"
#include "tests/app/fake_platform.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/app/listed_product.h"
#include "tests/app/table_rows.h"
#include "tests/app/typed_entry.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/segmented_button.h"

namespace varokan::app::stockdocs_test {

class StockDocsWindow : public MainWindow {
  public:
    explicit StockDocsWindow(const std::string& mode) : MainWindow(mode) {}
    std::vector<std::string> _allowed_views() const override { return allowed; }
    Texts allowed;
};

class StockDocsTest : public varokan::testing::ShellFixture<StockDocsWindow> {
  protected:
    StockDocsTest() : ShellFixture("1366x768") {}
    void SetUp() override {
        ShellFixture::SetUp();
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        clock = &varokan::testing::install_fake_clock(*window);
        varokan::testing::install_fake_net(*window);
        window->set_os(fake_os.bundle());
        open_own_store();
        file_dialogs = &varokan::testing::install_fake_table_dialogs(window->tables());
        sign_in("admin1", "Admin", "Administrator");
        window->_build_layout();
        loop::settle();
        milk = product("Süd Atena 1L", "4760001000011", 1.2345, 1.9, 10);
        bread = product("Çörək Bakı", "4760001000028", 0.45, 0.7, 20);
        sugar = product("Şəkər 1 kq", "4760001000035", 1.6, 2.2, 5);
    }
    void sign_in(const std::string& username, const std::string& role,
                 const std::string& full_name) {
        window->set_signed_in_user(Record{
               {"username", username}, {"role", role}, {"role_name", role}, {"full_name", full_name}});
        window->allowed = role_default_views(ROLE_VIEWS(), role);
        if (std::find(window->allowed.begin(), window->allowed.end(), "stockdocs") ==
            window->allowed.end())
            window->allowed.push_back("stockdocs");
        db().set_actor(username, full_name);
    }
    // A product in the catalogue holding `stock`; its record as the store lists it.
    Record product(const std::string& name, const std::string& barcode, double cost, double price,
                   double stock) {
        Record p = varokan::testing::listed_product(store(), name, barcode, cost, price);
        if (stock != 0) {
            store().add_stock_doc(
                "inventory", Record::array({Record{{"product_id", p["id"]}, {"counted", stock}}}));
            p = listed(text_of(p["id"]));
        }
        return p;
    }
    Record listed(const std::string& id) {
        for (const Record& p : *store().products())
            if (text_of(p["id"]) == id) return p;
        return nullptr;
    }
    double stock_of(const Record& p) { return number_of(listed(text_of(p["id"]))["stock"]); }
    std::string id(const Record& p) { return text_of(p["id"]); }

    void open_screen() {
        window->_navigate("stockdocs");
        loop::settle();
    }
    // The editor on `kind`, its search box holding the keyboard.
    void open_kind(const std::string& kind) {
        sd().sd_kind = kind;
        sd().sd_tab = "Yeni sənəd";
        open_screen();
        ASSERT_TRUE(run_until([&] {
            ui::Entry* s = screen().form().search;
            return s && focus_asked() == s->entry_path();
        }));
    }
    StockDocsScreen& screen() { return dynamic_cast<StockDocsScreen&>(*window->current_screen()); }
    SdState& sd() { return window->memory().sd; }
    StoreInterface& store() { return *window->shop_store(); }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    ListTable* tree() { return screen().form().tree; }
    std::vector<Texts> rows() { return varokan::testing::table_cells(tree()); }
    std::string total_text() { return screen().form().total->cget("text").get<std::string>(); }
    std::string msg_text() { return screen().form().msg->cget("text").get<std::string>(); }
    bool shows(const std::string& text) {
        return varokan::testing::shows_text(screen().page(), text);
    }
    ui::Widget* editor() { return tree()->live_editor(); }
    std::string editor_text() { return editor() ? editor()->call("get") : "<no editor>"; }

    // Types `text` into the search box and presses Enter there.
    void scan_into_search(const std::string& text) {
        ui::Entry* search = screen().form().search;
        ASSERT_NE(search, nullptr);
        varokan::testing::type_and_enter(*search, text);
    }
    // The table takes the keyboard with the row `iid` under its cursor.
    void focus_row(const std::string& iid) {
        loop::wait(30);  // the scan entry takes the keyboard back 10 ms after a pick
        tree()->select_only(iid);
        ASSERT_TRUE(loop::give_focus(tree()->path()));
    }
    // Keys to whatever holds the keyboard, each `gap` seconds after the one before on the
    // window's clock; the events are handled after each key. With no gap they come as a
    // scanner's burst: all sent before any event or timer is handled, so that the table's
    // 70 ms flush cannot fall between them however slow the machine is.
    void keys(const std::string& chars, double gap = 0) {
        for (char c : chars) {
            clock->now += gap;
            send_key(c == '.' ? "period" : c == ',' ? "comma" : std::string(1, c));
            if (gap > 0) loop::settle();
        }
        loop::settle();
    }
    // A scanner's code and its Enter at the table, as one burst.
    void scan_into_table(const std::string& code) {
        for (char c : code) send_key(std::string(1, c));
        send_key("Return");
        loop::settle();
    }
    void send_key(const std::string& keysym) {
        ui::Tk& tk = ui::Tk::get();
        const std::string target = tk.call({"focus"});
        tk.call({"event", "generate", target.empty() ? tree()->path() : target, "<KeyPress>",
                 "-keysym", keysym});
    }
    // A key to the open cell editor, once it holds the keyboard.
    void editor_key(const std::string& keysym) {
        ASSERT_NE(editor(), nullptr);
        ASSERT_TRUE(loop::give_focus(editor()->path()));
        key(keysym);
    }
    void key(const std::string& keysym) {
        send_key(keysym);
        loop::settle();
    }
    // Three milk and two bread in the transfer editor, sent to the other shop with that
    // shop's `password`; returns once the sending ended.
    void send_transfer(const std::string& password) {
        open_kind("transfer");
        for (int i = 0; i < 3; ++i) scan_into_search("4760001000011");
        for (int i = 0; i < 2; ++i) scan_into_search("4760001000028");
        dialogs->values.push_back(password);
        screen()._sd_confirm();
        ASSERT_TRUE(run_until([&] { return !sd().transfer_running; }, 60000, 5));
        loop::settle();
    }
    // The stored documents, newest first.
    Records docs() { return store().list_stock_docs(); }
    // The posted document shown last in the stand-in viewer.
    std::string last_message() { return dialogs->messages.empty() ? "" : dialogs->messages.back(); }
    void picture(const std::string& name) {
        loop::wait(200);
        loop::screenshot(name, window->path());
    }

    varokan::testing::FakeDialogs* dialogs = nullptr;
    varokan::testing::FakeClock* clock = nullptr;
    varokan::testing::FakeTableDialogs* file_dialogs = nullptr;
    varokan::testing::FakePlatform fake_os;
    Record milk, bread, sugar;
};

}  // namespace varokan::app::stockdocs_test
