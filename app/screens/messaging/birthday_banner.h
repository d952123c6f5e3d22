// The till's birthday banner: a pink card under the product tiles for the customers due for
// a greeting, one at a time, with hide, next and greet. The sale screen owns the hidden set
// (kept across its openings) and gives the line its notices go to.
//
// Window thread only.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "store/record.h"

namespace varokan::ui {
class Button;
class Frame;
class Label;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

class BirthdayBanner {
  public:
    using Flash = std::function<void(const std::string& text, const std::string& color)>;

    // `hidden` holds the ids the cashier hid in this run; `flash` shows a till notice.
    BirthdayBanner(AppContext& ctx, std::set<std::string>& hidden, Flash flash);
    ~BirthdayBanner();
    BirthdayBanner(const BirthdayBanner&) = delete;
    BirthdayBanner& operator=(const BirthdayBanner&) = delete;

    // Removes the card shown and, when meta `bday_pos` is "1" and reminders are on, draws
    // the due customer at `idx` (modulo their number) in row 2 of `host`'s grid.
    void refresh(ui::Frame* host, int idx = 0);
    // The buttons' actions: hide the customer, show the next one, greet the one shown.
    void hide();
    void next();
    void greet();

    // The card and its parts while one is shown (null otherwise), for tests.
    ui::Frame* card = nullptr;
    ui::Label* when_label = nullptr;
    ui::Label* name_label = nullptr;
    ui::Button* close_button = nullptr;
    ui::Button* send_button = nullptr;
    ui::Button* next_button = nullptr;
    const Record& shown() const { return shown_; }

  private:
    void remove();
    void draw(ui::Frame* host, const Records& due);
    // Redraws at `idx` once the running button command has returned.
    void later(int idx);

    AppContext& ctx_;
    std::set<std::string>& hidden_;
    Flash flash_;
    ui::Frame* host_ = nullptr;
    int idx_ = 0;
    Record shown_;
};

// The banner's first line for customer `c` at `pos` of `count` due: "Bu gün ad günüdür",
// "Sabah ad günüdür" or "DD.MM — ad günü", with "   ·   pos / count" when more are due.
std::string birthday_banner_when(const Record& c, int pos, int count);
// The name, with "  ·  N yaş" when the age is known.
std::string birthday_banner_name(const Record& c);

}  // namespace varokan::app
