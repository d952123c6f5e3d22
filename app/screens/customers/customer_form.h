// The customer form "Müştəri": a new customer or the correction of one — name, phone,
// birthday and, in the retail-like modes, the wholesale flag. The texts go to the store as
// typed; the store's refusal stands in the red line and the form stays open; a saved
// customer closes it and refreshes the customers list.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "store/record.h"

namespace varokan::ui {
class CheckBox;
class Entry;
class Label;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

class CustomerForm {
  public:
    static constexpr int WIDTH = 440;

    // Opens the form for `cust` (null: a new customer) and returns at once; the form keeps
    // itself while its window is open.
    static std::shared_ptr<CustomerForm> open(AppContext& ctx, const Record& cust);

    // Adds or updates the customer; a refusal stays in the red line.
    void save();

    // Runs after a saved customer: the customers list's refresh unless replaced.
    std::function<void()> on_saved;

    ui::Toplevel* win = nullptr;
    ui::Entry* name = nullptr;
    ui::Entry* phone = nullptr;
    ui::Entry* birthday = nullptr;
    ui::CheckBox* wholesale_box = nullptr;  // null outside the retail-like modes
    ui::Label* err = nullptr;

  private:
    CustomerForm(AppContext& ctx, Record cust);
    void build();
    ui::Entry* field(ui::Widget* card, const char* label, const std::string& value);
    bool wholesale() const;
    void close();

    AppContext& ctx_;
    Record cust_;
    bool wholesale_;
    ui::Widget* card_ = nullptr;
    std::shared_ptr<CustomerForm> self_;
};

}  // namespace varokan::app
