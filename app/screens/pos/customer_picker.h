// The till's customer picker: a modal window over the main window in which the cashier
// finds a customer by name or phone, picks one from the list, adds a new one, or takes the
// customer off the sale. It never waits: it is opened and answers through its callbacks.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "store/record.h"

namespace varokan::ui {
class Button;
class Entry;
class Frame;
class Label;
class ScrollableFrame;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class SaleTill;

class CustomerPicker : public std::enable_shared_from_this<CustomerPicker> {
  public:
    static constexpr int GRAB_MS = 100;    // the input grab follows the opening by this much
    static constexpr int FOCUS_MS = 150;   // the search field gets the focus this long after
    static constexpr int PICK_MS = 50;     // the choice is handed on this long after closing
    static constexpr int REFOCUS_MS = 80;  // the sale screen's focus comes back this long after
    static constexpr int LIST_LIMIT = 30;  // customers listed for one search

    // With `on_pick` the chosen customer goes to it; without, it becomes the sale's.
    // `on_close` runs whenever the picker has closed, chosen or not.
    CustomerPicker(SaleTill& till, std::function<void(const Record&)> on_pick, std::function<void()> on_close);

    void open(const std::string& title);
    // Lists the customers the search text finds (the newest ones while it is empty); runs on
    // every key released in the search field. Returns what it listed.
    Records fill();
    // Return in the search field: the search again, and its one customer chosen when it
    // found exactly one.
    void on_enter();
    // The listed customer `c` is chosen.
    void choose(const Record& c);
    // "＋  Əlavə et və seç": the customer typed in is added to the store and chosen.
    void add_new();
    // "Müştərini çıxar": the sale goes on without a customer (sale mode only).
    void remove_customer();
    // Closes without a choice (Escape, the window's close button, "Bağla").
    void cancel();
    bool alive() const;

    // One listed customer's text: name, "TOPDAN", phone, bonus, and the debt when owed.
    static std::string row_text(const Record& c);
    static constexpr const char* NOT_FOUND = "Tapılmadı — aşağıdan yeni müştəri əlavə edin";

    // The parts tests drive.
    ui::Toplevel* win = nullptr;
    ui::Entry* search = nullptr;
    ui::ScrollableFrame* list = nullptr;
    ui::Entry* new_name = nullptr;
    ui::Entry* new_phone = nullptr;
    ui::Entry* new_bday = nullptr;
    ui::Label* hint = nullptr;       // the error line: the store's refusal of a new customer
    ui::Label* not_found = nullptr;  // the list's line when the search found nobody
    std::vector<std::pair<ui::Button*, Record>> rows;  // the listed customers' buttons

  private:
    void build_list_part(ui::Frame* card, const std::string& title);
    void build_new_part(ui::Frame* card);
    void build_foot(ui::Frame* card);
    // Sale mode while the sale has a customer: the left button takes it off.
    bool offers_removal() const;
    // Takes the window down (the grab first), then runs `on_close`.
    void close();
    void say(const std::string& text, const std::string& color);

    SaleTill& till_;
    std::function<void(const Record&)> on_pick_;
    std::function<void()> on_close_;
    std::string path_;
};

}  // namespace varokan::app
