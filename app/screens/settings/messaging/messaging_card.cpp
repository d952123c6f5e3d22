/*
 * Builds the settings card from the stored meta keys and writes the edited values back. build_card
 * creates the widgets and keeps pointers to those that on_kind and save read or change, so it has
 * to run before either of them. Choosing a kind swaps the message text and the state of the
 * percent entry on screen only; storing waits for save, which checks the numbers, writes the keys,
 * adds an audit row and reports in the message line. The panel button goes through save first.
 */
#include "app/screens/settings/messaging/messaging_card.h"

#include <cmath>
#include <stdexcept>

#include "app/app_context.h"
#include "app/kits/form_keys.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/messaging/birthday_rules.h"
#include "app/screens/messaging/birthdays_panel.h"
#include "app/screens/pos/font_spec.h"
#include "store/audit_rules.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/textbox.h"

namespace varokan::app {

namespace {

// These labels are both the menu choices and the values compared when the menus are read back, so
// a changed wording must still satisfy the comparisons in save() and on_kind().
const char* const WEB_LABEL = "WhatsApp Web (brauzer / Chrome)";
const char* const APP_LABEL = "Tətbiq (WhatsApp Desktop)";
const char* const DISCOUNT_LABEL = "Endirim kodu (%)";
const char* const GIFT_LABEL = "Hədiyyə kodu (kassada hədiyyə verilir)";
const std::vector<std::pair<std::string, std::string>> ADVANCE_LABELS = {
    {"0", "Ad günündə"}, {"1", "1 gün əvvəl"}, {"2", "2 gün əvvəl"}};

std::string advance_label(const std::string& stored) {
    for (const auto& [key, label] : ADVANCE_LABELS)
        if (key == stored) return label;
    // Must stay the same text as the label of key "0": a stored value outside the table, such as
    // "5", then shows as the choice that advance_key turns back into "0".
    return "Ad günündə";
}

std::string advance_key(const std::string& label) {
    for (const auto& [key, text] : ADVANCE_LABELS)
        if (text == label) return key;
    return "0";
}

constexpr int SIDE = 16;  // the card's side space

ui::Frame* line(ui::Widget* card, const Record& pady = 0) {
    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"padx", SIDE}, {"pady", pady}});
    return row;
}

void caption(Look& look, ui::Widget* row, const std::string& text) {
    row->make<ui::Label>(Record{{"text", text}, {"font", font_spec(12)}, {"text_color", look._muted()}})
        ->pack(Record{{"side", "left"}});
}

}  // namespace

MessagingCard::MessagingCard(AppContext& ctx) : card_ctx_(ctx) {}

void MessagingCard::build_card(ui::Widget* holder) {
    AppContext& c = card_ctx_;
    Look& look = c.look();
    // Reads a key as text with "" as the default, so a key that was never stored and one stored
    // empty look alike; the defaults further down depend on that.
    auto meta = [&c](const char* key) { return text_of(c._get_meta(key, "")); };
    holder->make<ui::Label>(Record{{"text", "WhatsApp"}, {"font", font_spec(16, true)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"pady", Record::array({0, 2})}});
    auto* card = holder->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->pack(Record{{"fill", "x"}, {"pady", Record::array({0, 14})}});
    // The box is tied to a member variable by name and the variable gets its value first. save()
    // reads the variables, which is why no pointer to a check box is kept.
    auto check = [&](ui::Variable& var, const std::string& text, bool on, int indent, const Record& pady) {
        var.set(on ? "1" : "0");
        card->make<ui::CheckBox>(Record{{"text", text}, {"variable", var.name()}, {"font", font_spec(13)},
                                        {"text_color", look._text()}})
            ->pack(Record{{"anchor", "w"}, {"padx", Record::array({indent, SIDE})}, {"pady", pady}});
    };
    check(wa_var, "WhatsApp aktivdir (çek pəncərəsində \"WhatsApp-a göndər\" düyməsi)", meta("wa_enabled") == "1", SIDE,
          Record::array({14, 6}));
    ui::Frame* row = line(card);
    caption(look, row, "Necə açılsın:");
    // The choices are wide enough for their longest labels whole in the program's font.
    mode = row->make<ui::OptionMenu>(
        Record{{"values", std::vector<std::string>{WEB_LABEL, APP_LABEL}}, {"width", 340}, {"height", 30}});
    // Only the exact value "desktop" selects the application; an unset key shows the web choice.
    mode->set(meta("wa_mode") == "desktop" ? APP_LABEL : WEB_LABEL);
    mode->pack(Record{{"side", "left"}, {"padx", 8}});
    check(bday_var, "Ad günü təbriki — girişdə bu günün ad günləri göstərilir", meta("bday_enabled") == "1", SIDE,
          Record::array({12, 6}));
    check(pos_var, "🎂  Kassada (POS) da göstər — kassir bir kliklə WhatsApp-dan təbrik göndərir",
          meta("bday_pos") == "1", 40, Record::array({0, 6}));
    row = line(card, Record::array({0, 6}));
    caption(look, row, "Nə göndərilsin:");
    // The handler uses pct and text, which are created further down, so it must not run until
    // build_card has finished.
    kind = row->make<ui::OptionMenu>(
        Record{{"values", std::vector<std::string>{DISCOUNT_LABEL, GIFT_LABEL}}, {"width", 400}, {"height", 30}},
        [this](const std::string& v) { on_kind(v); });
    // One value decides the menu choice, the template text and whether the percent entry is
    // enabled, so the three agree when the card opens.
    const std::string now_kind = _bday_kind(c);
    kind->set(now_kind == "gift" ? GIFT_LABEL : DISCOUNT_LABEL);
    kind->pack(Record{{"side", "left"}, {"padx", 8}});
    row = line(card);
    // Captures row by reference, so each entry lands in the line that row points to at the time of
    // the call, after the caption packed just before it.
    auto small_entry = [&](const std::string& value, const Record& padx) {
        auto* e = row->make<ui::Entry>(Record{{"width", 60}, {"height", 30}, {"fg_color", look._bg()},
                                              {"text_color", look._text()}});
        e->insert("0", value);
        e->pack(Record{{"side", "left"}, {"padx", padx}});
        return e;
    };
    caption(look, row, "Endirim %:");
    const std::string stored_pct = meta("bday_pct"), stored_days = meta("bday_days");
    pct = small_entry(stored_pct.empty() ? "10" : stored_pct, Record::array({6, 16}));
    caption(look, row, "Kod neçə gün keçərli:");
    days = small_entry(stored_days.empty() ? "7" : stored_days, 6);
    caption(look, row, "   Nə vaxt göndərilsin:");
    std::vector<std::string> labels;
    for (const auto& [key, label] : ADVANCE_LABELS) labels.push_back(label);
    advance = row->make<ui::OptionMenu>(Record{{"values", labels}, {"width", 140}, {"height", 30}});
    // An unset key counts as "1" and shows "1 gün əvvəl", unlike an unknown value, which
    // advance_label shows as "Ad günündə". Saving the untouched card therefore stores "1".
    const std::string stored_advance = meta("bday_advance");
    advance->set(advance_label(stored_advance.empty() ? "1" : stored_advance));
    advance->pack(Record{{"side", "left"}, {"padx", 6}});
    card->make<ui::Label>(Record{{"text", "Mesaj ({ad}, {magaza}, {endirim}, {kod}, {tarix}, {nevaxt} = bu gün / "
                                          "sabah — avtomatik doldurulur). Endirim 0 olsa yalnız təbrik gedir."},
                                 {"font", font_spec(11)},
                                 {"text_color", look._muted()},
                                 {"anchor", "w"},
                                 {"justify", "left"},
                                 {"wraplength", 760}})
        ->pack(Record{{"fill", "x"}, {"padx", SIDE}, {"pady", Record::array({10, 2})}});
    text = card->make<ui::Textbox>(Record{{"height", 90}, {"corner_radius", 8}, {"fg_color", look._bg()},
                                          {"text_color", look._text()}});
    text->insert("1.0", _birthday_template(c, now_kind));
    text->pack(Record{{"fill", "x"}, {"padx", SIDE}});
    // Disabling the entry does not take the percent out of save(): it is still read, checked
    // against 0–100 and written when the kind is a gift.
    if (now_kind == "gift") pct->configure(Record{{"state", "disabled"}});
    msg = card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"anchor", "w"}});
    msg->pack(Record{{"fill", "x"}, {"padx", SIDE}});
    row = line(card, Record::array({4, 14}));
    row->make<ui::Button>(Record{{"text", "💾  Yadda saxla"},
                                 {"height", 36},
                                 {"corner_radius", 10},
                                 {"fg_color", COLOR_EMERALD},
                                 {"hover_color", COLOR_EMERALD_HOVER}},
                          [this] { save(); })
        ->pack(Record{{"side", "left"}});
    row->make<ui::Button>(Record{{"text", "🎂  Ad günləri paneli"},
                                 {"height", 36},
                                 {"corner_radius", 10},
                                 {"fg_color", look._bg()},
                                 {"hover_color", look._border()},
                                 {"text_color", look._text()}},
                          [this] { open_panel(); })
        ->pack(Record{{"side", "left"}, {"padx", 8}});
}

// Nothing is stored here. The new kind is passed to _birthday_template directly because the stored
// one stays unchanged until save() reads the menu.
void MessagingCard::on_kind(const std::string& label) {
    const std::string k = label == GIFT_LABEL ? "gift" : "discount";
    text->erase("1.0", "end");
    text->insert("1.0", _birthday_template(card_ctx_, k));
    pct->configure(Record{{"state", k == "gift" ? "disabled" : "normal"}});
}

bool MessagingCard::save() {
    // A decimal comma is accepted by turning it into a point before parsing, so "12,5" is read as
    // 12.5.
    std::string typed_pct = trim(pct->get());
    for (char& ch : typed_pct)
        if (ch == ',') ch = '.';
    const std::optional<double> p = _num(typed_pct, 0.0);
    const std::optional<double> d = _num(trim(days->get()), 7.0);
    // Days must be a whole number: 7.5 truncates to 7 and is refused. An empty result makes this
    // false too, so the range test below never dereferences a missing d, and the later cast to an
    // integer loses nothing.
    const bool whole = d && std::trunc(*d) == *d;
    if (!p || !whole || *p < 0 || *p > 100 || *d < 1 || *d > 365) {
        msg->configure(Record{{"text", "Endirim 0–100, gün 1–365 olmalıdır"}, {"text_color", COLOR_RED}});
        return false;
    }
    // The store is asked for only after the numbers pass, so a bad number gives the red message
    // even when no store is open, and the exception comes only with valid input.
    StoreInterface* own = card_ctx_.shop_store();
    if (!own) throw std::runtime_error("Baza açıq deyil");
    StoreInterface& s = *own;
    const bool wa = wa_var.get() == "1", bday = bday_var.get() == "1";
    const std::string k = kind->get() == GIFT_LABEL ? "gift" : "discount";
    s.set_meta("wa_enabled", wa ? "1" : "");
    // rfind with position 0 tests whether the label begins with "Tətbiq", as APP_LABEL does and
    // WEB_LABEL does not. Rewording the start of APP_LABEL would make both choices store "web".
    s.set_meta("wa_mode", mode->get().rfind("Tətbiq", 0) == 0 ? "desktop" : "web");
    // "0", not the empty text: with WhatsApp off an empty switch reads as on.
    s.set_meta("bday_enabled", bday ? "1" : "0");
    s.set_meta("bday_pos", pos_var.get() == "1" ? "1" : "");
    s.set_meta("bday_pct", _fmt(*p));
    s.set_meta("bday_days", std::to_string(static_cast<long long>(*d)));
    s.set_meta("bday_kind", k);
    s.set_meta("bday_advance", advance_key(advance->get()));
    // Each kind has its own text key, so saving a gift text leaves the stored discount text alone,
    // and the other way round.
    s.set_meta(k == "gift" ? "bday_text_gift" : "bday_text", trim(text->get("1.0", "end")));
    s.audit("WhatsApp ayarları",
            std::string(wa ? "aktiv" : "söndürülüb") + (bday ? ", ad günü " + _fmt(*p) + "%" : ""));
    msg->configure(Record{{"text", "✓ Yadda saxlanıldı"}, {"text_color", COLOR_EMERALD}});
    return true;
}

// The result of save() is dropped on purpose, so out-of-range numbers do not block the panel.
// Without a store save() throws, and the panel is not reached.
void MessagingCard::open_panel() {
    save();
    _birthday_reminder(card_ctx_, true);
}

}  // namespace varokan::app
