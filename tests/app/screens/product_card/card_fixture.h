// The product card in the retail window of an edition, on the window's own store: a few
// goods, users with and without the card's rights, the card opened as the screens open it,
// the saved ids it reports, and short ways to read and type into its fields.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/screens/product_card/product_card.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/scripted_shell_fixture.h"
#include "tests/app/window_fixture.h"
#include "tests/app/views_window.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/tcl.h"

namespace varokan::app {

class CardWindow : public varokan::testing::ViewsWindow {
  public:
    explicit CardWindow(const std::string& mode) : ViewsWindow(mode) { allowed = {"dashboard", "products"}; }
};

class CardFixture : public varokan::testing::ScriptedShellFixture<CardWindow> {
  protected:
    explicit CardFixture(std::string mode = "market") : ScriptedShellFixture("1366x768", std::move(mode)) {}
    void TearDown() override {
        if (card && card->f.win) card->close();
        card.reset();
        ScriptedShellFixture::TearDown();
    }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }

    std::string add(const std::string& name, Record more = Record::object()) {
        Record p{{"name", name}, {"price", 2.5}, {"cost", 1.5}};
        for (const auto& [k, v] : more.items()) p[k] = v;
        return db().add_product(p);
    }
    // Signs in `username` with base role `role` and the extra rights `perms`.
    void sign_in(const std::string& username, const std::string& role, Record perms = Record::array()) {
        db().set_actor("", "");
        if (role != "Admin" && db().get_user(username).is_null())
            db().add_user(username, "pass11", role, username);
        db().set_user_perms(username, perms);
        // The store checks its acting user, as it does after a login.
        db().set_actor(username, username);
        window->set_signed_in_user(Record{{"username", username}, {"role", role}, {"full_name", username}});
    }
    // Opens the card as a screen does and lets it settle (grab and focus timers included).
    ProductCard& open(const std::string& pid = "", const std::string& barcode = "", Record preset = nullptr) {
        ProductFormRequest request;
        request.pid = pid;
        request.barcode = barcode;
        request.preset = std::move(preset);
        card = ProductCard::_open_product_form(*window, request, [this](const std::string& id) { saved.push_back(id); });
        loop::wait(260);
        return *card;
    }
    static void put(ui::Entry* e, const std::string& text) {
        e->erase("0");
        e->insert("0", text);
    }
    static std::string label(ui::Widget* w) { return text_of(w->cget("text")); }
    static bool disabled(ui::Entry* e) { return text_of(e->cget("state")) == "disabled"; }
    static bool shown(ui::Widget* w) { return w && ui::Tk::get().call({"winfo", "ismapped", w->path()}) == "1"; }
    // Presses the save button; whether the card closed.
    bool press_save() {
        card->save_btn->invoke();
        loop::settle();
        return !card->f.win;
    }
    std::string focus_in_card() { return ui::Tk::get().call({"focus"}); }
    const Record& stored(const std::string& pid) { return *db().product_by_id(pid); }

    std::shared_ptr<ProductCard> card;
    std::vector<std::string> saved;  // the ids handed to on_saved
};

}  // namespace varokan::app
