// The sale screen with the cart's line dialogs driven as the cashier does: lines put
// straight into the cart, the open dialog's entry typed into, keys pressed in it, its hint
// line read; and the audit rows the dialogs write.
#pragma once

#include <string>

#include "app/look/colors.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app::pos_test {

class LineDialogTest : public PosTest {
  protected:
    void SetUp() override {
        PosTest::SetUp();
        open_shift();
        open_pos();
        ASSERT_NE(page(), nullptr);
    }
    void TearDown() override {
        if (till()._line_dialog_win()) till()._line_dialog_close();
        PosTest::TearDown();
    }
    // The catalogue's record of product `pid`.
    Record product(const std::string& pid) {
        for (const Record& p : *store().products())
            if (varokan::text_of(p["id"]) == pid) return p;
        ADD_FAILURE() << "no product " << pid;
        return Record::object();
    }
    // A line of `qty` of product `pid` at the end of the cart, as adding leaves it.
    CartLine& put_line(const std::string& pid, double qty) {
        window->cart.lines.push_back(
            cart_line_of(Record{{"product", product(pid)}, {"quantity", qty}, {"disc", nullptr}}));
        return window->cart.lines.back();
    }
    SaleTill::LineDialog& dlg() { return till()._line_dlg; }
    bool open() { return till()._line_dialog_win() != nullptr; }
    // Replaces the entry's text with `text`, as typed.
    void type(const std::string& text) {
        ASSERT_TRUE(open());
        dlg().entry->erase("0");
        dlg().entry->insert("0", text);
    }
    // Presses `keysym` in the dialog's entry (the focus given first).
    void press(const std::string& keysym) {
        ASSERT_TRUE(open());
        press_key(dlg().entry->entry_path(), keysym);
    }
    void enter(const std::string& text) {
        type(text);
        press("Return");
    }
    std::string hint() { return open() ? text_of(dlg().hint) : std::string("(closed)"); }
    std::string hint_color() { return dlg().hint->cget("text_color").get<std::string>(); }
    static std::string tk(const ui::Words& words) { return ui::Tk::get().call(words); }
    double qty(size_t i = 0) { return to_record(window->cart.lines[i])["quantity"].get<double>(); }
    // The audit rows with `action`, their details in order.
    std::vector<std::string> audit(const std::string& action) {
        std::vector<std::string> out;
        for (const Record& r : db().conn().query("SELECT details FROM audit_log WHERE action = ? ORDER BY id",
                                                 {action}))
            out.push_back(varokan::text_of(r["details"]));
        return out;
    }
    // A picture of the open dialog window.
    std::string dialog_picture(const std::string& name) {
        loop::wait(150);
        return loop::screenshot(name, dlg().win->path());
    }
    // A user who is no administrator, so the cart-delete code is asked of them.
    void sign_in_cashier() {
        window->set_signed_in_user(Record{{"username", "kassir1"}, {"role", "Kassir"}, {"role_name", "Kassir"},
                                         {"full_name", "Nigar Kassir"}});
        store().set_pos_code("cartdel", "4321");
    }
};

}  // namespace varokan::app::pos_test
