// The sale screen with the discount dialog driven as the cashier does: the dialog's entry
// typed into, its keys pressed, its lines read; an apply step of the test's own that notes
// the rules it is handed and answers what the test tells it to.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/screens/pos/discount_dialog.h"
#include "tests/app/screens/pos/line_dialog_fixture.h"

namespace varokan::app::pos_test {

class DiscountTest : public LineDialogTest {
  protected:
    void add_goods() override {
        PosTest::add_goods();
        using varokan::testing::add_product_with;
        coffee = add_product_with(db(), Record{{"name", "Qəhvə"}, {"price", 3.99}, {"unit", "kq"}},
                                  Record{{"stock", 30}});
        meat = add_product_with(db(), Record{{"name", "Mal əti"}, {"price", 100.0}},
                                Record{{"stock", 30}});
    }
    void TearDown() override {
        till()._disc_dlg.reset();
        LineDialogTest::TearDown();
    }
    DiscountDialog* dd() { return till()._disc_dialog(); }
    // Opens the dialog on `base` with rule `current` and the test's apply step.
    void open_dialog(double base, const Record& current = nullptr) {
        till()._discount_dialog("Sınaq", base, current, [this](const Record& rule) {
            handed.push_back(rule);
            return answer;
        });
        ASSERT_NE(dd(), nullptr);
    }
    void type_value(const std::string& text) {
        ASSERT_NE(dd(), nullptr);
        dd()->entry->erase("0");
        dd()->entry->insert("0", text);
    }
    // Presses `keysym` in the dialog's entry (the focus given first).
    void press_in_entry(const std::string& keysym) {
        ASSERT_NE(dd(), nullptr);
        press_key(dd()->entry->entry_path(), keysym);
    }
    // Types `text` and lets a key release run the preview.
    void key_in(const std::string& text) {
        type_value(text);
        press_in_entry("End");
    }
    std::string preview() { return text_of(dd()->prev_lbl); }
    std::string error() { return text_of(dd()->err_lbl); }
    std::string error_color() { return dd()->err_lbl->cget("text_color").get<std::string>(); }
    std::string mode() { return dd()->mode->get(); }
    // The rule a line of the cart holds.
    Record line_rule(size_t i) { return to_record(window->cart.lines[i]).value("disc", Record()); }
    // A picture of the open discount dialog.
    std::string discount_picture(const std::string& name) {
        loop::wait(200);
        return loop::screenshot(name, dd()->win->path());
    }

    std::vector<Record> handed;         // the rules the apply step was handed
    std::optional<std::string> answer;  // what the apply step answers
    std::string coffee, meat;
};

}  // namespace varokan::app::pos_test
