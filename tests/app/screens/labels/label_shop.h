// A small shop for the label windows' tests, in the retail window with a fake print spooler:
// goods with EAN-13 codes (one also with an additional and a box code), weighed goods with
// and without a PLU, goods without any code, a code with capitals, and archived goods
// whose codes stay taken.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <string>

#include "app/main_window.h"
#include "app/screens/labels/a4_tags_window.h"
#include "app/screens/labels/label_designer.h"
#include "app/screens/labels/label_dialog.h"
#include "app/screens/labels/label_preview.h"
#include "platform/platform.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/scripted_shell_fixture.h"
#include "tests/platform/fake_spooler.h"
#include "tests/app/views_window.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/tcl.h"

namespace varokan::testing {

// A spooler whose jobs wait until the test lets them go.
class HeldSpooler : public FakeSpooler {
  public:
    // Atomic, because the test sets it while a job waits on another thread. Nothing here sets it
    // back, so once it is true later jobs pass without waiting.
    std::atomic<bool> release{false};
    // Set before the wait begins, so a test can tell that a job has reached the spooler and is
    // being held there.
    std::atomic<bool> entered{false};
    // Holding comes first, so FakeSpooler learns of the job only after the release.
    void send_raw(const std::string& printer, const std::string& title, const std::string& bytes) override {
        hold();
        FakeSpooler::send_raw(printer, title, bytes);
    }
    void send_pdf(const std::string& printer, const std::string& title, const std::string& pdf) override {
        hold();
        FakeSpooler::send_pdf(printer, title, pdf);
    }

  private:
    // Looks at the flag every 5 ms with no time limit. A job sent on the same thread that should
    // set release would wait forever.
    void hold() {
        entered = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
};

class LabelShopWindow : public varokan::testing::ViewsWindow {
  public:
    explicit LabelShopWindow(const std::string& mode) : ViewsWindow(mode) {
        allowed = {"dashboard", "products", "inventory", "receiving", "labelprint"};
    }
};

class LabelShop : public ScriptedShellFixture<LabelShopWindow> {
  protected:
    explicit LabelShop(const std::string& mode = "market") : ScriptedShellFixture("1366x768", mode) {}
    // The base SetUp must come first, as it provides the window used below. The platform is taken
    // as a local value and only its spooler is exchanged, so the other services stay those of the
    // system. The window is given a plain pointer, and the fixture remains the owner of the
    // spooler.
    void SetUp() override {
        ScriptedShellFixture::SetUp();
        spooler = std::make_unique<FakeSpooler>();
        platform::Platform os = platform::system_platform();
        os.spooler = spooler.get();
        window->set_os(os);
        add_shop();
        app::loop::settle();
    }
    // A test stopped by a failed assertion may leave windows open. They are closed here, and their
    // pending events handled, while the shell still stands.
    void TearDown() override {
        if (auto a = app::A4TagsWindow::open_now()) a->close();
        if (auto g = app::LabelDesigner::open_now()) g->save(true);
        if (auto p = app::LabelPreviewWindow::open_now()) p->back();
        if (auto d = app::LabelDialog::open_now()) d->close();
        app::loop::settle();
        ScriptedShellFixture::TearDown();
    }
    // The cast to a reference throws std::bad_cast if the window's store is not a DataStore.
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    // Fields in more replace the defaults or add to them: "Mal əti" gets price 14.9 instead of 2.5
    // and unit "kq" instead of "əd". Returns the id of the new product.
    std::string add(const std::string& name, Record more = Record::object()) {
        Record p{{"name", name}, {"price", 2.5}, {"cost", 1.5}, {"unit", "əd"}, {"category", "Ərzaq"}};
        for (const auto& [k, v] : more.items()) p[k] = v;
        return db().add_product(p);
    }
    // Tests compare whole lists of rows and walk from one row to the next, so the order of adding
    // matters. A product added or moved here changes their expected rows and totals. The tea is
    // archived last because that needs its id.
    void add_shop() {
        milk = add("Süd Atena 1L", {{"category", "Süd"}, {"barcode", "4760001000015"},
                                    {"alt_barcodes", "4760001000022"}, {"box_barcode", "4760001000039"}});
        meat = add("Mal əti", {{"weighed", 1}, {"plu", "0042"}, {"unit", "kq"}, {"price", 14.9}, {"category", "Ət"}});
        potato = add("Kartof", {{"weighed", 1}, {"unit", "kq"}, {"category", "Tərəvəz"}});
        bread = add("Çörək", {{"category", "Çörək"}});
        salt = add("Duz", {});
        choco = add("Şokolad Alpen", {{"category", "Şirniyyat"}, {"barcode", "AB12CD"}});
        old_tea = add("Köhnə çay", {{"barcode", "4760009000017"}});
        db().archive_products(Record::array({old_tea}));
    }
    // Gives null when no product in the store's list has this id.
    Record product(const std::string& id) {
        for (const Record& p : *window->shop_store()->products())
            if (text_of(p["id"]) == id) return p;
        return nullptr;
    }
    // Opens the dialog for (id, qty) pairs.
    std::shared_ptr<app::LabelDialog> open(const std::vector<std::pair<std::string, Record>>& wanted) {
        Records items;
        for (const auto& [id, qty] : wanted) items.push_back(Record{{"product", product(id)}, {"qty", qty}});
        auto d = app::LabelDialog::_label_dialog(*window, items);
        app::loop::settle();
        return d;
    }
    static std::string text(const ui::Widget* w) { return text_of(w->cget("text")); }
    static std::string color(const ui::Widget* w) { return text_of(w->cget("text_color")); }
    std::string meta(const std::string& key) { return text_of(window->_get_meta(key, "")); }
    // Changes the text without sending a key event. A test that needs the search to react must
    // generate the key itself.
    static void put(ui::Entry* e, const std::string& s) {
        e->erase("0");
        e->insert("0", s);
    }

    std::unique_ptr<FakeSpooler> spooler;
    // Ids given by the store, filled in by add_shop for each test anew.
    std::string milk, meat, potato, bread, salt, choco, old_tea;
};

}  // namespace varokan::testing
