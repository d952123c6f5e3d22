// The cards of the phone till page below its till card: the paired phones (online or not,
// last use, removal), the sellers' phone PINs and the letters of a phone's own printer.
// Everything written goes through the store's operations, which an administrator's session
// may call; a removed phone's logins end with it wherever the phone till runs.
#include <set>

#include "app/dialogs/dialogs_service.h"
#include "app/kits/cards.h"
#include "app/kits/settings_kit.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/net_services.h"
#include "app/screens/settings/mobile/phone_till_page.h"
#include "devices/charsets.h"
#include "store/clock.h"
#include "store/store_interface.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/settings/mobile/phone_branch_links.h"
#include "net/client_store.h"
#include "net/network_config.h"
#include "platform/browser.h"
#include "platform/platform.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/option_records.h"
#include "ui/label.h"
#include "ui/qr_picture.h"
#include "ui/option_menu.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {

namespace {

// "dd.mm HH:MM" of a phone's last login; "hələ girilməyib" before the first; a text that
// reads as no time is shown as stored.
std::string last_use_text(const std::string& last) {
    if (last.empty()) return "hələ girilməyib";
    const auto wall = read_wall_time(last);
    // A text that parses as a date without a time is also shown as stored; has_time is read only
    // after the parse is known to have succeeded.
    return wall && wall->has_time ? dm_hm_text(*wall) : last;
}

}  // namespace

std::string phone_last_use_line(const Record& device) {
    const std::string user = field(device, "user");
    // A login at 14:20 on 5 March by "kassir1" gives "son: 05.03 14:20 · kassir1". Without a user
    // the separator is dropped together with the name.
    return "son: " + last_use_text(field(device, "last")) + (user.empty() ? "" : " · " + user);
}

void PhoneTillPage::phones_card(ui::ScrollableFrame* body) {
    StoreInterface& s = store();
    const Records devices = s.mobile_devices();
    SettingsCard* card =
        kit()._s_card(body, 0, 1, "📲  Telefonlar (" + std::to_string(devices.size()) + ")",
                      "Telefon itsə və ya işçi çıxsa — buradan silin, o telefon bir daha qoşula bilməz.");
    // services() may return null, and the set is then empty, so each phone below gets the white
    // mark. The set holds phone ids, which is why the loop looks up the id and not the name.
    NetServices* net = services();
    const std::set<std::string> online = net ? net->_mobile_online() : std::set<std::string>{};
    // The card is already made with a count of 0, so an empty list still shows how to pair a first
    // phone.
    if (devices.empty()) {
        kit()._s_row(card, "Hələ telefon qoşulmayıb", "telefonda ünvanı açıb birləşmə kodunu yazın");
        return;
    }
    for (const Record& d : devices) {
        const std::string id = field(d, "id"), name = field(d, "name");
        SettingsRow* row = kit()._s_row(card, (online.count(id) ? "🟢 " : "⚪ ") + name, phone_last_use_line(d));
        // The id and the name are captured by value: the button is pressed long after this loop's
        // variables are gone.
        _btn2(ctx().look(), row, "Sil", [this, id, name] { remove_phone(id, name); }, 32, 70, COLOR_RED)
            ->pack(Record{{"side", "right"}, {"padx", 14}});
    }
}

// Works by id; the name serves the question alone, so of two phones with the same name the one
// whose row was pressed is removed.
void PhoneTillPage::remove_phone(const std::string& id, const std::string& name) {
    if (!ctx().dialogs().ask_yes_no("Telefonu sil", "«" + name +
                                                        "» silinsin? Bu telefon bir daha qoşula bilməyəcək "
                                                        "(yenidən birləşmə kodu ilə qoşmaq olar)."))
        return;
    try {
        // The store tells the running phone till, which ends the phone's logins at once.
        store().mobile_remove_device(id);
    } catch (const std::exception& e) {
        // Returns without reopening: a rebuilt page starts with an empty status line, and the
        // reason for the failure would be lost.
        set_status(std::string("✗ ") + e.what(), COLOR_RED);
        return;
    }
    // The rows were made from the list read in build, so the removed phone leaves the screen
    // through a new build. It comes last, after the store has accepted the removal.
    reopen();
}

// The page keeps no PIN itself. A row gets two callbacks, one that asks the store about the user's
// PIN and one that hands a new PIN to the store, so the saving is done by the row's own machinery.
void PhoneTillPage::pin_card(ui::ScrollableFrame* body) {
    StoreInterface& s = store();
    SettingsCard* card = kit()._s_card(
        body, 1, 0, "🔢  Mobil PIN kodları",
        "Telefondan yalnız PIN-i olan işçi girə bilər (4–6 rəqəm). Boş xana — PIN dəyişmir, ✕ — silir.");
    for (const Record& u : s.list_users()) {
        if (!truth_of(member(u, "active"))) continue;
        const std::string username = field(u, "username");
        // Capturing the local reference s by reference binds to the store object itself, so the
        // callbacks stay valid after this method returns, as long as the store lives. The username
        // is copied because it belongs to one turn of the loop.
        kit()._s_code_row(
            card, field(u, "full_name"), [&s, username] { return s.mobile_pin_set(username); },
            [&s, username](const std::string& pin) { s.set_mobile_pin(username, pin); }, "PIN", "yoxdur", 6);
    }
}

void PhoneTillPage::printer_card(ui::ScrollableFrame* body) {
    SettingsCard* card = kit()._s_card(
        body, 1, 1, "🖨  Mobil printer",
        "Android telefonda pulsuz RawBT tətbiqini yazın və Bluetooth printeri onda seçin — telefonda \"Mobil "
        "printer\" seçiləndə çek oraya gedir. iPhone-da mağaza printeri və ya WhatsApp çeki istifadə edin.");
    SettingsRow* row = kit()._s_row(card, "Hərflər", "ç ş ğ düz çıxmırsa — Latın hərfləri");
    // The menu works with titles while the store keeps codes: charset_title turns the code into a
    // title on loading, and charset_code turns the chosen title back on saving. Both must come
    // from the same table as the values listed here.
    auto* menu = row->make<ui::OptionMenu>(Record{{"values", devices::charset_titles()},
                                                  {"width", 200},
                                                  {"height", 32},
                                                  {"corner_radius", 10}});
    // A code this program does not know shows (and saves) the Latin letters, which every
    // printer prints.
    menu->set(devices::charset_title(text_of(store().get_meta("mobile_charset", ""))));
    menu->pack(Record{{"side", "right"}, {"padx", 14}});
    charset_menu_ = menu;
    // Nothing is written when a choice is made. The saver is queued with the kit and reads the
    // menu when it runs, so it stores the choice of that moment; it reaches the menu through this
    // page, and both must still exist then.
    kit()._set_savers.push_back([this] {
        store().set_meta("mobile_charset", devices::charset_code(charset_menu_->get()));
        return std::string();
    });
}

void PhoneTillPage::branches_card(ui::ScrollableFrame* body) {
    // Null when the shop's store has no client link. The host is then passed on as nullopt, and
    // phone_branches_link decides from the network file and that value whether there is a link to
    // offer.
    const net::ClientLink* client = net::client_link(ctx().shop_store());
    const PhoneBranchLink made =
        phone_branches_link(net::load_config(), client ? std::optional<std::string>(client->host()) : std::nullopt);
    // Without a link the page gets no branch card at all, so the address can be dereferenced
    // below.
    if (!made.link) return;
    // A copy of its own, since the button callbacks outlive `made`, which ends with this method.
    const std::string link = *made.link;
    SettingsCard* card = kit()._s_card(
        body, 2, 0, "🏪  Filiallar telefonda (" + std::to_string(made.stores.size()) + ")",
        "Müdir topdan mal almağa gedəndə telefonda filialı seçir, malı skanerlə və ya axtarışla yazır, "
        "\"Qəbulu təsdiqlə\" basan kimi qaimə həmin filiala düşür. Linki öz telefonunuza göndərin və açın — "
        "filiallar siyahısı telefonda yadda qalır.");
    for (const Record& s : made.stores)
        kit()._s_row(card, net::cfg_text(s, "name"), net::cfg_text(s, "host") + ":8780");
    SettingsRow* row =
        kit()._s_row(card, "Telefon üçün link", "hər filialda: Mobil kassa açıq, sizin mobil PIN-iniz təyin olunub");
    // The callbacks hold the application context instead of this page, so they depend on nothing
    // the page owns.
    AppContext& app = ctx();
    // Packed to the right before "Kopyala", so it takes the outer edge and the copy button stands
    // to its left.
    _btn2(app.look(), row, "WhatsApp",
          [&app, link] {
              // The platform may offer no browser; the press then does nothing.
              if (app.os().browser) app.os().browser->open_url(phone_branch_share_url(link));
          },
          32, 100, COLOR_EMERALD)
        ->pack(Record{{"side", "right"}, {"padx", pad(8, 14)}});
    _btn2(app.look(), row, "Kopyala",
          [&app, link] {
              ui::clipboard_set(link);
              app.dialogs().info("Link", "Link kopyalandı — WhatsApp-da özünüzə göndərin.");
          },
          32, 90, COLOR_BLUE)
        ->pack(Record{{"side", "right"}});
    // Comes after the buttons are packed, so whatever happens to the picture leaves them in place.
    branch_link_qr(card, link);
}

// Adds the picture and its hint to the branch card. Both labels are made after the empty check, so
// a link that gives no picture leaves no lone hint behind.
void PhoneTillPage::branch_link_qr(SettingsCard* card, const std::string& link) {
    // A help beside the buttons: a link too long for a QR code, or any failure, leaves it out.
    try {
        constexpr int SIDE = 150;
        const ui::Pixels qr = ui::qr_pixels(link, SIDE);
        if (qr.empty()) return;
        // The picture goes into the page's qr_ first and the label takes its image option from
        // that stored element. A local picture would end with this method while the label still
        // shows it.
        qr_.push_back(ui::ThemedImage::from_pixels(qr, SIDE, SIDE));
        card->make<ui::Label>(Record{{"text", ""}, {"image", qr_.back().option_for(*card)}})
            ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", pad(8, 0)}});
        card->make<ui::Label>(Record{{"text", "və ya telefonun kamerası ilə oxudun"},
                                     {"font", font_spec(11)},
                                     {"text_color", ctx().look()._muted()}})
            ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", pad(0, 8)}});
    } catch (const std::exception&) {
    }
}

}  // namespace varokan::app
