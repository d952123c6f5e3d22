// The bridge's loop, its exchange cycle with the relay, the snapshots and pairing.
#include "net/vrbridge_bridge.h"

#include <pthread.h>

#include <chrono>
#include <stdexcept>

#include "net/main_thread_invoker.h"
#include "net/maker_site.h"
#include "net/mobile_rows.h"
#include "net/net_log.h"
#include "net/vrbridge_seal.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/digest.h"
#include "store/errors.h"
#include "store/phone_devices.h"
#include "store/phone_receipt.h"
#include "store/sale_discount_check.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::net {

namespace {

constexpr size_t PAIR_CODE_DIGITS = 10;
constexpr size_t SHOP_NAME_CHARS = 40;
constexpr const char* STOPPED = "Körpü dayandırılıb";

// Called once, from the constructor, so a later change of the stored address doesn't reach a
// bridge that already exists.
std::string bridge_url(StoreInterface& store, std::string given) {
    if (!given.empty()) return given;
    const std::string own = trim(text_of(store.get_meta(vrbridge::URL_KEY, "")));
    return own.empty() ? BRIDGE_URL() : own;
}

std::string shop_name(StoreInterface& store) {
    return cut_chars(field(store.get_settings(), "business_name"), SHOP_NAME_CHARS);
}

// What the phone of one paired device is shown: its user and what the user may do.
struct PhonePlan {
    // `version` is the product list's version with "r" added for a user who may receive goods.
    std::string dev, version;
    Record user;
    bool receives = false, prices = false;
};

}  // namespace

// Members are initialised in the order the class declares them. url_ stands before relay_, so
// relay_ is built with the address already resolved.
MobileBridge::MobileBridge(StoreInterface& store, MainThreadInvoker& invoker, std::string url,
                           OnEvent on_event)
    : store_(store),
      invoker_(invoker),
      url_(bridge_url(store, std::move(url))),
      on_event_(std::move(on_event)),
      relay_(url_) {}

MobileBridge::~MobileBridge() {
    // The stop must come before the join: it ends the loop's wait and any relay call, without
    // which the join could last for a whole pause or longer.
    stop();
    if (thread_.joinable()) thread_.join();
}

void MobileBridge::start() {
    std::lock_guard lock(m_);
    // A joinable thread_ marks a loop already started, and testing it under the lock lets two
    // simultaneous calls start only one.
    if (thread_.joinable()) return;
    stopping_ = false;
    thread_ = std::thread([this] { loop(); });
}

void MobileBridge::stop() {
    // The flag is set first, so a loop that comes out of the cut call or the wait already sees it.
    // wake() then takes the lock, which keeps a waiter from missing the change between its test
    // and its sleep.
    stopping_ = true;
    relay_.cut();
    wake();
}

bool MobileBridge::running() const {
    std::lock_guard lock(m_);
    return thread_.joinable() && !stopping_;
}

void MobileBridge::push_now() {
    {
        std::lock_guard lock(m_);
        // With no record of an earlier push, push_due skips both the gap for changed catalogues
        // and the longer repeat interval.
        pushed_.clear();
    }
    wake();
}

void MobileBridge::set_periods(double poll_s, double retry_s, double catalogue_gap_s) {
    std::lock_guard lock(m_);
    poll_s_ = poll_s;
    retry_s_ = retry_s;
    gap_s_ = catalogue_gap_s;
}

double MobileBridge::last_ok() const {
    std::lock_guard lock(m_);
    return last_ok_;
}

std::string MobileBridge::last_error() const {
    std::lock_guard lock(m_);
    return last_error_;
}

Records MobileBridge::devs_online() const {
    std::lock_guard lock(m_);
    return online_;
}

void MobileBridge::wake() {
    {
        std::lock_guard lock(m_);
        // The flag outlasts the notification: a wake that arrives while a cycle is running makes
        // the next wait return at once instead of being lost.
        wake_ = true;
    }
    wake_cv_.notify_all();
}

void MobileBridge::wait(double seconds) {
    std::unique_lock lock(m_);
    // Ends on a wake, a stop or the time limit. The condition also absorbs spurious wakeups, and
    // clearing the flag afterwards uses up one or several wakes together.
    wake_cv_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return wake_ || stopping_; });
    wake_ = false;
}

void MobileBridge::loop() {
    pthread_setname_np(pthread_self(), "vr-bridge");
    while (!stopping_) {
        // cycle() turns its exceptions into last_error_, which then chooses the pause: with the
        // default periods 3 seconds after a good cycle and 15 after a failed one.
        cycle();
        double pause = 0;
        {
            std::lock_guard lock(m_);
            pause = last_error_.empty() ? poll_s_ : retry_s_;
        }
        if (!stopping_) wait(pause);
    }
}

Record MobileBridge::on_window(const std::function<Record()>& work) {
    // The flag is tested here and again when the work gets its turn, because stop() can come while
    // the call is queued.
    if (stopping_) throw std::runtime_error(STOPPED);
    return invoker_.call(
        [this, &work]() -> Record {
            if (stopping_) throw std::runtime_error(STOPPED);  // the store may be closing
            return work();
        },
        STORE_WAIT_S);
}

void MobileBridge::record_outcome(const std::string& error) {
    bool changed = false;
    {
        std::lock_guard lock(m_);
        changed = error != last_error_;
        last_error_ = error;
        if (error.empty()) last_ok_ = vrbridge::bridge_seconds();
    }
    // Only a change of error is logged, so a relay that stays unreachable gives one line and not
    // one for each retry. A good cycle clears the text, and the same error after it is logged
    // again.
    if (changed && !error.empty()) net_log("Telefon körpüsü: " + error);
}

vrbridge::RelayLogin MobileBridge::ensure_login(vrbridge::RelayExchange& relay) {
    // Held across the registration, so the loop and new_pair can't both register a shop: the
    // second waits and then finds the stored login. The state lock m_ is not held here, which
    // keeps the state readers free during the relay call.
    std::lock_guard lock(login_m_);
    Record kept = on_window([this] {
        const vrbridge::RelayLogin l = vrbridge::relay_login(store_);
        return Record{{"shop", l.shop}, {"token", l.token}, {"name", shop_name(store_)}};
    });
    vrbridge::RelayLogin login{field(kept, "shop"), field(kept, "token")};
    if (!login.empty()) return login;
    const Record made = relay.register_shop(field(kept, "name"));
    login = {field(made, "shop"), field(made, "token")};
    on_window([&] {
        vrbridge::set_relay_login(store_, login);
        return Record();
    });
    return login;
}

void MobileBridge::cycle() {
    try {
        const vrbridge::RelayLogin login = ensure_login(relay_);
        // Hands over the acks of the previous cycle. If the pull throws, acks_ is still intact and
        // goes out with the next one.
        const Record got = relay_.pull(login.shop, login.token, acks_);
        acks_ = Record::array();  // delivered: the relay forgets those messages
        {
            Records online;
            for (const Record& d : member(got, "devs"))
                online.push_back(Record{{"dev", field(d, "dev")}, {"seen", number_of(member(d, "seen"))}});
            // The list is built before the lock is taken, so readers wait only for the move.
            std::lock_guard lock(m_);
            online_ = std::move(online);
        }
        int counts = 0;
        for (const Record& packet : member(got, "msgs")) {
            // Each packet gets its own turn on the window thread, and its ack is added only after
            // it was handled. If the third of three packets throws here, the acks of the first two
            // are kept and the third has none.
            const Record done = on_window([&] { return handle_packet(login.shop, packet); });
            acks_.push_back(member(packet, "seq"));
            if (done.contains("reply")) outbox_.push_back(done["reply"]);
            if (truth_of(member(done, "counted"))) ++counts;
        }
        // Raised once after all packets with the total, so three new counts give one event with 3.
        if (counts > 0 && on_event_)
            on_window([&] {
                on_event_("counts", counts);
                return Record();
            });
        push_due(login);
        record_outcome("");
    } catch (const std::exception& e) {
        // A stop cuts the relay call, and the error from that is replaced by the plain stopped
        // text.
        record_outcome(stopping_ ? STOPPED : e.what());
    }
}

// Works in stages: the window thread lists the phones and their rights, this thread picks those
// that are due, the window thread builds the catalogues, and this thread seals and pushes them
// along with waiting replies.
void MobileBridge::push_due(const vrbridge::RelayLogin& login) {
    const Record plan = on_window([this] {
        Record rows = Record::array();
        const std::string ver = std::to_string(store_.products_ver());
        const Record devs = vrbridge::devices(store_);
        for (const auto& [dev, rec] : devs.items()) {
            const std::optional<Record> user = mobile_active_user(store_, field(rec, "user"));
            if (!user || !vrbridge::device_key(store_, dev)) continue;  // nothing for them
            const bool receives = mobile_can_receive(store_, field(*user, "username"));
            // At product version 57 a receiving user gets "57r" and another "57". A changed right
            // therefore counts as a changed version even when no product moved.
            rows.push_back(Record{{"dev", dev},
                                  {"ver", ver + (receives ? "r" : "")},
                                  {"user", *user},
                                  {"receives", receives},
                                  {"prices", mobile_can_price(store_, field(*user, "username"))}});
        }
        return rows;
    });
    const double at = vrbridge::bridge_seconds();
    std::vector<PhonePlan> due;
    {
        std::lock_guard lock(m_);
        for (const Record& p : plan) {
            const auto it = pushed_.find(field(p, "dev"));
            if (it != pushed_.end()) {
                // Example with the default periods: 10 seconds after the last push a changed
                // version is still held back, at 30 it is due, and an unchanged one waits until
                // 600.
                const double since = at - it->second.second;
                const bool changed = it->second.first != field(p, "ver");
                if (since < (changed ? gap_s_ : SNAPSHOT_S)) continue;
            }
            due.push_back({field(p, "dev"), field(p, "ver"), p["user"], truth_of(p["receives"]), truth_of(p["prices"])});
        }
    }
    // A copy, so the replies stay in outbox_ if anything below throws.
    Record items = outbox_;
    if (!due.empty()) {
        // One catalogue for each receiving right, built on the window thread, sealed here.
        bool with_costs = false, without = false;
        for (const PhonePlan& p : due) (p.receives ? with_costs : without) = true;
        const Record built = on_window([&] {
            Record out = Record::object();
            if (with_costs) out["r"] = phone_catalogue(store_, true);
            if (without) out["s"] = phone_catalogue(store_, false);
            return out;
        });
        // The keys are read after the catalogues are built; a phone forgotten since the plan was
        // made has no key here and is skipped below.
        const Record keys = on_window([&] {
            Record out = Record::object();
            for (const PhonePlan& p : due)
                if (auto key = vrbridge::device_key(store_, p.dev)) out[p.dev] = base64_encode(*key);
            return out;
        });
        // Each variant's text once; every phone's own head is joined in front of it.
        std::map<std::string, std::string> texts;
        for (const auto& [variant, catalogue] : built.items()) texts[variant] = catalogue.dump();
        for (const PhonePlan& p : due) {
            if (!keys.contains(p.dev)) continue;
            std::string text = Record{{"t", "catalogue"}, {"ver", p.version}, {"user", p.user},
                                      {"receive", p.receives}, {"price", p.prices}, {"units", MOBILE_UNITS}}
                                   .dump();
            // Joins two JSON objects as text to avoid dumping the catalogue for every phone. The
            // head's closing brace becomes a comma and the catalogue's opening brace is cut:
            // {"a":1} and {"b":2} give {"a":1,"b":2}. This needs a catalogue object with at least
            // one member.
            text.back() = ',';
            text += texts[p.receives ? "r" : "s"].substr(1);
            const std::string key = base64_decode(field(keys, p.dev)).value_or("");
            items.push_back(Record{{"dev", p.dev}, {"kind", "catalogue"},
                                   {"box", vrbridge::seal_box(key, login.shop, vrbridge::DOWNWARD, text)}});
        }
    }
    if (items.empty()) return;
    // Replies are cleared and push times noted only after this returns. When it throws, the
    // replies remain queued and the same phones are still due.
    relay_.push(login.shop, login.token, items);
    outbox_ = Record::array();
    std::lock_guard lock(m_);
    for (const PhonePlan& p : due) pushed_[p.dev] = {p.version, at};
}

void MobileBridge::check_admin() {
    auto* own = dynamic_cast<DataStore*>(&store_);
    // A store that is not a DataStore is refused too, as is a blank actor name, before the
    // administrator test is made.
    if (!own || trim(own->actor_username()).empty() || !actor_is_admin(*own))
        throw PermissionError("Bu iş yalnız Admin üçündür");
}

std::string MobileBridge::new_pair(const std::string& username) {
    // Uses an exchange of its own because this runs on another thread than the loop, which may be
    // in the middle of a call on relay_.
    vrbridge::RelayExchange relay(url_);
    const Record facts = on_window([&] {
        check_admin();
        if (!mobile_active_user(store_, username)) throw ValidationError("İşçi tapılmadı və ya aktiv deyil");
        return Record{{"name", shop_name(store_)}};
    });
    const vrbridge::RelayLogin login = ensure_login(relay);
    const std::string code = random_digits(PAIR_CODE_DIGITS);
    const std::string key = random_bytes(vrbridge::PHONE_KEY_BYTES);
    const std::string digest = sha256_hex(code);
    // The relay gets only the digest; the code and the key travel in the returned text. Nothing is
    // added to pending_ if this call throws. Pending pairings live in memory alone, so they end
    // with this object.
    relay.pair(login.shop, login.token, digest);
    {
        std::lock_guard lock(m_);
        pending_[digest] = Pending{username, key, vrbridge::bridge_seconds() + PAIR_VALID_S};
    }
    wake();
    return Record{{"v", 1}, {"u", url_}, {"s", login.shop}, {"c", code},
                  {"k", base64_encode(key)}, {"n", field(facts, "name")}}
        .dump();
}

void MobileBridge::revoke(const std::string& dev) {
    vrbridge::RelayExchange relay(url_);
    on_window([&] {
        // Checked before any relay call, so a user without the right can't cause a drop there.
        check_admin();
        return Record();
    });
    const vrbridge::RelayLogin login = ensure_login(relay);
    relay.drop(login.shop, login.token, dev);
    on_window([&] {
        // The name is read before the device is forgotten, since the audit entry needs it and the
        // record is gone afterwards. A device that was not paired leaves no audit entry.
        const std::string name = field(member(vrbridge::devices(store_), dev), "name");
        if (vrbridge::forget_device(store_, dev)) store_.audit("Telefon tətbiqi: telefon ayrıldı", name);
        return Record();
    });
    {
        std::lock_guard lock(m_);
        // Without this, a phone paired again under the same id could wait out the old push time
        // before its first catalogue.
        pushed_.erase(dev);
    }
    wake();
}

}  // namespace varokan::net
