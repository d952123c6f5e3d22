// The restaurant catalogue on the restaurant window with its own store: products made
// through the store, the screen opened for a user of a given role (also the store's acting
// user), and the product form's fields typed into.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "restaurant/screens/products/rs_product_form.h"
#include "restaurant/screens/products/rs_products_screen.h"
#include "restaurant/store/restoran_store.h"
#include "tests/app/event_loop.h"
#include "tests/restaurant/rs_window_fixture.h"
#include "ui/combo_box.h"
#include "ui/entry.h"

namespace varokan::restaurant {

class RsProductsTest : public RsWindowTest {
  protected:
    RestoranStore& rs() { return dynamic_cast<RestoranStore&>(*window->shop_store()); }
    std::string add(const std::string& name, const std::string& kind, const std::string& cat = "",
                    Record more = Record::object()) {
        more["name"] = name;
        more["rs_kind"] = kind;
        more["category"] = cat;
        return rs().rs_save_product(more);
    }
    RsProductsScreen& open() {
        sign_in("Admin", "products");
        RsProductsScreen* s = RsProductsScreen::live(*window);
        for (const auto& [title, text] : warnings()) ADD_FAILURE() << title << ": " << text;
        EXPECT_NE(s, nullptr) << window->current_view;
        return *s;
    }
    // The catalogue for a user "u1" of `role`, who is the store's acting user as well.
    RsProductsScreen& open_as(const std::string& role) {
        window->shop_store()->add_user("u1", "Parol-2024x", role, "Aysel Quliyeva");
        window->shop_store()->set_actor("u1", "Aysel Quliyeva");
        return open_signed_in(role);
    }
    RsProductsScreen& open_signed_in(const std::string& role) {
        sign_in(role, "products");
        RsProductsScreen* s = RsProductsScreen::live(*window);
        EXPECT_NE(s, nullptr) << window->current_view;
        return *s;
    }
    static Texts rail_buttons(RsProductsScreen& s) { return button_texts(*s._rsp_rail); }
    void wait_ms(int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            app::loop::settle();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // The form's entry `key`; its whole text replaced by `text` when given.
    static ui::Entry* entry(RspForm& form, const std::string& key) {
        return dynamic_cast<ui::Entry*>(form.f.at(key));
    }
    static void type(RspForm& form, const std::string& key, const std::string& text) {
        if (auto* e = entry(form, key)) {
            e->erase("0");
            e->insert("0", text);
        } else if (auto* c = dynamic_cast<ui::ComboBox*>(form.f.at(key))) {
            c->set(text);
        }
    }
    // A column of the stored product `id`.
    Record stored(const std::string& id, const std::string& column) {
        return rs().conn().query_one("SELECT " + column + " FROM products WHERE id = ?",
                                     {id})[column];
    }
};

}  // namespace varokan::restaurant
