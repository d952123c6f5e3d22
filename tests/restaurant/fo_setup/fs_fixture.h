// The front-office setup page on the restaurant window: the front office's fixture (a hall
// "Zal" with four tables, four staff members with known PINs, a fake print spooler) with an
// administrator who opens the view "fo_setup", and the page's sections at hand.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "restaurant/screens/fo_setup/fo_setup_screen.h"
#include "restaurant/screens/fo_setup/hall_editor.h"
#include "restaurant/screens/fo_setup/rules_section.h"
#include "restaurant/screens/fo_setup/staff_dialog.h"
#include "restaurant/screens/fo_setup/staff_list.h"
#include "restaurant/screens/fo_setup/stations_section.h"
#include "restaurant/screens/fo_setup/table_dialog.h"
#include "tests/app/event_loop.h"
#include "tests/restaurant/front_office/fo_fixture.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/segmented_button.h"
#include "ui/switch.h"
#include "ui/window.h"

namespace varokan::restaurant {

class FsTest : public FoTest {
  protected:
    // Signs the administrator in on the setup page (or opens it again).
    fs::FoSetupScreen& open_page() {
        if (!window->signed_in_user().is_object())
            sign_in("Admin", "fo_setup");
        else
            window->_navigate("fo_setup");
        app::loop::settle();
        auto* screen = dynamic_cast<fs::FoSetupScreen*>(window->current_screen());
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    fs::FoSetupScreen& page() {
        return *dynamic_cast<fs::FoSetupScreen*>(window->current_screen());
    }

    // Answers the next questions of the window's question dialog one by one as each opens:
    // the entry's text replaced by the answer and confirmed, or none to close the question.
    // Their titles go into `titles`.
    void answer_typed(std::deque<std::optional<std::string>> answers) {
        titles.clear();
        auto left = std::make_shared<std::deque<std::optional<std::string>>>(std::move(answers));
        auto step = std::make_shared<std::function<void()>>();
        auto tries = std::make_shared<int>(0);
        *step = [this, left, step, tries] {
            const ZidezizaDev::RsAskDialog d = window->_rs_ask_dlg;
            if (left->empty()) return;
            if (!d.win) {
                if (++*tries < 40) ui::Tk::get().after(50, *step);  // none comes after 2 s
                return;
            }
            *tries = 0;
            titles.push_back(tk({"wm", "title", d.win->path()}));
            const std::optional<std::string> answer = left->front();
            left->pop_front();
            if (answer) {
                type(d.entry, *answer);
                d.ok->invoke();
            } else {
                d.win->destroy();
            }
            if (!left->empty()) ui::Tk::get().after(150, *step);
        };
        ui::Tk::get().after(150, *step);
    }
    Texts titles;

    // Empties the floor or the staff list the fixture made.
    void no_halls() {
        sql("DELETE FROM rs_tables");
        sql("DELETE FROM rs_halls");
    }
    void no_staff() { sql("DELETE FROM rs_staff"); }

    static std::string text(const ui::Widget* w) { return text_of(w->cget("text")); }
    static std::string color(const ui::Widget* w) { return text_of(w->cget("text_color")); }
    static void type(ui::Entry* e, const std::string& s) {
        e->erase("0", "end");
        e->insert("0", s);
    }
    // The staff member's row as stored.
    Record staff_row(const std::string& id) {
        return one("SELECT * FROM rs_staff WHERE id = ?", {id});
    }
    int64_t audit_rows(const std::string& action) {
        return scalar("SELECT COUNT(*) FROM audit_log WHERE action = ?", {action}).get<int64_t>();
    }
    std::string meta(const std::string& key) { return text_of(window->_get_meta(key, "")); }
};

}  // namespace varokan::restaurant
