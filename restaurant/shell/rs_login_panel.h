// The restaurant login panel: a brand half on the left (42 %, dark in both looks) with the
// shop's name and address and a large clock with the Azerbaijani date, and a card on the
// right in the chosen look with the login form, the way into the front office by staff
// PIN, the first-login hint, a footer with the product, its version and the maker's web
// address, and the notice of a newer version.
//
// The window builds it over its whole surface in place of the shared panel; the panel ends
// with the window's content when the program is entered or another start screen follows.
// Its clock runs on timers of its time label, so the chain ends with the panel.
//
// Window thread only.
#pragma once

#include <string>

#include "app/fixed_tables/tables.h"
#include "ui/frame.h"

namespace varokan::ui {
class ComboBox;
class Entry;
class Label;
}  // namespace varokan::ui

namespace varokan::restaurant {

class ZidezizaDev;

class RsLoginPanel : public ui::Frame {
  public:
    RsLoginPanel(ui::Widget* parent, ZidezizaDev& w);

    // "Cümə, 5 dekabr": the weekday (Monday 0), the day without a leading zero, the month
    // (1 January) in lower case.
    static std::string rs_date_line(int weekday_monday0, int day, int month1);
    static constexpr int TICK_MS = 20000;
    static constexpr int FOCUS_MS = 300;
    static constexpr double BRAND_SHARE = 0.42;  // of the window's width; the login side the rest
    static constexpr int FORM_W = 340;
    // The default administrator account the first-login hint names.
    static constexpr const char* FIRST_ADMIN = "admin1";
    // "İlk giriş: admin1 / ..." while that account exists and has never logged in, else "".
    // It never shows a password.
    std::string first_login_hint() const;
    // Writes the time ("%H:%M") and the date and arms the next run; once the time label is
    // gone it stops.
    void tick();
    // Shows the new-version notice above the footer when the store knows of a newer
    // version, else takes it off the card; a failing store counts as none.
    void _login_update_refresh();

    ui::Label* time_label = nullptr;
    ui::Label* date_label = nullptr;
    ui::ComboBox* username_entry = nullptr;
    ui::Entry* password_entry = nullptr;
    ui::Label* login_error = nullptr;
    ui::Label* _login_upd = nullptr;
    ui::Widget* card = nullptr;
    app::TextTable _login_users;  // shown label -> login name, in user-list order

  private:
    static std::string dark(const char* key);  // the dark member of a palette pair
    void build_brand(ui::Widget* half);
    void build_form(ui::Widget* form);
    void build_footer();
    void preset_user_and_focus();
    void focus_password();
    ZidezizaDev& w_;
};

}  // namespace varokan::restaurant
