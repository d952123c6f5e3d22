// The window of the receiving screen tests: the retail main window with its own store in a
// temporary data folder, an administrator signed in (the store acting for them), the fake
// dialogs and network services, and a few products to receive.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "app/list_tables/table_tree.h"
#include "app/main_window.h"
#include "app/screens/receiving/receiving_screen.h"
#include "app/till_port.h"
#include "net/network_config.h"
#include "store/data_store.h"
#include "store/store_interface.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_net.h"
#include "tests/app/listed_product.h"
#include "tests/app/table_rows.h"
#include "tests/app/typed_entry.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "tests/app/views_window.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/segmented_button.h"

namespace varokan::app::receiving_test {

// A product record's id as the receipt's lines and tables hold it.
inline std::string id_of(const Record& p) { return text_of(p["id"]); }

// A stand-in for the window's product card: notes each request in `asked` and saves what
// `save` answers (the new id; "" or no `save`: the card closed without saving).
using CardSave = std::function<std::string(const ProductFormRequest&)>;
inline ProductFormOpener stand_in_card(std::vector<ProductFormRequest>& asked, const CardSave& save) {
    return [&asked, &save](const ProductFormRequest& r, ProductSaved on_saved) {
        asked.push_back(r);
        const std::string id = save ? save(r) : "";
        if (!id.empty()) on_saved(id);
    };
}

class ReceivingWindow : public varokan::testing::ViewsWindow {
  public:
    explicit ReceivingWindow(const std::string& mode) : ViewsWindow(mode) {}
    // Another edition's mode in place of the window's own when set.
    std::string mode_for_test;
    const std::string& mode() const override { return mode_for_test.empty() ? MainWindow::mode() : mode_for_test; }
};

class ReceivingTest : public varokan::testing::ShellFixture<ReceivingWindow> {
  protected:
    ReceivingTest() : ReceivingTest("market") {}
    // The window of another edition's mode, on that mode's store ("geyim": the clothing store).
    explicit ReceivingTest(const std::string& mode) : ShellFixture("1366x768", mode) {}
    void SetUp() override {
        ShellFixture::SetUp();
        prepare_window();
        milk = product("Süd Atena 1L", "4760001000011", 1.2345, 1.9);
        bread = product("Çörək Bakı", "4760001000028", 0.45, 0.7);
        sugar = product("Şəkər 1 kq", "4760001000035", 1.6, 2.2);
    }
    // The window on this computer's own store, with the fakes, the shop's name and an
    // administrator signed in, its layout built.
    void prepare_window() {
        varokan::testing::install_fake_dialogs(*window);
        varokan::testing::install_fake_net(*window);
        open_own_store();
        // The screen meets the window's product card only where a test gives it a stand-in.
        recv().product_form = nullptr;
        window->settings = Record{{"business_name", "Bərəkət Market"}};
        store().set_meta("business_name", "Bərəkət Market");
        sign_in("admin1", "Admin", "Administrator");
        window->_build_layout();
        loop::settle();
    }
    void sign_in(const std::string& username, const std::string& role, const std::string& full_name) {
        window->set_signed_in_user(Record{{"username", username}, {"role", role}, {"role_name", role},
                                         {"full_name", full_name}});
        window->allowed = role_default_views(ROLE_VIEWS(), role);
        db().set_actor(username, full_name);
    }
    // A product in the catalogue; its record as the store lists it.
    Record product(const std::string& name, const std::string& barcode, double cost, double price) {
        return varokan::testing::listed_product(store(), name, barcode, cost, price);
    }
    void open_receiving() {
        window->_navigate("receiving");
        loop::settle();
    }
    // The screen on its "Yeni qəbul" tab.
    void open_new_receipt() {
        open_receiving();
        start_new_receipt();
    }
    // A new receipt's form once it has given its search box the keyboard: a timer does so a
    // moment after the build, and a test acting before it would see the focus taken back.
    void start_new_receipt() {
        screen()._recv_start_new();
        EXPECT_TRUE(run_until([&] {
            ui::Entry* search = screen().recv_search();
            return search && focus_asked() == search->entry_path();
        }));
    }
    ReceivingScreen& screen() { return dynamic_cast<ReceivingScreen&>(*window->current_screen()); }
    ReceivingState& recv() { return window->memory().recv; }
    StoreInterface& store() { return *window->shop_store(); }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }

    // Types `text` into the receipt's search box and presses Enter there, as a scanner or
    // a hand does.
    void type_and_enter(const std::string& text) {
        ui::Entry* search = screen().recv_search();
        ASSERT_NE(search, nullptr);
        varokan::testing::type_and_enter(*search, text);
    }
    // The receipt table's rows: their cells, in display order.
    std::vector<Texts> table_rows() { return varokan::testing::table_cells(screen().recv_tree()); }
    // Each row's number, name, quantity, cost, sale price and line cost total cells.
    std::vector<Texts> line_cells() {
        std::vector<Texts> out;
        for (const Texts& r : table_rows())
            out.push_back(r.size() == 10 ? Texts{r[0], r[1], r[4], r[5], r[7], r[8]} : r);
        return out;
    }
    Texts row_ids() {
        ListTable* t = screen().recv_tree();
        return t ? t->items() : Texts{};
    }
    // Every text shown on the page: labels and buttons, in building order.
    Texts texts() { return varokan::testing::texts_under(screen().page()); }
    bool shows(const std::string& text) { return varokan::testing::shows_text(screen().page(), text); }
    ui::Button* button(const std::string& text) {
        if (!screen().page()) return nullptr;
        for (ui::Button* b : varokan::testing::widgets_under<ui::Button>(screen().page()))
            if (b->cget("text") == text) return b;
        return nullptr;
    }
    void press(const std::string& text) {
        ui::Button* b = button(text);
        ASSERT_NE(b, nullptr) << text;
        b->invoke();
        loop::settle();
    }
    // This computer made a client till of a shop network with the shops `names`.
    void network_of(const Texts& names) {
        Record stores = Record::array();
        int n = 1;
        for (const std::string& name : names)
            stores.push_back(Record{{"name", name}, {"host", "10.0.0." + std::to_string(n++)},
                                    {"port", 8765}, {"token", "t"}});
        net::save_config(Record{{"role", "client"}, {"stores", stores}});
    }

    Record milk, bread, sugar;
};

}  // namespace varokan::app::receiving_test
