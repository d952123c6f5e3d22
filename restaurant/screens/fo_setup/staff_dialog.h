// The dialog "İşçi" of the staff section: a member's name, role, PIN typed twice and, for
// a member already listed, the active switch. The PIN is masked in both fields and goes
// only to the store; it is never shown, kept or written anywhere by the dialog.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "restaurant/screens/fo_setup/fo_setup_host.h"
#include "store/record.h"

namespace varokan::ui {
class Entry;
class Label;
class SegmentedButton;
class Switch;
}  // namespace varokan::ui

namespace varokan::restaurant::fs {

// The text shown under the roles, about what each may do.
extern const char* const ROLE_HINT;

class StaffDialog : public std::enable_shared_from_this<StaffDialog> {
  public:
    // `st` is the member to edit, null for a new one; `saved` runs after a successful save,
    // once the dialog has closed.
    static std::shared_ptr<StaffDialog> open(FoSetupHost& host, const Record& st,
                                             std::function<void()> saved);

    // Checks the two PIN fields, saves through the store and closes the dialog; a refusal
    // is written into the message line and the dialog stays open with all input.
    void save();

    // ----- What the dialog shows -----
    DialogFrame frame;
    ui::Entry* name = nullptr;
    ui::SegmentedButton* role = nullptr;
    ui::Entry* pin = nullptr;
    ui::Entry* repeat = nullptr;
    ui::Switch* active = nullptr;  // null for a new member
    ui::Label* msg = nullptr;

    StaffDialog(FoSetupHost& host, Record st, std::function<void()> saved)
        : host_(host), st_(std::move(st)), saved_(std::move(saved)) {}

  private:
    void build();
    void build_role(ui::Widget* body);
    void build_pins(ui::Widget* body);
    void build_buttons(ui::Widget* body);
    void bind_enter();

    FoSetupHost& host_;
    Record st_;
    std::function<void()> saved_;
};

}  // namespace varokan::restaurant::fs
