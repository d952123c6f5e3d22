// The dialog "Stol": a new table or cabin of a hall, or an existing one to change or
// delete; "Ləğv et" and Escape close it unsaved. It only collects the fields; the store
// checks them and its refusals show in the dialog's message line as they come.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "restaurant/screens/fo_setup/fo_setup_host.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class Entry;
class Label;
class SegmentedButton;
}  // namespace varokan::ui

namespace varokan::restaurant::fs {

// The suggested name of a new one: "Stol " or "Kabinet " and the hall's table count plus 1.
std::string suggested_name(const std::string& kind, size_t tables_in_hall);

class TableDialog : public std::enable_shared_from_this<TableDialog> {
  public:
    // `t` is the table to edit (as the store lists it), null for a new one of `kind`; `done`
    // runs after a successful save or delete, once the dialog has closed.
    static std::shared_ptr<TableDialog> open(FoSetupHost& host, const std::string& hall_id,
                                             const Record& t, const std::string& kind,
                                             std::function<void()> done);
    TableDialog(FoSetupHost& host, std::string hall_id, Record t, std::string kind,
                std::function<void()> done)
        : host_(host),
          hall_id_(std::move(hall_id)),
          t_(std::move(t)),
          kind_(std::move(kind)),
          done_(std::move(done)) {}

    void save();
    void remove();

    DialogFrame frame;
    ui::Label* heading = nullptr;
    ui::Entry* name = nullptr;
    ui::Entry* seats = nullptr;
    ui::SegmentedButton* kind = nullptr;
    ui::Label* msg = nullptr;
    ui::Button* cancel_btn = nullptr;  // "Ləğv et": closes without saving, as Escape does
    ui::Button* delete_btn = nullptr;  // only for an existing table

  private:
    void build();
    void build_buttons(ui::Widget* body);
    // Runs a store write; closes and runs `done` when the store took it.
    template <class Write>
    void finish(Write&& write);

    FoSetupHost& host_;
    std::string hall_id_;
    Record t_;
    std::string kind_;
    std::function<void()> done_;
};

}  // namespace varokan::restaurant::fs
