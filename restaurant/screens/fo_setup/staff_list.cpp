/*
 * Draws the staff members as clickable rows and opens the dialog that edits or adds one. Data runs
 * in a circle: a draw reads the store, a click passes that row's record to the dialog, and a
 * successful save there calls back into a new draw. The callbacks hold the list weakly, so they do
 * nothing once it has gone.
 */
#include "restaurant/screens/fo_setup/staff_list.h"

#include <vector>

#include "app/look/look.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/fo_setup/fo_setup_host.h"
#include "restaurant/screens/fo_setup/staff_dialog.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/store/staff_session.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"

namespace varokan::restaurant::fs {

namespace {

// Gives an empty text for a key that is not in RS_STAFF_ROLES, so such a member still gets a row,
// just without a title.
std::string role_title(const std::string& role) {
    for (const auto& [key, title] : RS_STAFF_ROLES)
        if (key == role) return title;
    return "";
}

}  // namespace

void StaffList::_fs_draw_staff() {
    // The pointers are collected first, so that destroying a child does not disturb the list being
    // walked.
    std::vector<ui::Widget*> old;
    for (const auto& child : box_->children()) old.push_back(child.get());
    for (ui::Widget* w : old) w->destroy();

    const app::Look& look = host_.look();
    const Records staff = host_.rs().rs_staff();
    std::weak_ptr<StaffList> weak = weak_from_this();
    for (const Record& st : staff) {
        const bool on = truth_of(member(st, "active"));
        auto* row = box_->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"cursor", "hand2"}});
        row->pack(Record{{"fill", "x"}, {"pady", 2}});
        auto* name = row->make<ui::Label>(Record{{"text", text_of(member(st, "name"))},
                                                 {"font", F(14, on ? "bold" : "normal")},
                                                 {"text_color", on ? look._text() : look._muted()},
                                                 {"anchor", "w"},
                                                 {"cursor", "hand2"}});
        name->pack(Record{{"side", "left"}, {"pady", 6}});
        std::string role = role_title(text_of(member(st, "role")));
        // A member who has left stays listed, muted and not bold, with the role followed by "  ·
        // deaktiv", and can still be opened and made active again.
        if (!on) role += "  ·  deaktiv";
        auto* role_label = row->make<ui::Label>(Record{{"text", role},
                                                       {"font", F(12)},
                                                       {"text_color", look._muted()},
                                                       {"anchor", "e"},
                                                       {"cursor", "hand2"}});
        role_label->pack(Record{{"side", "right"}});
        // The labels cover much of the row, so all three widgets get the handler. It captures st
        // by value because the staff vector ends with this method; the dialog therefore starts
        // from the record as last drawn.
        for (ui::Widget* w : std::vector<ui::Widget*>{row, name, role_label})
            w->bind("<Button-1>", [weak, st](const ui::Event&) {
                if (auto self = weak.lock()) self->_fs_staff_dialog(st);
                return ui::Flow::Go;
            });
        box_->make<ui::Frame>(
                Record{{"height", 1}, {"corner_radius", 0}, {"fg_color", look._border()}})
            ->pack(Record{{"fill", "x"}});
    }
    if (staff.empty())
        box_->make<ui::Label>(Record{{"text", "Hələ işçi yoxdur"},
                                     {"font", F(13)},
                                     {"text_color", look._muted()},
                                     {"anchor", "w"}})
            ->pack(Record{{"anchor", "w"}});
    host_.widgets()
        ._accent_btn(
            box_, "+ İşçi",
            [weak] {
                // The null record is what makes the dialog create a member instead of editing one.
                if (auto self = weak.lock()) self->_fs_staff_dialog(nullptr);
            },
            Record{{"width", 110}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad(14, 0)}});
}

void StaffList::_fs_staff_dialog(const Record& st) {
    std::weak_ptr<StaffList> weak = weak_from_this();
    // dialog_ is only a weak pointer, so this assignment does not keep the dialog alive; its own
    // save button does.
    dialog_ = StaffDialog::open(host_, st, [weak] {
        if (auto self = weak.lock()) self->_fs_draw_staff();
    });
}

}  // namespace varokan::restaurant::fs
