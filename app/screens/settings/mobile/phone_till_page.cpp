/*
 * Builds the phone till page from the store's settings and carries out its switch and its new join
 * code. build sets remote_, port_, on_ and live_ first, because the rows and cards made after them
 * read these fields. The actions write to the store before they touch the running network
 * services, so a failed write leaves the services as they were. They then reopen the page, and the
 * new build shows the stored state. Work that finishes later holds a weak pointer to alive_ and
 * checks it before using the page.
 */
#include "app/screens/settings/mobile/phone_till_page.h"

#include "app/app_context.h"
#include "app/kits/cards.h"
#include "app/kits/settings_kit.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/main_window.h"
#include "app/net_services.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/settings/mobile/phone_till_addresses.h"
#include "net/lan_discovery.h"
#include "net/mobile_server.h"
#include "net/network_config.h"
#include "store/digest.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/qr_picture.h"
#include "ui/scrollable_frame.h"
#include "ui/switch.h"
#include "ui/tcl.h"
#include "ui/variable.h"

namespace varokan::app {

namespace {

// Sides of the QR pictures: the first address, the one ranked best, gets the big one and the
// second the small one.
constexpr int QR_BIG = 150, QR_SMALL = 110;

Record mono(int size) { return Record::array({"Consolas", size, "bold"}); }

}  // namespace

// The static is made at the first call and returned by reference, so a function set through it is
// seen by later calls in the whole process.
PhoneTillPageLinks& phone_till_page_links() {
    static PhoneTillPageLinks links;
    return links;
}

// Defined here and not in the header, where ui::Variable is only declared: the unique_ptr needs
// the complete type to delete it.
PhoneTillPage::~PhoneTillPage() = default;

// A function set in the links wins; otherwise the context must be the main window. In another
// context the result is null, so callers test it before use.
NetServices* PhoneTillPage::services() const {
    if (phone_till_page_links().services) return phone_till_page_links().services();
    auto* window = dynamic_cast<MainWindow*>(&ctx());
    return window ? &window->net_services() : nullptr;
}

void PhoneTillPage::build(ui::ScrollableFrame* body) {
    StoreInterface& s = store();
    remote_ = !s.is_local();
    card_ = kit()._s_card(body, 0, 0, "📱  Telefon kassası",
                          "Telefon brauzerdə ünvanı açır, bir dəfə birləşmə kodu ilə qoşulur, sonra satıcı adını "
                          "seçib öz PIN-i ilə girir. Qiymət, stok və endirim kompüterdə yoxlanır.");
    port_ = net::phone_till_port(s);
    const bool on = text_of(s.get_meta("mobile_on", "")) == "1";
    // Must exist before the switch below, which is tied to it by name. It holds "1" or "0", while
    // the store keeps "1" for on and an empty text for off.
    on_ = std::make_unique<ui::Variable>(on ? "1" : "0");
    // Made now but packed after the rows, which puts it beneath them on the card.
    status_ = card_->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"anchor", "w"}, {"justify", "left"}});
    SettingsRow* row = kit()._s_row(card_, "Mobil kassa açıq", "söndürüləndə telefonlar satış edə bilmir");
    kit()._s_switch(row, on_->name(), [this] { toggle(); });

    PhoneTillPlace place;
    place.lan_client = remote_;
    place.port = port_;
    place.https = trim(text_of(s.get_meta("mobile_https", "")));
    // A LAN client shows the server's host from the network file, since phones connect to the
    // server and not to this computer. Elsewhere the computer's own addresses are used, unless the
    // links supply others.
    if (remote_) {
        place.server_host = net::cfg_text(net::load_config(), "host");
    } else {
        const auto& ips = phone_till_page_links().local_ips;
        place.ips = ips ? ips() : net::local_ips();
    }
    const std::vector<std::string> addresses = phone_till_addresses(place);
    NetServices* net = services();
    // A LAN client starts no service to ask about, so it counts as live; otherwise the phone till
    // must really be running here. address_rows reads this for its colour, so it is set first.
    live_ = remote_ || (net && net->_mobile_running());
    address_rows(addresses);
    if (!remote_) https_row(!place.https.empty());
    code_row();
    // `on` is the stored setting, not the service's state: the codes also appear when the service
    // is not running, together with the warning below.
    if (!remote_ && on) qr_codes(addresses);
    status_->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", pad(4, 12)}});
    SettingsPageKit::_s_wrap(card_, {status_});
    // Set on but not running, as after a failed start. A LAN client never gets here, because its
    // live_ is true.
    if (on && !live_) set_status("✗ Xidmət işləmir — açarı söndürüb yenidən yandırın", COLOR_RED);
    phones_card(body);
    pin_card(body);
    branches_card(body);
    printer_card(body);
}

void PhoneTillPage::address_rows(const std::vector<std::string>& addresses) {
    const Look& look = ctx().look();
    // The accent colour marks addresses that should answer now; with the switch off or the service
    // down they stay muted.
    const std::string color = live_ && on_->on() ? look._accent() : look._muted();
    for (const std::string& address : addresses) {
        SettingsRow* row = kit()._s_row(card_, phone_address_label(address), "brauzerin ünvan sətrinə yazın");
        row->make<ui::Label>(Record{{"text", address}, {"font", mono(15)}, {"text_color", color}})
            ->pack(Record{{"side", "right"}, {"padx", 14}});
    }
}

void PhoneTillPage::https_row(bool stored) {
    SettingsRow* row = kit()._s_row(card_, "🔒 Oflayn açılış (HTTPS)",
                                    "Tailscale ilə https ünvanı: telefonda səhifə əlaqə olmasa da açılır");
    // The press asks for the opposite of what is stored: with an address kept the button reads
    // "Söndür" and calls switch_https(false).
    _btn2(ctx().look(), row, stored ? "Söndür" : "Qur", [this, stored] { switch_https(!stored); }, 32, 90,
          stored ? COLOR_RED : COLOR_BLUE)
        ->pack(Record{{"side", "right"}, {"padx", 14}});
}

void PhoneTillPage::code_row() {
    SettingsRow* row = kit()._s_row(card_, "Birləşmə kodu", "telefonu qoşanda bir dəfə soruşulur");
    // Packed to the right before the code, so the button takes the outer edge and the code stands
    // to its left.
    _btn2(ctx().look(), row, "Yeni kod", [this] { new_code(); }, 32, 90, COLOR_AMBER)
        ->pack(Record{{"side", "right"}, {"padx", 14}});
    const std::string code = text_of(store().get_meta("net_token", ""));
    row->make<ui::Label>(Record{{"text", code.empty() ? "—" : code}, {"font", mono(18)},
                                {"text_color", ctx().look()._text()}})
        ->pack(Record{{"side", "right"}, {"padx", 8}});
}

void PhoneTillPage::qr_codes(const std::vector<std::string>& addresses) {
    // Pictures are a help beside the addresses: anything that fails here leaves them out.
    try {
        const Look& look = ctx().look();
        auto* frame = card_->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
        frame->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", pad(8, 4)}});
        // Two pictures at most, from the head of the list: with an HTTPS address stored these are
        // that address and the best ranked IP.
        for (size_t i = 0; i < addresses.size() && i < 2; ++i) {
            const int side = i == 0 ? QR_BIG : QR_SMALL;
            const ui::Pixels qr = ui::qr_pixels(addresses[i], side);
            // An address that gives no picture is passed over before its column is made, so no
            // empty column remains and the next address still gets its turn.
            if (qr.empty()) continue;
            auto* column = frame->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
            column->pack(Record{{"side", "left"}, {"anchor", "n"}, {"padx", pad(0, 16)}});
            // Kept in the page's qr_ before the label takes its image, so the picture outlives
            // this loop.
            qr_.push_back(ui::ThemedImage::from_pixels(qr, side, side));
            column->make<ui::Label>(Record{{"text", ""}, {"image", qr_.back().option_for(*column)}})->pack();
            column->make<ui::Label>(Record{{"text", phone_address_caption(addresses[i])},
                                           {"font", font_spec(11, i == 0)},
                                           {"text_color", i == 0 ? look._text() : look._muted()},
                                           {"wraplength", 170},
                                           {"justify", "left"}})
                ->pack(Record{{"pady", pad(4, 0)}});
        }
        // Follows the loop, so the hint appears even when both addresses gave no picture; an
        // exception above skips it.
        card_->make<ui::Label>(Record{{"text", "Açılmırsa: telefon həmin Wi-Fi-a qoşulu olsun (mobil internet yox), "
                                               "Wi-Fi \"qonaq\" şəbəkəsi olmasın."},
                                      {"font", font_spec(11)},
                                      {"text_color", look._muted()},
                                      {"wraplength", 330},
                                      {"justify", "left"}})
            ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", pad(4, 4)}});
    } catch (const std::exception&) {
    }
}

void PhoneTillPage::set_status(const std::string& text, const std::string& color) {
    // The label exists from build on; before that the call does nothing.
    if (status_) status_->configure(Record{{"text", text}, {"text_color", color}});
}

void PhoneTillPage::toggle() {
    // The variable already holds the new position when this runs, which is why a failed write sets
    // it back to !on.
    const bool on = on_->on();
    StoreInterface& s = store();
    try {
        // Off is stored as an empty text; build takes nothing but "1" for on.
        s.set_meta("mobile_on", on ? "1" : "");
    } catch (const std::exception& e) {
        on_->set_on(!on);
        set_status(std::string("✗ ") + e.what(), COLOR_RED);
        return;
    }
    // On a LAN client the setting is stored on the server, and no service here is started or
    // stopped.
    if (remote_) {
        set_status("Dəyişiklik server kompüterində proqram yenidən açılanda tətbiq olunur.", ctx().look()._muted());
        return;
    }
    NetServices* net = services();
    if (on) {
        const std::string failed = net ? net->_start_mobile_now(s) : "";
        if (failed.empty())
            set_status("✓ Mobil kassa işləyir", COLOR_EMERALD);
        else
            set_status("✗ " + failed, COLOR_RED);
    } else {
        if (net) net->_stop_mobile();
        set_status("Mobil kassa söndürüldü — telefonlar qoşula bilmir", ctx().look()._muted());
    }
    // The page may be gone by then (another page opened): the timer checks first.
    ui::Tk::get().after(50, [this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock()) reopen();
    });
}

void PhoneTillPage::new_code() {
    const std::string code = random_digits(6);
    try {
        // Stored before the services hear of it: if the write fails, the old code stays in force
        // and on the screen.
        store().set_meta("net_token", code);
    } catch (const std::exception& e) {
        set_status(std::string("✗ ") + e.what(), COLOR_RED);
        return;
    }
    // Hands the new code to the network services, when there are any, without waiting for a
    // restart.
    if (NetServices* net = services()) net->_lan_join_code(code);
    reopen();
}

}  // namespace varokan::app
