/*
 * Builds the settings page that switches the phone service on or off, lists the joined phones,
 * joins new ones and leads to the waiting counts. The page is a snapshot: it reads the store and
 * the bridge once while building, and a change is shown by opening it afresh. Calls to the relay
 * run as busy work that can outlast the page, so their callbacks hold the window's context, a
 * share of the bridge and a weak pointer telling whether the page still lives. A count of these
 * calls keeps the switch from being turned off while one runs.
 */
#include "app/screens/settings/vrmobil/phone_app_page.h"

#include <atomic>
#include <cmath>
#include <stdexcept>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/cards.h"
#include "app/kits/settings_kit.h"
#include "app/kits/window_kits.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/net_services.h"
#include "app/screens/phone_counts/phone_bridge_of.h"
#include "app/screens/phone_counts/phone_counts_window.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/settings/vrmobil/pairing_qr_window.h"
#include "app/shell/screen_memory.h"
#include "net/vrbridge.h"
#include "net/vrbridge_bridge.h"
#include "store/clock.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/option_records.h"
#include "ui/scrollable_frame.h"
#include "ui/tcl.h"
#include "ui/variable.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

constexpr const char* PHONE_APP_TITLE = "Varokan Mobil";
constexpr const char* PHONE_APP_KEY = "vrmobil";
constexpr int REOPEN_AFTER_TOGGLE_MS = 50;

// One count for the whole program rather than a page member, because a call goes on when its page
// is replaced and the next page's switch must still see it.
std::atomic<int> relay_calls{0};

// Counts one relay call for as long as it lives.
struct RelayCallMark {
    // A copied mark would skip this constructor yet run the destructor and upset the count, so the
    // callbacks share a single mark through a shared_ptr.
    RelayCallMark() { ++relay_calls; }
    ~RelayCallMark() { --relay_calls; }
};

// The running bridge for a relay call, or the refusal the warning box shows.
net::MobileBridge& bridge_for_call(net::MobileBridge* bridge) {
    if (!bridge) throw std::runtime_error(NO_BRIDGE_TEXT);
    return *bridge;
}

}  // namespace

// With seen at 1000, a now of 1170 gives 170 / 60, floored to 2, and so "● indi"; 1180 gives
// exactly 3 and "3 dəq əvvəl"; from 4600 on it is 60 or more and the date and time appear. A stamp
// ahead of this computer's clock gives negative minutes and also reads "● indi".
std::string phone_last_contact(double seen, double now_s) {
    // Written as a negation so that NaN, like zero and negative stamps, counts as no contact.
    if (!(seen > 0)) return "";
    const double minutes = std::floor((now_s - seen) / 60.0);
    if (minutes < 3) return "● indi";
    if (minutes < 60) return std::to_string(static_cast<int>(minutes)) + " dəq əvvəl";
    const auto at = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seen)));
    return format_local(at, "%d.%m %H:%M");
}

// Callbacks test whether their weak pointer still locks, not the value of the flag, so the page
// has to remain its only lasting owner; a strong copy kept in a callback would make a dead page
// look alive.
PhoneAppPage::~PhoneAppPage() { *alive_ = false; }

int PhoneAppPage::relay_calls_running() { return relay_calls.load(); }

void PhoneAppPage::build(ui::ScrollableFrame* body) {
    StoreInterface& s = store();
    SettingsCard* card = kit()._s_card(
        body, 0, 0, "📲  Varokan Mobil",
        "Telefona «Varokan Mobil» tətbiqini istehsalçının saytından yükləyin (tezliklə Play Market-də də "
        "olacaq), sonra «Telefon qoş» düyməsini basın və QR kodu telefonla oxudun. Telefon seçdiyiniz işçinin "
        "hüquqları ilə işləyir.",
        2);
    // Only "1" means on; a missing entry reads as off, and toggle() stores an empty text for off.
    const bool on = text_of(s.get_meta(net::vrbridge::ON_KEY, "")) == "1";
    on_ = std::make_unique<ui::Variable>(on ? "1" : "0");
    // The status line is made before the switch, whose action writes to it, but packed after the
    // row so that it stands below it.
    status_ = card->make<ui::Label>(Record{{"text", ""},
                                           {"font", font_spec(12)},
                                           {"justify", "left"},
                                           {"anchor", "w"},
                                           {"wraplength", 700}});
    SettingsRow* row =
        kit()._s_row(card, "Varokan Mobil açıq", "söndürüləndə telefonlar yenilənmir, qaimə qəbul olunmur");
    kit()._s_switch(row, on_->name(), [this] { toggle(); });
    status_->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", pad(4, 0)}});
    if (on) relay_status(card);
    // While the service is off the page ends here, without the phones and counts cards.
    if (!on) return;
    phones_card(body);
    counts_card(body);
}

void PhoneAppPage::relay_status(SettingsCard*) {
    const net::MobileBridge* bridge = phone_bridge_of(ctx());
    if (!bridge) return;
    // An error outranks an earlier success, so a link that worked once and then failed shows red.
    // A last_ok() of 0 means no success yet and gives the grey "being checked" line.
    const std::string error = bridge->last_error();
    if (!error.empty())
        status_->configure(Record{{"text", "✗ " + error}, {"text_color", COLOR_RED}});
    else if (bridge->last_ok() != 0)
        status_->configure(Record{{"text", "✓ Varokan saytı ilə əlaqə var"}, {"text_color", COLOR_EMERALD}});
    else
        status_->configure(
            Record{{"text", "… Varokan saytı ilə əlaqə yoxlanılır"}, {"text_color", ctx().look()._muted()}});
}

void PhoneAppPage::phones_card(ui::ScrollableFrame* body) {
    StoreInterface& s = store();
    const Record phones = net::vrbridge::devices(s);
    // The store knows which phones are joined; the bridge knows which have been in touch. The
    // bridge's records are keyed by device here so each stored phone can be matched to its own,
    // and a phone without one gets an empty record.
    Record online = Record::object();
    if (const net::MobileBridge* bridge = phone_bridge_of(ctx()))
        for (const Record& r : bridge->devs_online()) online[field(r, "dev")] = r;
    SettingsCard* card =
        kit()._s_card(body, 1, 0, "📱  Telefonlar (" + std::to_string(phones.size()) + ")", "", 2);
    if (phones.empty())
        card->make<ui::Label>(Record{{"text", "Hələ telefon qoşulmayıb."},
                                     {"font", font_spec(13)},
                                     {"text_color", ctx().look()._muted()},
                                     {"anchor", "w"}})
            ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", pad(4, 8)}});
    for (const auto& [dev, phone] : phones.items())
        phone_row(card, dev, phone, online.contains(dev) ? online[dev] : Record::object());
    pair_bar(card);
}

void PhoneAppPage::phone_row(SettingsCard* card, const std::string& dev, const Record& phone,
                             const Record& online) {
    StoreInterface& s = store();
    const std::string username = field(phone, "user");
    Record user = s.get_user(username);
    // A phone can outlast its employee's account: the row then shows the stored user name in place
    // of the full name and a dash for the role.
    const bool known = user.is_object() && !user.empty();
    std::string who = known ? field(user, "full_name") : "";
    if (who.empty()) who = username;
    const std::string role = known ? text_of(s.role_base(member(user, "role"))) : "—";
    const std::string seen = phone_last_contact(number_of(member(online, "seen")),
                                                std::chrono::duration<double>(now().time_since_epoch()).count());
    std::string name = field(phone, "name");
    if (name.empty()) name = "Telefon";
    SettingsRow* row = kit()._s_row(card, "📱  " + name, who + " · " + role + (seen.empty() ? "" : " · " + seen));
    // The device key and name are captured by value, since the records they come from end with the
    // building of the page.
    _btn2(ctx().look(), row, "Ayır", [this, dev, name] { rm(dev, name); }, 32, 80, COLOR_RED)
        ->pack(Record{{"side", "right"}, {"padx", 14}});
}

void PhoneAppPage::pair_bar(SettingsCard* card) {
    const Look& look = ctx().look();
    // Only active employees can be given a phone. The list is kept as a member because the menu
    // holds bare full names, and pair() has to find the employee's record again from the chosen
    // one.
    employees_.clear();
    for (const Record& u : store().list_users())
        if (truth_of(member(u, "active"))) employees_.push_back(u);
    Record names = Record::array();
    for (const Record& u : employees_) names.push_back(field(u, "full_name"));
    // The dash only keeps the menu from being empty; with no employees pair() matches nothing and
    // returns.
    if (names.empty()) names.push_back("—");
    // The signed-in user is preselected, and the first active employee only if that user has no
    // full name.
    std::string first = field(ctx().signed_in_user(), "full_name");
    if (first.empty() && !employees_.empty()) first = field(employees_.front(), "full_name");
    chosen_ = std::make_unique<ui::Variable>(first);

    auto* bar = card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    bar->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", pad(8, 14)}});
    bar->make<ui::Label>(Record{{"text", "İşçi:"}, {"font", font_spec(13)}, {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    chooser_ = bar->make<ui::OptionMenu>(
        Record{{"values", names}, {"variable", chosen_->name()}, {"width", 200}, {"height", 36}, {"corner_radius", 10}});
    chooser_->set(first);
    chooser_->pack(Record{{"side", "left"}, {"padx", 8}});
    bar->make<ui::Button>(Record{{"text", "＋  Telefon qoş (QR)"},
                                 {"height", 38},
                                 {"corner_radius", 12},
                                 {"fg_color", COLOR_EMERALD},
                                 {"hover_color", COLOR_EMERALD_HOVER},
                                 {"font", font_spec(13, true)}},
                          [this] { pair(); })
        ->pack(Record{{"side", "left"}});
}

void PhoneAppPage::counts_card(ui::ScrollableFrame* body) {
    SettingsCard* card = kit()._s_card(body, 2, 0, "🧮  Telefondan sayımlar",
                                       "Telefonla sayılan mallar burada gözləyir — təsdiq edəndə inventarizasiya "
                                       "sənədi yaranır (yalnız sayılan malların qalığı dəyişir).",
                                       2);
    const size_t waiting = net::vrbridge::counts(store()).size();
    SettingsRow* row = kit()._s_row(card, "Gözləyən sayım: " + std::to_string(waiting));
    // The weak pointer travels through the button into the counts window's callback, which may run
    // after this page has been replaced. The rebuild goes through a timer of 0 ms, so the callback
    // returns before the page's widgets are torn down.
    std::weak_ptr<bool> alive = alive_;
    _btn2(ctx().look(), row, "Bax…",
          [this, alive] {
              // The number shown follows what the window left.
              open_phone_counts(ctx(), [this, alive](size_t) {
                  if (!alive.expired()) reopen_later(0);
              });
          },
          34, 110)
        ->pack(Record{{"side", "right"}, {"padx", 14}});
}

// For callbacks that come seconds later: the page must still live, tested first because
// still_shown() uses it, and still be in view, or the rebuild would pull the user back from
// another screen.
std::function<void()> PhoneAppPage::rebuild_when_shown() {
    return [this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock() && still_shown()) reopen();
    };
}

bool PhoneAppPage::still_shown() const {
    // Both tests are needed: set_cur remembers the last settings page even after the user has left
    // for another view.
    return ctx().memory().set_cur == PHONE_APP_KEY && ctx().view_now() == "settings";
}

void PhoneAppPage::reopen_later(int ms) {
    // The timer belongs to Tk and not to the page, so it can fire after the page is gone; the weak
    // pointer then turns it into nothing.
    ui::Tk::get().after(ms, [this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock()) reopen();
    });
}

void PhoneAppPage::toggle() {
    // The switch has already flipped when this runs, so on is the wanted state and each refusal
    // below has to put the variable back.
    const bool on = on_->on();
    if (!ctx()._is_admin() && !ctx()._is_service()) {
        on_->set_on(!on);
        status_->configure(Record{{"text", "✗ Bu iş yalnız Admin üçündür"}, {"text_color", COLOR_RED}});
        return;
    }
    // Turning off stops the bridge, which a running call still needs, so it is refused until the
    // count is back to zero. Turning on is not held up.
    if (!on && relay_calls_running() > 0) {
        on_->set_on(true);
        status_->configure(Record{{"text", "Telefonla iş gedir — bitəndən sonra söndürün"},
                                  {"text_color", COLOR_AMBER}});
        return;
    }
    StoreInterface& s = store();
    try {
        // The setting is stored before the bridge is touched: if the store fails, the switch goes
        // back and the bridge stays as it was, so the two do not part.
        s.set_meta(net::vrbridge::ON_KEY, on ? "1" : "");
    } catch (const std::exception& e) {
        on_->set_on(!on);
        status_->configure(Record{{"text", std::string("✗ ") + e.what()}, {"text_color", COLOR_RED}});
        return;
    }
    if (NetServices* net = phone_net_services(ctx())) {
        if (on)
            net->_start_bridge(s);
        else
            net->_stop_bridge();
    }
    // The short delay lets the switch's own action finish before the rebuild replaces the switch;
    // the new page then shows or omits the cards to match.
    reopen_later(REOPEN_AFTER_TOGGLE_MS);
}

void PhoneAppPage::rm(const std::string& dev, const std::string& name) {
    if (!ctx().dialogs().ask_yes_no(PHONE_APP_TITLE,
                                    "«" + name + "» ayrılsın? Telefon daha məlumat ala bilməyəcək."))
        return;
    AppContext& c = ctx();  // the page may be gone when the work ends; the window is not
    // A share of the bridge, so that it outlives the work even if its owner lets go of it. A null
    // one is passed on too: the work throws for it, and the refusal arrives like any other
    // failure.
    std::shared_ptr<net::MobileBridge> bridge = phone_bridge_share(c);
    // Both callbacks hold the mark, so the call counts as running from here until the last of them
    // is destroyed, not merely until the relay answers.
    auto mark = std::make_shared<RelayCallMark>();
    c.kits().dialog_kit()._busy_run(
        "Telefon ayrılır…",
        [bridge, dev, mark]() -> Record {
            bridge_for_call(bridge.get()).revoke(dev);
            return Record::object();
        },
        [this, &c, alive = std::weak_ptr<bool>(alive_), mark](const Record& r) {
            const std::string err = field(r, "err");
            if (!err.empty()) c.dialogs().warning(PHONE_APP_TITLE, err);
            // Reopened after a failure as well, so the list again shows what the store holds.
            if (alive.lock()) reopen();
        });
}

void PhoneAppPage::pair() {
    const std::string wanted = chosen_ ? chosen_->get() : "";
    const Record* employee = nullptr;
    // The first match wins, so of two employees with the same full name the one listed earlier is
    // taken.
    for (const Record& u : employees_)
        if (!employee && field(u, "full_name") == wanted) employee = &u;
    if (!employee) return;
    // Copied out because employee points into employees_, which ends with the page while the work
    // may still run.
    const std::string username = field(*employee, "username");
    const std::string full_name = field(*employee, "full_name");
    AppContext& c = ctx();  // the page may be gone when the work ends; the window is not
    std::shared_ptr<net::MobileBridge> bridge = phone_bridge_share(c);
    auto mark = std::make_shared<RelayCallMark>();
    c.kits().dialog_kit()._busy_run(
        "QR kod hazırlanır…",
        [bridge, username, mark]() -> Record { return Record{{"text", bridge_for_call(bridge.get()).new_pair(username)}}; },
        [this, &c, alive = std::weak_ptr<bool>(alive_), full_name, mark](const Record& r) {
            const std::string err = field(r, "err");
            // An answer without a text is handled as a failure too, so no window opens without a
            // code to show.
            if (!err.empty() || !r.contains("text")) {
                c.dialogs().warning(PHONE_APP_TITLE, err);
                return;
            }
            // Another page shown meanwhile still gets the window, with nothing to rebuild.
            open_pairing_qr(c, field(r, "text"), full_name,
                            alive.expired() ? std::function<void()>() : rebuild_when_shown());
        });
}

}  // namespace varokan::app
