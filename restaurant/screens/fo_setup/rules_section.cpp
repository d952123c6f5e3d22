/*
 * Builds the section of the setup page that shows three rule switches, a service charge line and a
 * save button. The constructor reads the rules record from the store, sets each switch from it and
 * keeps the widgets in the public fields. Moving a switch changes only the screen; save() reads
 * the three states back through those fields and passes them to the store in one call.
 */
#include "restaurant/screens/fo_setup/rules_section.h"

#include "app/look/look.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/fo_setup/fo_setup_host.h"
#include "restaurant/store/percents.h"
#include "restaurant/store/restoran_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/switch.h"

namespace varokan::restaurant::fs {

namespace {

// What a text wraps to before its section has a width.
constexpr int RULE_WRAP = 340;

}  // namespace

// The value is already in percent and is not scaled: 12.5 gives "12.5%", not 0.125.
std::string service_line(double pct) {
    return "Xidmət haqqı: " + short_form(pct) + "% — Parametrlər → Restoranın qaydaları";
}

// The save button's callback captures a bare this, so the section object must live as long as its
// widgets.
RulesSection::RulesSection(FoSetupHost& host, ui::Widget* parent) : host_(host) {
    const Record rules = host_.rs().rs_fo_settings();
    const app::Look& look = host_.look();
    ui::Widget* body = host_.widgets()._section(parent, "Front office qaydaları");
    // The switch and its text side by side: the text wraps in the narrow column, and a
    // click on it moves the switch as a click on the switch does.
    auto rule = [&](const char* text, const char* key) {
        // The switch carries no text of its own; a separate label in the same row holds it,
        // because the label can wrap.
        auto* row = body->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        row->pack(Record{{"anchor", "w"}, {"fill", "x"}, {"pady", 4}});
        auto* sw = row->make<ui::Switch>(Record{{"text", ""},
                                                {"font", F(13)},
                                                {"text_color", look._text()},
                                                {"progress_color", ACCENT}});
        if (truth_of(member(rules, key)))
            sw->select();
        else
            sw->deselect();
        sw->pack(Record{{"side", "left"}, {"anchor", "n"}});
        auto* caption = row->make<ui::Label>(Record{{"text", text},
                                                    {"font", F(13)},
                                                    {"text_color", look._text()},
                                                    {"anchor", "w"},
                                                    {"justify", "left"},
                                                    {"wraplength", RULE_WRAP},
                                                    {"cursor", "hand2"}});
        caption->pack(Record{{"side", "left"}, {"fill", "x"}});
        // RULE_WRAP holds only until the section has a width. The switch is passed along because
        // it takes up part of the caption's row.
        wrap_to_width(body, caption, sw);
        // sw is captured by value, since the handler runs long after this lambda's locals are
        // gone.
        caption->bind("<Button-1>", [sw](const ui::Event&) {
            sw->toggle();
            return ui::Flow::Go;
        });
        return sw;
    };
    waiter_own = rule("Ofisiant yalnız öz stollarını açır", "waiter_own");
    waiter_pay = rule("Ofisiant hesabı özü bağlaya bilər (ödəniş qəbul edir)", "waiter_pay");
    tickets = rule("Göndəriləndə hazırlanma yerlərinə (mətbəx, bar …) çek çap olunsun", "tickets");
    // The rate is display only here: save() does not write it, and the text names the settings
    // page instead.
    service = body->make<ui::Label>(
        Record{{"text", service_line(number_of(member(rules, "service_pct")))},
               {"font", F(12)},
               {"text_color", look._muted()},
               {"anchor", "w"},
               {"justify", "left"},
               {"wraplength", RULE_WRAP}});
    wrap_to_width(body, service);
    service->pack(Record{{"anchor", "w"}, {"pady", Record::array({10, 0})}});
    msg = body->make<ui::Label>(
        Record{{"text", ""}, {"font", F(12)}, {"text_color", SAGE}, {"anchor", "w"}});
    host_.widgets()
        ._accent_btn(
            body, "Yadda saxla", [this] { save(); }, Record{{"width", 150}})
        ->pack(Record{{"anchor", "w"}, {"pady", Record::array({14, 0})}});
    // Packed after the button although made before it: the packing order is what puts the message
    // underneath.
    msg->pack(Record{{"anchor", "w"}, {"pady", Record::array({6, 0})}});
}

void RulesSection::save() {
    // The three states have the same type, so a swapped order would still compile; it must stay
    // own bills, payment, tickets.
    host_.rs().rs_save_fo_settings(waiter_own->get(), waiter_pay->get(), tickets->get());
    msg->configure(Record{{"text", "✓ Yadda saxlanıldı"}, {"text_color", SAGE}});
}

}  // namespace varokan::restaurant::fs
