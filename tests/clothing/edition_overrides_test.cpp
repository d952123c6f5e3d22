// The clothing edition's forms of the panel reply, the update notice and the data wipe, and
// who may call its operations from another computer.
#include "store/dispatch.h"
#include "store/meta_table.h"
#include "tests/clothing/geyim_fixture.h"

namespace varokan::testing {
namespace {

class EditionOverridesTest : public GeyimTest {
  protected:
    std::string mark() { return text_of(store->get_meta("update_info_app", "<none>")); }
    // Gives empty text both when no notice is stored and when the stored one has no version, so a
    // refused reply compares equal to an empty string.
    std::string kept_version() {
        return text_of(member(json_or_null(text_of(store->get_meta("update_info", ""))), "version"));
    }
    // Empty text becomes a null record without being parsed, and the last argument turns parse
    // exceptions off, so unreadable text does not throw here.
    static Record json_or_null(const std::string& text) {
        return text.empty() ? Record() : Record::parse(text, nullptr, false);
    }
};

TEST_F(EditionOverridesTest, OnlyAReleaseOfThisEditionIsKept) {
    const Record ours = {{"version", "99.0"}, {"message", "Yeni"}, {"url", "https://x.az"}};
    struct Case {
        Record reply;
        std::string mark, version;
    };
    // The edition's own entry in `latest_by_app` goes before `latest`, and `latest` counts when
    // its `app` names this edition. A `latest` without an `app` is not taken, an empty entry is no
    // release, and a `latest_by_app` that is not a map is passed over in favour of `latest`.
    const std::vector<Case> cases = {
        {{{"latest_by_app", {{"geyim", ours}}}, {"latest", {{"app", "market"}, {"version", "98.0"}}}}, "geyim", "99.0"},
        {{{"latest_by_app", {{"market", ours}}}, {"latest", ours}}, "", ""},
        {{{"latest_by_app", {{"geyim", Record::object()}}}}, "", ""},
        {{{"latest", {{"app", "geyim"}, {"version", "97.0"}}}}, "geyim", "97.0"},
        {{{"latest", {{"app", "market"}, {"version", "97.0"}}}}, "", ""},
        {{{"latest", {{"version", "97.0"}}}}, "", ""},
        {{{"latest_by_app", Record::array({1})}, {"latest", {{"app", "geyim"}, {"version", "96.0"}}}}, "geyim", "96.0"},
    };
    // The cases share one store, so a refused reply must also clear what the case before it
    // stored: the second case has to wipe the 99.0 kept by the first.
    for (const Case& c : cases) {
        const Record before = c.reply;
        store->panel_apply_response(c.reply);
        EXPECT_EQ(c.reply, before);
        EXPECT_EQ(mark(), c.mark) << c.reply.dump();
        EXPECT_EQ(kept_version(), c.version) << c.reply.dump();
    }
}

TEST_F(EditionOverridesTest, TheNoticeWaitsForAReplyOfThisEdition) {
    // A notice is stored here without the edition mark, as if it came from elsewhere; the version
    // alone must not be enough to show it.
    store->set_meta("update_info", R"({"version": "99.0", "message": "", "url": ""})");
    EXPECT_TRUE(store->update_available().is_null());
    store->panel_apply_response({{"latest", {{"app", "geyim"}, {"version", "99.0"}}}});
    EXPECT_EQ(store->update_available()["version"], "99.0");
    // A reply that is not a map clears the mark, which hides the notice that was showing a moment
    // ago.
    store->panel_apply_response("not a map");
    EXPECT_EQ(mark(), "");
    EXPECT_TRUE(store->update_available().is_null());
}

TEST_F(EditionOverridesTest, WipingProductsOrSalesClearsTheClothingTablesWithThem) {
    // Each call adds one model, one variant, one exchange and one promo, so the three counts
    // summed below give 3 after the first call.
    auto fill = [&](const std::string& name) {
        const std::string mid = shirt(name, "Ağ", "M");
        const std::string pid = variant(mid, "Ağ", "M");
        set_stock(pid, 3);
        const Record sale = sell({{pid, 1}});
        gy().gy_exchange(Record::array(), Record::array({{{"product_id", pid}, {"quantity", 1}, {"unit_net", 30}}}),
                         -30, "Nağd", "K", "k", nullptr, nullptr, text_of(sale["id"]));
        gy().gy_save_promo({{"name", "Yay"}, {"pct", 10}, {"start_day", "1.6.2026"}, {"end_day", "1.7.2026"}});
    };
    fill("Köynək");
    // These groups are wiped without touching the clothing tables. A null result means the wipe
    // went through; a text is the reason it was refused.
    for (const char* group : {"stock", "customers"}) {
        EXPECT_TRUE(store->wipe(group, false).is_null());
        EXPECT_EQ(count("gy_models") + count("gy_variants") + count("gy_exchanges"), 3);
    }
    EXPECT_EQ(store->wipe("hamısı", false), "Naməlum bölmə: hamısı");
    EXPECT_EQ(count("gy_exchanges"), 1);
    // Wiping the sales takes the exchanges that refer to them, while models and variants stay.
    store->wipe("sales", false);
    EXPECT_EQ(count("gy_exchanges"), 0);
    EXPECT_EQ(count("gy_variants"), 1);
    // Another name is needed because the first model is still there and a second active model of
    // the same name is refused. The products wipe must then clear two models, two variants and one
    // exchange.
    fill("Polo");
    store->wipe("products", false);
    EXPECT_EQ(count("gy_models") + count("gy_variants") + count("gy_exchanges"), 0);
    // Promos belong to neither group, so one from each `fill` is left.
    EXPECT_EQ(count("gy_promos"), 2);
}

TEST_F(EditionOverridesTest, TheWipeOfAGroupIsOneTransaction) {
    shirt("Köynək", "Ağ", "M");
    // With this table missing the products wipe fails partway. The product and the model must both
    // still be there afterwards, which holds only if the deletions done before the failure are
    // rolled back.
    sql("DROP TABLE gy_exchanges");
    EXPECT_ANY_THROW(store->wipe("products", false));
    EXPECT_EQ(count("products"), 1);
    EXPECT_EQ(count("gy_models"), 1);
}

TEST_F(EditionOverridesTest, OtherComputersReachTheOperationsTheirRightsAllow) {
    // The callers need user rows because the rights are looked up by user and role. Each `Caller`
    // is handed to `call_operation` directly, so no password takes part.
    sql("INSERT INTO users(username, salt, password_hash, role, full_name) VALUES "
        "('kassir', '00', '00', 'Kassir', 'Kassir'), ('admin2', '00', '00', 'Admin', 'Admin')");
    const Caller cashier{"kassir", false};
    const Caller admin{"admin2", true};
    const std::string mid = shirt("Köynək", "Ağ", "M");
    EXPECT_EQ(call_operation(*store, cashier, "gy_models", Record::array(), Record::object()).size(), 1u);
    // Arguments travel as a list of positional values followed by a map of named ones; here the
    // second positional value is itself a list.
    EXPECT_EQ(call_operation(*store, cashier, "gy_sizes_sorted", Record::array({"geyim", {"L", "S"}}), Record::object()),
              Record::array({"S", "L"}));
    const Record promo = {{"name", "Yay"}, {"pct", 10}, {"start_day", "1.6.2026"}, {"end_day", "1.7.2026"}};
    EXPECT_THROW(call_operation(*store, cashier, "gy_save_promo", Record::array({promo}), Record::object()),
                 PermissionError);
    EXPECT_TRUE(call_operation(*store, admin, "gy_save_promo", Record::array({promo}), Record::object()).is_string());
    EXPECT_THROW(call_operation(*store, cashier, "gy_archive_model", Record::array({mid}), Record::object()),
                 PermissionError);
    // The cashier lacks the return right, so the refusal comes before the empty list of returned
    // goods is looked at, which would give a `ValidationError` instead.
    EXPECT_THROW(call_operation(*store, cashier, "gy_exchange",
                                Record::array({Record::array(), Record::array(), 0, "Nağd", "K", "k", nullptr}),
                                Record::object()),
                 PermissionError);
    for (const char* server_only : {"wipe", "gy_xlsx_template", "_gy_guess_grid", "_model_row"})
        EXPECT_ANY_THROW(call_operation(*store, admin, server_only, Record::array({"products"}), Record::object()))
            << server_only;
    // Refused even for an admin: the path would name a file on the store's computer, not on the
    // caller's.
    EXPECT_THROW(call_operation(*store, admin, "gy_import_xlsx", Record::array({"/etc/passwd"}), Record::object()),
                 PermissionError);
    // The ensured cells come back as a list a client can read.
    const Record cells = call_operation(*store, admin, "gy_ensure_variants",
                                        Record::array({mid, Record::array({Record::array({"Qara", "M"})})}),
                                        Record::object());
    // The Ağ M cell made with the model and the new Qara M: the reply holds the existing cells
    // too, not just the ones asked for.
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1]["color"], "Qara");
    // The refused wipe of `products` above left the model in place.
    EXPECT_EQ(count("gy_models"), 1);
}

}  // namespace
}  // namespace varokan::testing
