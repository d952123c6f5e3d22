// The terminal store's construction, its cached restaurant reads, the catalogue reads
// computed from its product list, the warming of the restaurant reads and the saving of its
// local state.
#include "net/terminal/restoran_remote.h"

#include "net/terminal/rs_offline_box.h"
#include "restaurant/store/product_kinds.h"
#include "store/clock.h"
#include "store/editions.h"

namespace varokan::net {

const std::set<std::string> RS_READS = {
    "rs_fo_settings", "rs_fo_shift", "rs_floor",   "rs_halls",       "rs_has_recipe", "rs_settings",
    "rs_staff",       "rs_station_map", "rs_stations", "rs_tables", "rs_target_fc",  "rs_today_paid"};

namespace {

constexpr const char* LOCAL_KEY = "rs_local";
constexpr const char* TERM_KEY = "rs_term";

std::shared_ptr<OfflineBox> terminal_box(const RemoteTarget& t) {
    return std::make_shared<RsOfflineBox>(t.host, t.port, t.mode);
}

Record object_or_empty(const Record& v) {
    return v.is_object() ? v : Record::object();
}

// The restaurant reads warmed for working offline, in this order, with their named arguments.
const std::pair<const char*, const char*> RS_WARMED[] = {
    {"rs_halls", nullptr},        {"rs_tables", nullptr},          {"rs_stations", nullptr},
    {"rs_station_map", nullptr},  {"rs_fo_settings", nullptr},     {"rs_settings", nullptr},
    {"rs_fo_shift", nullptr},     {"rs_staff", "active_only"},     {"get_settings", nullptr},
    {"receipt_template", nullptr}, {"show_vendor_on_receipt", nullptr}};

}  // namespace

RestoranRemote::RestoranRemote(const RemoteTarget& target, std::shared_ptr<PairingBook> book,
                               LinkTimes times, HeartbeatTimes beat)
    : RemoteStore(target, std::move(book), times, beat, ClientMaking{terminal_box, true}) {
    load_local_state();
    // The return of the server reloads the products and runs this terminal's own flush.
    link().on_back_online(jobs_.guarded([this] {
        try {
            (void)refresh_products();
        } catch (...) {
        }
        flush();
    }));
    // The heartbeat calls this store's flush and warming: it starts once the state is read.
    start_heartbeat();
    if (!offline()) jobs_.start([this] { _rs_prefetch(); });
}

RestoranRemote::~RestoranRemote() {
    // Background work uses this object's members: none may run past this point.
    stop_heartbeat();
    jobs_.close();
    // The reads remembered since the heartbeat's last save stay for an offline start.
    try {
        save_reads();
    } catch (...) {
    }
}

void RestoranRemote::load_local_state() {
    Record stored = box().kv_get(LOCAL_KEY, nullptr);
    if (!stored.is_object()) stored = Record::object();
    {
        std::lock_guard hold(_rs_lock);
        _rs = Record{{"orders", object_or_empty(member(stored, "orders"))},
                     {"num", object_or_empty(member(stored, "num"))}};
    }
    rs_term_ = text_of(box().kv_get(TERM_KEY, nullptr));
    if (rs_term_.empty()) {
        rs_term_ = uid();
        box().kv_set(TERM_KEY, rs_term_);
    }
}

Record RestoranRemote::forward(const std::string& name, std::vector<CallArg> args) {
    if (!RS_READS.count(name)) return RemoteStore::forward(name, std::move(args));
    Record positional = Record::array(), named = Record::object();
    for (CallArg& a : args) {
        if (a.positional)
            positional.push_back(std::move(a.value));
        else if (!a.is_default)
            named[a.name] = std::move(a.value);
    }
    return cached_call(name, positional, named);
}

std::string RestoranRemote::rs_kind_of(const Record& p) { return restaurant::rs_kind_of(p); }

namespace {
Records product_records(const ProductList& list) { return list ? *list : Records{}; }
}  // namespace

Records RestoranRemote::rs_products(const Record& kind) {
    return restaurant::rs_products_in(product_records(products()), kind);
}

Record RestoranRemote::rs_kind_counts() {
    return restaurant::rs_kind_counts_in(product_records(products()));
}

Texts RestoranRemote::rs_categories(const Record& kind) {
    return restaurant::rs_categories_in(product_records(products()), kind);
}

std::string RestoranRemote::_now() { return iso_seconds(varokan::now()); }

void RestoranRemote::prefetch() {
    RemoteStore::prefetch();
    _rs_prefetch();
}

void RestoranRemote::_rs_prefetch() {
    for (const auto& [name, flag] : RS_WARMED) {
        try {
            Record named = Record::object();
            if (flag) named[flag] = true;
            (void)cached_call(name, Record::array(), named);
        } catch (...) {
            // One read that fails does not keep the others from being warmed.
        }
    }
    try {
        // Each hall's floor through the terminal's own read, which also brings the local
        // copies in line; the first failure ends the floors.
        const Record halls = cached_read("rs_halls", Record::array(), Record::object());
        if (halls.is_array())
            for (const Record& hall : halls) (void)rs_floor(member(hall, "id"));
    } catch (...) {
    }
    _rs_auth_refresh();
}

void RestoranRemote::_rs_save() {
    std::lock_guard hold(_rs_lock);
    box().kv_set(LOCAL_KEY, _rs);
}

}  // namespace varokan::net
