/*
 * Passes a receipt to WhatsApp by opening a link that already holds the number and the text; the
 * cashier presses send there. _send_whatsapp opens the number dialog, and its send() brings the
 * number into international form, makes the message, closes the dialog and calls _wa_open. That
 * picks the desktop application or the web page, and the audit entry is written once a link has
 * opened.
 */
#include "app/screens/receipt/whatsapp.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "app/app_context.h"
#include "app/cash_desk/cash_desk.h"
#include "app/dialogs/dialog_kit.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/receipts/receipt_layout.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/receipt/receipt_window.h"
#include "platform/browser.h"
#include "platform/platform.h"
#include "store/note_text.h"
#include "store/shop_settings.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/tcl.h"

namespace varokan::app {

namespace {

constexpr int GRAB_MS = 120;
constexpr int WA_WIDTH = 340;
constexpr int WA_HEIGHT = 250;
constexpr const char* HINT = "Kompüterdə WhatsApp açılacaq — çek hazır yazılıb, \"Göndər\" basın.";

// Drops spaces, brackets, dashes and the plus sign: "+994 (50) 000-00-00" becomes "994500000000".
std::string digits_of(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

// A value of any kind as the text a cashier would have typed.
std::string raw_text(const Record& raw) {
    if (raw.is_null()) return "";
    if (raw.is_string()) return raw.get<std::string>();
    if (raw.is_number_integer()) return std::to_string(raw.get<long long>());
    // Strings are returned earlier because dump() would put them in quotes. What is left, such as
    // a fraction, goes in as its JSON text.
    return raw.dump();
}

}  // namespace

// Needs both the setting "1" and the store's feature. A missing store or a failed read counts as
// off, so the receipt window still opens, without the button.
bool _wa_on(AppContext& ctx) {
    try {
        // The technician's switch of the feature holds for every user, the service login too.
        StoreInterface* store = ctx.shop_store();
        return text_of(ctx._get_meta("wa_enabled", "0")) == "1" && store && store->feature("whatsapp");
    } catch (const std::exception&) {
        return false;
    }
}

// Gives 11 to 15 digits with the country code, or "" for a number that cannot be used.
// "0500000000" loses its zero and "500000000" has none, and both become "994500000000";
// "00994500000000" just loses the leading "00". Ten digits without a leading zero stay ten and are
// refused.
std::string _wa_number(const Record& raw) {
    std::string d = digits_of(raw_text(raw));
    // Comes before the length tests, which must count the digits without the international prefix.
    if (d.rfind("00", 0) == 0) d = d.substr(2);
    if (d.size() == 10 && d[0] == '0')
        d = "994" + d.substr(1);
    else if (d.size() == 9)
        d = "994" + d;
    return d.size() >= 11 && d.size() <= 15 ? d : "";
}

// Works byte by byte, so a letter of several bytes gives several groups: the bytes C9 99 become
// "%C9%99". Characters in `keep` pass through unchanged.
std::string url_query_encode(const std::string& text, const std::string& keep) {
    static const char* HEX = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: a negative value is not allowed for isalnum and would give a
    // negative index into HEX.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' ||
            (c != 0 && keep.find(char(c)) != std::string::npos)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high four bits, then the low four: a line break, 0x0A, becomes "%0A".
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

// Any mode other than "desktop" gives the web address. Slashes in the text stay readable, while
// line breaks and spaces are encoded.
std::string wa_link(const std::string& number, const std::string& text, const std::string& mode) {
    const std::string start = mode == "desktop" ? "whatsapp://send" : "https://web.whatsapp.com/send";
    return start + "?phone=" + url_query_encode(number) + "&text=" + url_query_encode(text, "/");
}

// Throws WhatsAppOpenError when neither way opens. A mode that cannot be read is treated as the
// web mode.
void _wa_open(AppContext& ctx, const std::string& number, const std::string& text) {
    std::string mode;
    try {
        mode = text_of(ctx._get_meta("wa_mode", ""));
    } catch (const std::exception&) {
        mode.clear();
    }
    platform::Browser* browser = ctx.os().browser;
    // The desktop application takes its own link when the desktop has it registered for
    // the scheme; otherwise, and in the web mode, WhatsApp Web opens in the default browser.
    if (browser && mode == "desktop" && browser->open_app_link(wa_link(number, text, mode))) return;
    // The mode is passed as empty on purpose: after a failed desktop link the same mode would
    // build that link again.
    if (!browser || !browser->open_url(wa_link(number, text, "")))
        throw WhatsAppOpenError("WhatsApp açılmadı: kompüterdə brauzer başlamadı.");
}

// WhatsApp shows text between triple backticks in a fixed-width font, which keeps the receipt's
// columns in line.
std::string whatsapp_message(const std::string& receipt) { return "```\n" + receipt + "\n```"; }

// ===== The number dialog =====

WhatsAppDialog::WhatsAppDialog(ui::Widget* owner, AppContext& ctx, const Record& sale,
                               ui::Window* parent)
    : ui::Toplevel(owner, Record{{"fg_color", ctx.look()._bg()}}), ctx_(ctx), sale_(sale) {
    title("WhatsApp");
    if (parent) transient(*parent);
    resizable(false, false);
    // Must come before the measuring below and the timer, which use the card and the number entry.
    ui::Widget* card = build();
    bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    protocol_close([this] { close(); });
    // 340 × 250, taller only when the heading wraps in a larger font.
    ui::Tk::get().update_idletasks();
    // The pending layout has to run first, or the card's height is not settled. The height is in
    // screen pixels and the dialog's in logical ones, so it is divided by the scaling, and 20 is
    // added for the card's padding of 10 above and below. At a scaling of 1.5, 360 pixels give 240
    // + 20 = 260, which beats the 250.
    const int content = static_cast<int>(card->req_height() / std::max(scaling(), 0.01)) + 20;
    DialogKit::_center_dialog(this, WA_WIDTH, std::max(WA_HEIGHT, content));
    after(GRAB_MS, [this] {
        try {
            grab_set();
        } catch (const std::exception&) {
            // Not viewable yet: the dialog works without the grab.
        }
        // Stands outside the try, so the entry gets the focus even when the grab fails.
        number->focus();
    });
}

ui::Widget* WhatsAppDialog::build() {
    Look& look = ctx_.look();
    auto* card = make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 10}, {"pady", 10}});
    card->make<ui::Label>(Record{{"text", "📱  Müştərinin WhatsApp nömrəsi"},
                                 {"font", font_spec(14, true)},
                                 {"text_color", look._text()},
                                 {"wraplength", 284},
                                 {"justify", "left"}})
        ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", Record::array({16, 6})}});
    number = card->make<ui::Entry>(Record{{"height", 42},
                                          {"width", 280},
                                          {"corner_radius", 10},
                                          {"font", font_spec(18)},
                                          {"placeholder_text", WA_SAMPLE_NUMBER}});
    number->pack(Record{{"padx", 18}});
    // The number goes in as the store has it, so the cashier can check or change it; send()
    // converts it.
    if (const std::string phone = customer_phone(); !phone.empty()) number->insert("0", phone);
    number->bind("<Return>", [this](const ui::Event&) {
        send();
        return ui::Flow::Break;
    });
    number->bind("<KP_Enter>", [this](const ui::Event&) {
        send();
        return ui::Flow::Break;
    });
    hint = card->make<ui::Label>(Record{{"text", HINT},
                                        {"font", font_spec(11)},
                                        {"text_color", look._muted()},
                                        {"wraplength", 280},
                                        {"justify", "left"}});
    hint->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", Record::array({6, 0})}});
    send_button = card->make<ui::Button>(Record{{"text", "Göndər (Enter)"},
                                                {"height", 42},
                                                {"corner_radius", 12},
                                                {"fg_color", WA_GREEN},
                                                {"hover_color", WA_GREEN_HOVER},
                                                {"font", font_spec(14, true)}},
                                         [this] { send(); });
    send_button->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({12, 16})}});
    return card;
}

// Gives "" for a sale without a customer, without a store or when the answer is no record, and the
// entry then starts empty.
std::string WhatsAppDialog::customer_phone() const {
    const std::string cid = text_of(member(sale_, "customer_id"));
    StoreInterface* store = ctx_.shop_store();
    if (cid.empty() || !store) return "";
    try {
        const Record customer = store->get_customer(cid);
        return customer.is_object() ? text_of(member(customer, "phone")) : "";
    } catch (const std::exception&) {
        return "";  // a till without its server: the cashier types the number
    }
}

void WhatsAppDialog::send() {
    const std::string to = _wa_number(number->get());
    if (to.empty()) {
        // The dialog stays open with the typed number in place, and the hint turns into the error
        // text.
        hint->configure(
            Record{{"text", std::string("Nömrəni düzgün yazın (məs. ") + WA_SAMPLE_NUMBER + ")"},
                   {"text_color", COLOR_RED}});
        return;
    }
    AppContext& ctx = ctx_;
    // Uses the "standart" template whatever the shop has chosen for its text file. The message and
    // the audit text are both made before close(), since they need the sale.
    const std::string message = whatsapp_message(
        receipt_text(sale_, receipt_template_of("standart"), ctx.desk().receipt_sources()));
    const std::string details = "Çek " + upper_ascii(text_of(member(sale_, "id"))) + " → +" + to;
    close();  // the object ends here: only locals from now on
    // May throw, and then no audit entry is written.
    _wa_open(ctx, to, message);
    if (StoreInterface* store = ctx.shop_store())
        store->audit("Çek WhatsApp-a göndərildi", details);
}

void WhatsAppDialog::close() { release_and_destroy(); }

// The main window owns the dialog; `parent` is just the window it is kept above.
WhatsAppDialog* _send_whatsapp(AppContext& ctx, const Record& sale, ui::Window* parent) {
    ui::Window* main = receipt_owner(ctx);
    if (!main) return nullptr;
    return main->make<WhatsAppDialog>(ctx, sale, parent);
}

}  // namespace varokan::app
