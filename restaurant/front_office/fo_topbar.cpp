// The bar across the top of the floor and the order screen: the screen's own title on the
// left, and on the right the state of this terminal and of the person at it — the offline
// note, the front-office shift with its key, today's paid bills, the staff member with the
// role, and "Kilidlə", which locks the layer back to the PIN screen. Built anew with every
// screen; it shows what held when the screen was built.
#include <exception>

#include "restaurant/front_office/front_office.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/store/staff_actions.h"
#include "restaurant/zidezizadev.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::restaurant::fo {

namespace {

constexpr int BAR_HEIGHT = 66;

// The title of a staff role; empty for a role the front office does not know.
std::string role_title(const std::string& role) {
    if (role == "waiter") return "Ofisiant";
    if (role == "cashier") return "Kassir";
    if (role == "manager") return "Menecer";
    return "";
}

// "09:05" of a shift opened at "2025-03-01T09:05:12".
std::string opened_hhmm(const Record& shift) {
    const std::string at = text_of(member(shift, "opened_at"));
    return at.size() >= 16 ? at.substr(11, 5) : at;
}

// A key of the shift row: 30 px high, round ends, as wide as its text.
ui::Button* shift_key(ui::Widget* parent, const std::string& text, const Record& colours,
                      ui::Callback command) {
    Record options{{"text", text},      {"height", 30}, {"width", 10},
                   {"corner_radius", 15}, {"font", F(12)}};
    for (const auto& [key, value] : colours.items()) options[key] = value;
    auto* key = parent->make<ui::Button>(options, std::move(command));
    key->pack(Record{{"side", "left"}, {"padx", pad(0, 8)}});
    return key;
}

}  // namespace

void FrontOffice::_fo_topbar(const TitleWidgets& title_widgets) {
    ui::Widget* frame = layer();
    if (!frame) return;
    auto* bar = frame->make<ui::Frame>(Record{
        {"height", BAR_HEIGHT}, {"corner_radius", 0}, {"fg_color", w_._sidebar_bg()}});
    bar->grid(Record{{"row", 0}, {"column", 0}, {"columnspan", 2}, {"sticky", "ew"}});
    bar->grid_propagate(false);
    bar->columnconfigure(1, Record{{"weight", 1}});
    bar->rowconfigure(0, Record{{"weight", 1}});

    const Record clear{{"fg_color", "transparent"}};
    auto* left = bar->make<ui::Frame>(clear);
    left->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "w"}, {"padx", pad(24, 20)}});
    auto* mid = bar->make<ui::Frame>(clear);
    mid->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "w"}});
    if (title_widgets) title_widgets(left, mid);
    auto* right = bar->make<ui::Frame>(clear);
    right->grid(Record{{"row", 0}, {"column", 2}, {"sticky", "e"}, {"padx", pad(12, 20)}});

    const Record shift = rs().rs_fo_shift();
    if (_fo_offline()) topbar_offline(right);
    topbar_shift(right, shift);
    topbar_staff(right);

    auto* lock = right->make<ui::Button>(Record{{"text", "Kilidlə"},
                                                {"height", 38},
                                                {"width", 96},
                                                {"corner_radius", 19},
                                                {"font", F(13, "bold")},
                                                {"fg_color", ACCENT},
                                                {"hover_color", ACCENT_HOVER},
                                                {"text_color", "#FFFFFF"}},
                                         [this] { _fo_lock(); });
    lock->pack(Record{{"side", "left"}});

    bar->make<ui::Frame>(Record{{"height", 1}, {"corner_radius", 0}, {"fg_color", w_._border()}})
        ->place(Record{{"relx", 0}, {"rely", 1.0}, {"anchor", "sw"}, {"relwidth", 1.0}});
}

std::string FrontOffice::topbar_offline_text() const {
    const int64_t waiting = w_._store_pending_counts().first;
    std::string text = "📴 Oflayn";
    if (waiting > 0) text += " · " + std::to_string(waiting) + " gözləyir";
    return text;
}

void FrontOffice::topbar_offline(ui::Widget* right) {
    auto* label = right->make<ui::Label>(
        Record{{"text", topbar_offline_text()}, {"font", F(12, "bold")}, {"text_color", OCHRE}});
    label->pack(Record{{"side", "left"}, {"padx", pad(0, 12)}});
    offline_label_path_ = label->path();
    // The offline band counts the same queue: both show the count of this moment.
    if (w_._net_down && w_._net_lbl) w_._net_lbl->configure(Record{{"text", _offline_text()}});
}

void FrontOffice::refresh_offline_label() {
    ui::Widget* top = layer();
    if (!top || offline_label_path_.empty()) return;
    if (ui::Widget* label = ui::find_live_widget(*top, offline_label_path_))
        label->configure(Record{{"text", topbar_offline_text()}});
}

void FrontOffice::topbar_shift(ui::Widget* right, const Record& shift) {
    const bool open = shift.is_object();
    auto open_window = [this] { _fo_shift_dialog(); };
    if (_fo_can(staff_action_name(StaffAction::Shift))) {
        const Record colours{{"fg_color", w_._raise()},
                             {"hover_color", w_._border()},
                             {"text_color", open ? SAGE : OCHRE}};
        shift_key(right, open ? "Növbə açıq · " + opened_hhmm(shift) : "Növbə bağlıdır", colours,
                  open_window);
        const Record quiet{{"fg_color", "transparent"},
                           {"hover_color", w_._raise()},
                           {"text_color", w_._muted()}};
        shift_key(right, "Hesablar", quiet, [this] { _fo_paid_dialog(); });
        if (_fo_sees_clashes())
            shift_key(right, "Ziddiyyətlər", quiet, [this] { _fo_clashes_dialog(); });
    } else if (!open) {
        shift_key(right, "Növbə bağlıdır — aç",
                  Record{{"fg_color", w_._raise()},
                         {"hover_color", w_._border()},
                         {"text_color", OCHRE}},
                  open_window);
    }
}

void FrontOffice::topbar_staff(ui::Widget* right) {
    auto* box = right->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    box->pack(Record{{"side", "left"}, {"padx", pad(6, 14)}});
    box->make<ui::Label>(Record{{"text", text_of(member(_fo_staff, "name"))},
                                {"font", F(13, "bold")},
                                {"text_color", w_._text()}})
        ->pack(Record{{"anchor", "e"}});
    box->make<ui::Label>(Record{{"text", role_title(text_of(member(_fo_staff, "role")))},
                                {"font", F(11)},
                                {"text_color", w_._muted()}})
        ->pack(Record{{"anchor", "e"}});
}

}  // namespace varokan::restaurant::fo
