#include "app/screens/maker_panel/debt_dialog.h"

#include <exception>

#include "app/dialogs/dialog_kit.h"
#include "app/kits/cards.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/receipt/whatsapp.h"
#include "store/money.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

std::string text_field(const Record& r, const char* key) {
    return r.is_object() && r.contains(key) && r[key].is_string() ? r[key].get<std::string>() : "";
}

}  // namespace

std::string debt_note_text(const Record& debt) {
    std::string note = text_field(debt, "note");
    if (note.empty()) note = "Proqram / xidmət üzrə ödənilməmiş məbləğ.";
    if (const std::string date = text_field(debt, "date"); !date.empty()) note += "\n(qeyd: " + date + ")";
    return note;
}

std::string debt_message(const std::string& shop_name, const Record& debt, const std::string& computer_code) {
    return "Salam! " + shop_name + " — Varokan ödənişi (" + fmt_money(debt.value("amount", Record(0))) +
           ") barədə yazıram. Kompüter kodu: " + computer_code;
}

DebtDialog::DebtDialog(ui::Widget* owner, Look& look, const Record& debt, std::string message,
                       std::function<void(const std::string&)> send_wa)
    : ui::Toplevel(owner), message_(std::move(message)), send_wa_(std::move(send_wa)) {
    title("Varokan");
    transient(*owner);
    auto* card = make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 12}});
    card->make<ui::Label>(Record{{"text", "Varokan-ya ödəniş"}, {"font", font_spec(18, true)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({18, 4})}});
    card->make<ui::Label>(Record{{"text", fmt_money(debt.value("amount", Record(0)))},
                                 {"font", font_spec(34, true)},
                                 {"text_color", COLOR_RED}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}});
    card->make<ui::Label>(Record{{"text", debt_note_text(debt)},
                                 {"font", font_spec(13)},
                                 {"text_color", look._muted()},
                                 {"wraplength", 400},
                                 {"justify", "left"}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({6, 0})}});
    card->make<ui::Label>(Record{{"text", "Ödəniş edilibsə, bizə yazın — qeyd silinəcək."},
                                 {"font", font_spec(12)},
                                 {"text_color", look._muted()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({10, 0})}});
    auto* bar = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({16, 18})}});
    for (int c = 0; c < 2; ++c) bar->columnconfigure(c, Record{{"weight", 1}, {"uniform", "debt"}});
    _btn2(look, bar, "Bağla", [this] { after(0, [this] { destroy(); }); }, 42)
        ->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", Record::array({0, 4})}});
    if (send_wa_)
        bar->make<ui::Button>(Record{{"text", "💬  WhatsApp ilə yaz"},
                                     {"height", 42},
                                     {"corner_radius", 12},
                                     {"font", font_spec(14, true)},
                                     {"fg_color", WA_GREEN},
                                     {"hover_color", "#1ebe57"},
                                     {"text_color", "white"}},
                              [this] { send_wa_(message_); })
            ->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", Record::array({4, 0})}});
    bind("<Escape>", [this](const ui::Event&) {
        after(0, [this] { destroy(); });
        return ui::Flow::Break;
    });
    after(GRAB_MS, [this] {
        try {
            grab_set();
        } catch (const std::exception&) {
            // Not viewable yet: the dialog works without the grab.
        }
        focus_force();  // Escape closes it at once
    });
    DialogKit::_center_dialog(this, WIDTH, HEIGHT);
}

}  // namespace varokan::app
