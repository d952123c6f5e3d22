// The supplier card: the modal window in which a supplier ("firma") is created or
// corrected — its name, mobile number, address and note and, for an existing supplier,
// whether the shop still works with it. The card checks nothing itself: it hands the typed
// texts to the store and shows the store's refusal in its red line, keeping what was typed.
//
// Window thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "store/record.h"

namespace varokan::ui {
class Button;
class CheckBox;
class Entry;
class Label;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

class SupplierCard {
  public:
    // Called once after a successful save, once the card has closed, with the supplier's
    // id (the new one for a created supplier).
    using OnSaved = std::function<void(const std::string& id)>;

    static constexpr const char* NEW_TITLE = "Yeni firma";
    static constexpr const char* EDIT_TITLE = "Firmanı redaktə et";
    static constexpr int WIDTH = 460;

    // Opens the card over the main window and returns at once: for the supplier `sid`
    // when the store knows it, else for a new supplier. The card keeps itself while its
    // window is open; the handle is for callers and tests that look at it.
    static std::shared_ptr<SupplierCard> _supplier_form(AppContext& ctx, const Record& sid,
                                                        OnSaved on_saved);

    // Hands the typed texts to the store; closes the card and reports the id, or shows
    // the store's message and keeps the card open.
    void save();
    bool editing() const { return !record_.is_null(); }

    // Refreshes the suppliers list after a save without `on_saved` while the suppliers
    // view is current; the suppliers screen's refresh unless replaced.
    std::function<void()> refresh_list;

    // The card's widgets; null once it has closed.
    ui::Toplevel* win = nullptr;
    std::map<std::string, ui::Entry*> entries;  // name, phone, address, note
    ui::CheckBox* active = nullptr;             // "Aktiv (işləyirik)", edit only
    ui::Label* error = nullptr;
    ui::Button* save_btn = nullptr;

  private:
    SupplierCard(AppContext& ctx, Record record, OnSaved on_saved);
    void build();
    void build_fields(ui::Widget* card);
    void close();

    AppContext& ctx_;
    Record record_;  // the supplier as read at opening; null for a new one
    OnSaved on_saved_;
    std::shared_ptr<SupplierCard> self_;  // held while the window is open
};

}  // namespace varokan::app
