// The first half of a demo build: the shop, its accounts, goods, suppliers, receipts and
// customers.
#include "store/demo_builder.h"

#include <filesystem>
#include <stdexcept>

#include "store/demo_build.h"
#include "store/demo_catalogue.h"
#include "store/errors.h"
#include "store/installation.h"
#include "store/money.h"

namespace fs = std::filesystem;

namespace varokan {

// Counts from the build's own `now`, not the wall clock, so the answer stays put while that field
// does. The field starts at the epoch; receipts() must set it before anyone asks for the day.
long DemoBuild::today() const {
    return day_number(local_day(now));
}

// Takes a plain day number, so callers can write `start_day + k` and cross month and year ends
// without calendar work; the date is split here and read as local time.
TimePoint DemoBuild::at(long day, int hour, int minute, int second) {
    int y, m, d;
    civil_from_days(day, y, m, d);
    return local_time(y, m, d, hour, minute, second);
}

namespace {

std::string digits(int v) { return std::to_string(v); }

// Pads but never cuts: 5 gives "05", 28 gives "28" and 120 gives "120".
std::string two(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

void remove_old_files(const std::string& path) {
    // A bare file name has no parent path; making it absolute first gives create_directories a
    // real folder.
    fs::create_directories(fs::absolute(path).parent_path());
    std::error_code ec;
    // SQLite's -wal and -shm files belong to the old database and must not lie beside a new one. A
    // file that isn't there is no error to fs::remove.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix, ec);
}

// Settings, bonus rule, build stamp, accounts with the demo password, sellers.
void shop_and_staff(DemoBuild& b) {
    DemoStore& st = b.st;
    st.save_settings({{"business_name", DEMO_SHOP_NAME},
                      {"business_address", DEMO_SHOP_ADDRESS},
                      {"business_phone", DEMO_SHOP_PHONE}});
    st.save_bonus_settings(2, 0, 0);
    st.set_meta("demo_built", iso_seconds(now()));
    st.conn().transaction([&] { st.conn().run("UPDATE users SET must_change = 0"); });
    // The shop's own accounts ask a long password of a new one; the demo's accounts all
    // share the short demo password, set below for every account alike.
    for (const DemoPerson& c : demo_cashiers()) {
        const Record refused = st.add_user(c.login, DEMO_PASSWORD() + "-demo-kassa", "Kassir",
                                           c.full_name);
        // add_user answers with a non-null record when it refuses; the build stops there instead
        // of going on without a cashier.
        if (!refused.is_null()) throw std::runtime_error(text_of(refused));
    }
    // Runs after the cashiers are added, so that it reaches them as well and replaces the long
    // password given above.
    for (const Record& u : st.conn().query("SELECT username FROM users"))
        st._store_password(text_of(u["username"]), DEMO_PASSWORD(), false);
    Record names = Record::array();
    for (const std::string& s : demo_sellers()) names.push_back(s);
    st.save_sellers(names);
}

// The variants of a category's rows: those sold by the piece (or any meat) without a
// bracket in the name, each size kept on four draws in five.
std::vector<DemoGood> size_variants(DemoBuild& b, const DemoCategory& cat) {
    std::vector<DemoGood> extra;
    for (const DemoGood& g : cat.goods)
        for (const auto& [suffix, factor] : demo_sizes(cat.name)) {
            // Goods sold by weight pass in the meat category alone: "Toyuq budu" at 7.2 can become
            // a premium row at 9.72, while "Şor", also in kq, gets no variant.
            if (!(g.unit == "ədəd" || cat.name == "Ət və kolbasa")) continue;
            if (g.name.find('(') != std::string::npos) continue;
            // The draw is made just for rows that pass both tests, so a change to the tests or the
            // table shifts every later draw of the same seed. A kept "Sirab 0.5 L" at 0.8 with
            // factor 5.6 costs 4.48, and its popularity drops from 5 to 3; max() keeps a
            // popularity of 2 from falling to 0.
            if (b.rnd.unit() < 0.8)
                extra.push_back({g.name + suffix, round2(g.price * factor), g.unit, g.ex,
                                 std::max(1, g.pop - 2)});
        }
    return extra;
}

// `plu` is the caller's counter, shared by all categories. It moves on for weighed goods only, so
// their codes run 00001, 00002 and so on without gaps.
void add_good(DemoBuild& b, const std::string& cat, const DemoGood& g, int& plu) {
    const bool weighed = g.unit == "kq";
    const double margin = b.rnd.real(0.18, 0.35);
    // The margin is taken on cost, not on price: a price of 2.10 with a margin of 0.25 gives 2.10
    // / 1.25 = 1.68.
    const double cost = round2(g.price / (1 + margin));
    std::string barcode;
    // Piece goods get a barcode and an empty plu, weighed goods the reverse. The ten digit draws
    // happen for piece goods only, so changing a unit also changes what later goods draw.
    if (!weighed) {
        barcode = "476";
        for (int i = 0; i < 10; ++i) barcode += static_cast<char>('0' + b.rnd.whole(0, 9));
    }
    char plu_text[16] = "";
    if (weighed) std::snprintf(plu_text, sizeof plu_text, "%05d", plu++);
    const int sup = demo_supplier_of(cat);
    // Unchecked index: goods() must have filled `sups` with one entry per supplier before the
    // first good is added.
    const Record& sid = b.sups[static_cast<size_t>(sup)];
    const std::string id = b.st.add_product({{"name", g.name},
                                             {"category", cat},
                                             {"price", g.price},
                                             {"cost", cost},
                                             {"unit", g.unit},
                                             {"min_stock", weighed ? 3 : 5},
                                             {"weighed", weighed ? 1 : 0},
                                             {"plu", plu_text},
                                             {"quick", g.pop >= 5 ? 1 : 0},
                                             {"barcode", barcode},
                                             {"supplier_id", sid.is_null() ? "" : text_of(sid)}});
    b.prods.push_back({id, g.name, g.price, g.unit, cat, g.ex, g.pop, weighed, cost, sup});
}

void goods(DemoBuild& b) {
    for (const DemoCategory& cat : demo_goods()) {
        try {
            b.st.add_product_category(cat.name);
        } catch (const ValidationError&) {
            // the category is there already
        }
    }
    b.pr(0.08, "Mallar əlavə olunur…");
    for (const std::string& name : demo_suppliers()) {
        const Record answer = b.st.add_supplier(name, "050" + digits(b.rnd.whole(2000000, 9999999)));
        // A refused supplier still takes its place as a null, because demo_supplier_of() gives
        // positions in this list; leaving it out would hand its goods to the next supplier.
        b.sups.push_back(answer.is_array() && !answer.empty() ? answer[0] : Record());
    }
    int plu = 1;
    // The flag has to be cleared on both ways out, hence the catch that resets it and rethrows.
    // The product list is reloaded once, after the last good.
    b.st._bulk = true;
    try {
        for (const DemoCategory& cat : demo_goods()) {
            // All size draws of a category come before the margin and barcode draws of its goods;
            // swapping these steps would give another shop for the same seed.
            const std::vector<DemoGood> extra = size_variants(b, cat);
            for (const DemoGood& g : cat.goods) add_good(b, cat.name, g, plu);
            for (const DemoGood& g : extra) add_good(b, cat.name, g, plu);
        }
    } catch (...) {
        b.st._bulk = false;
        throw;
    }
    b.st._bulk = false;
    b.st.reload_products();
}

// One receipt every ten days per supplier, the first with half as much again; those of
// every twentieth day half paid.
void receipts(DemoBuild& b) {
    // Fixes the build's clock; start_day and everything dated from it rest on this. With 60 days,
    // day index 0 is 60 days before today.
    b.now = now();
    b.start_day = b.today() - b.days;
    b.pr(0.15, "Mal qəbulu…");
    for (size_t si = 0; si < b.sups.size(); ++si) {
        std::vector<const DemoProduct*> mine;
        for (const DemoProduct& p : b.prods)
            if (p.sup == static_cast<int>(si)) mine.push_back(&p);
        if (mine.empty()) continue;
        const Record& sid = b.sups[si];
        const Record name =
            sid.is_null() ? Record() : b.st.conn().scalar("SELECT name FROM suppliers WHERE id = ?", {sid});
        for (int k = 0; k < b.days; k += 10) {
            Record lines = Record::array();
            double value = 0;
            for (const DemoProduct* p : mine) {
                const double expect = p->pop * p->pop * (p->w ? 0.9 : 1.4) * b.days / 6.0;
                // The length of the history cancels out, so a longer one means more receipts, not
                // larger ones. A piece good of popularity 5 over 60 days: 25 * 1.4 * 60 / 6 = 350,
                // over 6 receipts about 58.3, then 58.3 to 81.7 after the draw.
                double q = expect / (b.days / 10.0) * b.rnd.real(1.0, 1.4);
                if (k == 0) q *= 1.5;
                q = p->w ? py_round(q, 1) : std::round(q);
                // Keeps a line from having no quantity. Popularity 1 already gives at least 1.5 kq
                // or 2 pieces, so this matters only for a popularity of 0.
                if (q == 0) q = 1;
                lines.push_back({{"product_id", p->id}, {"quantity", q}, {"cost", p->cost}});
                value += q * p->cost;
            }
            const double paid = k % 20 == 0 ? round2(0.5 * value) : 0.0;
            // The number joins the supplier's position from 1 and the day index: the third
            // supplier's receipt of day 10 is "Q-310".
            const Record r = b.st.add_receipt(lines, name.is_null() ? "" : text_of(name),
                                              "Q-" + digits(static_cast<int>(si) + 1) + two(k), "",
                                              "Administrator", "admin1", sid, paid);
            // Moves the receipt to 10:00 on its own day. As k stays below `days`, that day is
            // always before today.
            b.st.conn().transaction([&] {
                b.st.conn().run("UPDATE receipts SET created_at = ? WHERE id = ?",
                                {iso_seconds(DemoBuild::at(b.start_day + k, 10)), r["id"]});
            });
        }
    }
}

void customers(DemoBuild& b) {
    b.pr(0.25, "Müştərilər…");
    static const std::vector<std::string> OPERATORS = {"50", "51", "55", "70", "77", "99"};
    static const std::vector<double> FREQS = {0.25, 0.35, 0.5, 0.7};
    const std::vector<std::string>& names = demo_customer_names();
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string phone =
            "0" + b.rnd.pick(OPERATORS) + digits(b.rnd.whole(2000000, 9999999));
        std::string birthday;
        if (i % 3 == 0) {
            // Days stop at 28 so that the date exists in every month.
            const int day = b.rnd.whole(1, 28), month = b.rnd.whole(1, 12);
            birthday = two(day) + "." + two(month) + "." + digits(b.rnd.whole(1965, 2003));
        }
        Record id;
        try {
            id = b.st.add_customer(names[i], phone, birthday);
        } catch (const ValidationError&) {
            continue;  // a phone another customer has: this name is left out
        }
        // Every fourth name, from the second on, stops buying 20 to 55 days before the end: with
        // 60 days, at index 5 to 40. In a short history this can be negative, which is before the
        // first day. The others get an index past the end and don't stop.
        const int stop = i % 4 == 1 ? b.days - b.rnd.whole(20, 55) : b.days + 1;
        b.custs.push_back({text_of(id), stop, b.rnd.pick(FREQS), i % 9 == 0});
    }
    if (b.custs.size() < 3) return;
    // The third customer has a birthday today (the 28th on a 29 February, which 1990 lacks).
    std::string md = format_local(b.now, "%m-%d");
    if (md == "02-29") md = "02-28";
    b.st.conn().transaction([&] {
        // custs[2] is the third customer the store accepted, not always the third name.
        b.st.conn().run("UPDATE customers SET birthday = ? WHERE id = ?",
                        {"1990-" + md, b.custs[2].id});
    });
}

}  // namespace

// The steps depend on each other: goods need the supplier ids, receipts need the goods and set the
// clock, customers read that clock, and demo_trading() needs all of these. One generator serves
// them in turn, so reordering them changes the result of a seed.
std::unique_ptr<DemoStore> build_demo(const std::string& mode, const std::string& path_,
                                      int days, const DemoProgress& progress, uint64_t seed) {
    if (days < 1) throw std::invalid_argument("Demo tarixçəsi ən azı 1 gün olmalıdır");
    DemoDraws rnd(seed);
    const std::string path = path_.empty() ? demo_db_path(mode) : path_;
    remove_old_files(path);
    const DemoProgress pr = progress ? progress : [](double, const std::string&) {};
    pr(0.02, "Baza yaradılır…");
    auto st = std::make_unique<DemoStore>(mode, path);
    // `b` only refers to the store, the generator and `pr`, which must outlive it; the store is on
    // the heap and stays valid when its pointer is returned.
    DemoBuild b{*st, rnd, pr, days};
    shop_and_staff(b);
    goods(b);
    receipts(b);
    customers(b);
    // Runs parallel to `prods`, so it must be filled once that list is complete. Squaring makes
    // popularity 5 weigh 25 against 1 for popularity 1.
    for (const DemoProduct& p : b.prods) b.weights.push_back(p.pop * p.pop);
    for (const std::string& s : demo_sellers()) b.sellers.emplace_back(s);
    b.sellers.emplace_back(std::nullopt);
    demo_trading(b);
    return st;
}

bool demo_file_fresh(const std::string& mode, const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return false;
    try {
        DemoStore existing(mode, path);
        const std::string built = text_of(existing.get_meta("demo_built", ""));
        existing.close();
        // ISO times sort as text in time order, so comparing strings compares ages. A stamp
        // exactly at the limit still counts as fresh; an empty one does not.
        const std::string limit = iso_seconds(now() - std::chrono::hours(24 * DEMO_KEEP_DAYS));
        return !built.empty() && built >= limit;
    } catch (const std::exception&) {
        return false;  // a damaged file is built anew
    }
}

bool prepare_demo(const std::string& mode, const std::string& path, const DemoProgress& progress) {
    if (demo_file_fresh(mode, path)) return false;
    build_demo(mode, path, 60, progress)->close();
    return true;
}

}  // namespace varokan
