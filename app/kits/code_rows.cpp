// Code rows of the settings pages and the section save they take part in.
//
// A code row sets, keeps or removes one secret numeric code (a till code, a phone PIN).
// It never shows a stored code, only whether one is stored: the store keeps a digest, and
// the row holds no copy. A typed code lives only in the masked entry until the section is
// saved; it goes to the row's setter alone and is never logged or put into a message.
#include <algorithm>

#include "app/dialogs/dialogs_service.h"
#include "app/kits/settings_kit.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"

namespace varokan::app {

namespace {

constexpr int MIN_DIGITS = 4;
constexpr int SAVED_NOTE_MS = 4000;
const char* const SAVED = "✓ Yadda saxlanıldı";
const char* const SAVED_START = "✓ Yadda";

bool starts_with(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

}  // namespace

std::string SettingsPageKit::code_rule_error(const std::string& label, const std::string& code,
                                             int maxlen) {
    const std::string c = trim(code);
    const bool bad = char_count(c) < MIN_DIGITS || !all_digits(c) ||
                     (maxlen > 0 && char_count(c) > static_cast<size_t>(maxlen));
    if (!bad) return "";
    return label + ": " +
           (maxlen > 0 ? "4–" + std::to_string(maxlen) + " rəqəm olmalıdır"
                       : "ən azı 4 rəqəm olmalıdır");
}

SettingsRow* SettingsPageKit::_s_code_row(SettingsCard* card, const std::string& label,
                                          std::function<bool()> is_set,
                                          std::function<void(const std::string&)> setter,
                                          const std::string& ph, const std::string& no_text,
                                          int maxlen) {
    SettingsRow* row = _s_row(card, label);
    auto* clear_btn = row->make<ui::Button>(Record{{"text", "✕"},
                                                   {"width", 32},
                                                   {"height", 32},
                                                   {"corner_radius", 8},
                                                   {"fg_color", look_._bg()},
                                                   {"hover_color", look_._border()},
                                                   {"text_color", COLOR_RED}});
    clear_btn->pack(Record{{"side", "right"}, {"padx", Record::array({6, 0})}});
    const SettingsPill pill = _s_pill(row, "✓ kod var", no_text);
    ui::Entry* entry = _s_entry(row, 110, "", "•", ph);

    // The row's handlers hold only what lives as long as the window, not this page object.
    clear_btn->set_command([&dialogs = dialogs_, label, is_set, setter, paint = pill.paint] {
        if (!is_set()) return;
        if (!dialogs.ask_yes_no("Kod", "«" + label + "» silinsin?")) return;
        setter("");
        paint(false);
        // The entry keeps what was typed: the section's next save stores it.
    });
    // The saver ends with the section's widgets; the settings window starts a new saver
    // list before it builds the next section.
    const std::string entry_path = entry->path();
    _set_savers.push_back([&owner = owner_, label, setter, maxlen, entry, entry_path,
                           paint = pill.paint]() -> std::string {
        // A row left over from a section that is gone ends the save as a Tk error would.
        if (!live_within(&owner, entry, entry_path)) throw ui::TclError("code row is gone");
        const std::string code = trim(entry->get());
        if (code.empty()) return "";
        if (std::string error = code_rule_error(label, code, maxlen); !error.empty()) return error;
        setter(code);
        entry->erase("0", "end");
        paint(true);
        return "";
    });
    pill.paint(is_set());
    return row;
}

void SettingsPageKit::_s_till_code_rows(SettingsCard* card, StoreInterface& store) {
    // Without a return code, returns by receipt are closed; without a cart-delete or a
    // credit code, that action is open to every cashier.
    _s_code_row(
        card, "Qaytarma kodu",
        [&store] { return !text_of(store.get_meta("return_code_hash", "")).empty(); },
        [&store](const std::string& code) { store.set_return_code(code); }, "məs. 4521", "bağlı");
    const struct {
        const char* kind;
        const char* label;
        const char* ph;
    } till_codes[] = {{"cartdel", "Silmə kodu", "məs. 1234"},
                      {"credit", "Nisyə kodu", "məs. 5678"}};
    for (const auto& c : till_codes) {
        const std::string kind = c.kind;
        _s_code_row(
            card, c.label, [&store, kind] { return truth_of(store.pos_code_set(kind)); },
            [&store, kind](const std::string& code) { store.set_pos_code(kind, code); }, c.ph);
    }
}

const char* const SettingsPageKit::SAVE_LATER = "\x01later";

void SettingsPageKit::_set_note(const std::string& text, const std::string& color) {
    auto* msg = static_cast<ui::Label*>(live_within(&owner_, _set_msg.page, _set_msg.path));
    if (!msg) return;
    try {
        msg->configure(Record{{"text", text}, {"text_color", color}});
    } catch (const ui::TclError&) {
        // The line went away while it was written.
    }
}

void SettingsPageKit::_set_save() {
    std::vector<std::string> errors;
    bool later = false;
    const std::vector<SettingsSaver> savers = _set_savers;  // a saver may rebuild the section
    for (const SettingsSaver& save : savers) {
        std::string error;
        try {
            error = save();
        } catch (const ui::TclError&) {
            return;  // the section's widgets went away under the save
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (error == SAVE_LATER)
            later = true;
        else if (!error.empty())
            errors.push_back(error);
    }
    auto* msg = static_cast<ui::Label*>(live_within(&owner_, _set_msg.page, _set_msg.path));
    if (!msg) return;
    try {
        if (!errors.empty()) {
            msg->configure(Record{{"text", "✗ " + errors.front()}, {"text_color", COLOR_RED}});
            return;
        }
        if (later) {
            msg->configure(Record{{"text", "Yoxlanılır…"}, {"text_color", look_._muted()}});
            return;
        }
        msg->configure(Record{{"text", SAVED}, {"text_color", COLOR_EMERALD}});
        // The timer ends with the label, so it never touches a label that is gone.
        msg->after(SAVED_NOTE_MS, [msg] {
            if (starts_with(text_of(msg->cget("text")), SAVED_START))
                msg->configure(Record{{"text", ""}});
        });
    } catch (const ui::TclError&) {
        // The line went away while it was written.
    }
}

}  // namespace varokan::app
