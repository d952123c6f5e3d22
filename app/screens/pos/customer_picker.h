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
class Label;
class ScrollableFrame;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class SaleTill;

class CustomerPicker : public std::enable_shared_from_this<CustomerPicker> {
  public:
    static constexpr int GRAB_MS = 100;   // the input grab follows the opening by this much
    static constexpr int PICK_MS = 50;    // the choice is handed on this long after closing
    static constexpr int LIST_LIMIT = 30; // customers listed for one search
    static constexpr int REFILL_MS = 150; // the list follows the typing after this pause

    // With `on_pick` the chosen customer goes to it; without, it becomes the sale's.
    // `on_close` runs whenever the picker has closed, chosen or not.
    CustomerPicker(SaleTill& till, std::function<void(const Record&)> on_pick, std::function<void()> on_close);

    void open(const std::string& title);
    // Lists the customers the search text finds (the newest ones while it is empty).
    void fill();
    // The list filled again a moment after the last key typed into the search.
    void refill_soon();
    // The listed customer `c` is chosen.
    void choose(const Record& c);
    // "Əlavə et": the customer typed in is added to the store and chosen.
    void add_new();
    // "Müştərini çıxar": the sale goes on without a customer (when the sale is the picker's).
    void remove_customer();
    // Closes without a choice (Escape, the window's close button, "Bağla").
    void cancel();
    bool alive() const;

    // The parts tests drive.
    ui::Toplevel* win = nullptr;
    ui::Entry* search = nullptr;
    ui::ScrollableFrame* list = nullptr;
    ui::Entry* new_name = nullptr;
    ui::Entry* new_phone = nullptr;
    ui::Label* hint = nullptr;  // the refusal of a new customer, or how many were found
    std::vector<std::pair<ui::Button*, Record>> rows;  // the listed customers' buttons

  private:
    void build_list_part(const std::string& title);
    void build_new_part();
    void build_foot();
    // Takes the window down (the grab first), then runs `on_close`.
    void close();
    void say(const std::string& text, const std::string& color);

    SaleTill& till_;
    std::function<void(const Record&)> on_pick_;
    std::function<void()> on_close_;
    std::string path_;
    std::string refill_job_;  // the pending refill; "" when none
};

}  // namespace varokan::app
