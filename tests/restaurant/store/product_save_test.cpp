#include <gtest/gtest.h>

#include "store/dispatch.h"
#include "store/errors.h"
#include "tests/restaurant/store/restoran_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class ProductSave : public RestoranTest {
  protected:
    std::string save(Record data, const Record& pid = nullptr) {
        return rs().rs_save_product(data, pid);
    }
    Record row(const std::string& id) {
        return store->conn().query_one("SELECT * FROM products WHERE id = ?", {id});
    }
    std::string refusal(Record data, const Record& pid = nullptr) {
        try {
            save(data, pid);
        } catch (const ValidationError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(ProductSave, NewProductGetsItsKindRulesAndOneAuditEntry) {
    const std::string dish = save({{"name", "  Plov "}, {"price", "12,5"}, {"min_stock", 3}});
    Record r = row(dish);
    EXPECT_EQ(r["name"], "Plov");
    EXPECT_EQ(r["price"], 12.5);
    EXPECT_EQ(r["min_stock"], 0.0);
    EXPECT_EQ(r["rs_kind"], "dish");
    EXPECT_EQ(r["rs_station"], "kitchen");
    EXPECT_EQ(r["rs_menu"], 1);
    EXPECT_EQ(r["category"], "Digər");
    EXPECT_EQ(r["stock"], 0.0);
    EXPECT_EQ(audit_details("Məhsul əlavə edildi"), (Texts{"Plov (Menyu yeməyi)"}));

    const std::string raw = save({{"name", "Un"},
                                  {"rs_kind", "raw"},
                                  {"price", 5},
                                  {"rs_menu", 1},
                                  {"cost", "1.23456"},
                                  {"stock", 50}});
    r = row(raw);
    EXPECT_EQ(r["price"], 0.0);
    EXPECT_EQ(r["rs_menu"], 0);
    EXPECT_EQ(r["cost"], 1.2346);
    EXPECT_EQ(r["stock"], 0.0);
    EXPECT_EQ(row(save({{"name", "Sous"}, {"rs_kind", "semi"}, {"price", 5}}))["price"], 5.0);
    EXPECT_EQ(row(save({{"name", "Xəmir"}, {"rs_kind", "semi"}}))["price"], 0.0);
    // The list carries the restaurant columns at once.
    EXPECT_EQ((*store->product_by_id(raw))["rs_kind"], "raw");
}

// The price is money, half up on the decimal typed (2.675 is held just below the half).
TEST_F(ProductSave, ThePriceIsRoundedAsMoney) {
    const std::vector<std::pair<Record, double>> prices = {
        {"2,675", 2.68}, {0.125, 0.13}, {"1.005", 1.01}, {10.555, 10.56}, {"3.994", 3.99}};
    int n = 0;
    for (const auto& [typed, stored] : prices) {
        const std::string pid = save({{"name", "Çay " + std::to_string(++n)}, {"price", typed}});
        EXPECT_EQ(row(pid)["price"], stored) << typed;
    }
}

TEST_F(ProductSave, RefusalsComeBeforeAnyWrite) {
    const std::string plov = save({{"name", "Plov"}, {"barcode", "123"}});
    const std::string old = save({{"name", "Köhnə"}, {"barcode", "999"}});
    store->archive_products(Record::array({old}));
    const std::vector<std::pair<Record, std::string>> cases = {
        {{{"name", "   "}}, "Məhsulun adını yazın"},
        {{{"name", "Çay"}, {"rs_kind", "Dish"}}, "Məhsulun növü düzgün deyil"},
        {{{"name", " PLOV"}}, "\"Plov\" adlı məhsul artıq var"},
        {{{"name", "Çay"}, {"barcode", " 123 "}}, "Bu barkod artıq \"Plov\" məhsuluna aiddir"},
        {{{"name", "Çay"}, {"price", "1.234,5"}}, "Satış qiyməti rəqəm olmalıdır"},
        {{{"name", "Çay"}, {"cost", "abc"}}, "Maya rəqəm olmalıdır"},
        {{{"name", "Çay"}, {"min_stock", "x"}}, "Min. stok rəqəm olmalıdır"},
        {{{"name", "Çay"}, {"price", -0.005}}, "Mənfi dəyər ola bilməz"},
    };
    for (const auto& [data, message] : cases) EXPECT_EQ(refusal(data), message) << message;
    EXPECT_EQ(refusal({{"name", "Çay"}}, old), "Məhsul tapılmadı");
    EXPECT_EQ(refusal({{"name", ""}}, old), "Məhsulun adını yazın");
    EXPECT_EQ(count("products"), 2);
    // What an archived product held may be taken again, and a tiny minus rounds to zero.
    const std::string again = save({{"name", "Köhnə"}, {"barcode", "999"}, {"price", -0.004}});
    EXPECT_EQ(row(again)["price"], 0.0);
}

TEST_F(ProductSave, EditKeepsWhatTheFormDidNotSend) {
    const std::string cola = save({{"name", "Kola"},
                                   {"rs_kind", "goods"},
                                   {"barcode", "48"},
                                   {"category", "İçki"},
                                   {"unit", "şüşə"},
                                   {"rs_station", "bar"},
                                   {"rs_yield", 1}});
    save({{"name", "Kola"}, {"rs_kind", "goods"}, {"price", 1.5}, {"unit", "kq"}}, cola);
    Record r = row(cola);
    EXPECT_EQ(r["barcode"], "48");
    EXPECT_EQ(r["category"], "İçki");
    EXPECT_EQ(r["unit"], "şüşə");
    EXPECT_EQ(r["rs_station"], "bar");
    EXPECT_EQ(r["price"], 1.5);
    // An empty barcode or category clears it.
    save({{"name", "Kola"}, {"rs_kind", "goods"}, {"barcode", " "}, {"category", ""}}, cola);
    r = row(cola);
    EXPECT_EQ(r["barcode"], "");
    EXPECT_EQ(r["category"], "Digər");
    // Changing only restaurant columns writes no audit entry.
    const size_t changes = audit_details("Məhsul dəyişdirildi").size();
    save({{"name", "Kola"}, {"rs_kind", "goods"}, {"rs_menu", 0}, {"rs_station", "pizza"}}, cola);
    EXPECT_EQ(row(cola)["rs_menu"], 0);
    EXPECT_EQ(row(cola)["rs_station"], "kitchen");  // not configured: the first station
    EXPECT_EQ(audit_details("Məhsul dəyişdirildi").size(), changes);
}

TEST_F(ProductSave, AnIngredientCannotBecomeADish) {
    const std::string flour = save({{"name", "Un"}, {"rs_kind", "raw"}});
    const std::string pastry = save({{"name", "Qutab"}});
    line(pastry, flour, 0.2);
    EXPECT_EQ(refusal({{"name", "Un"}}, flour),
              "Bu məhsul başqa reseptlərdə tərkib kimi işlənir — onu yeməyə çevirmək olmaz");
    EXPECT_NO_THROW(save({{"name", "Un"}, {"rs_kind", "semi"}}, flour));
    EXPECT_NO_THROW(save({{"name", "Qutab"}, {"rs_kind", "goods"}}, pastry));
    EXPECT_EQ(count("rs_recipe_items"), 1);
}

TEST_F(ProductSave, ConfiguredStationsDecideTheFallback) {
    store->set_meta("rs_stations",
                    R"([{"id": "grill", "name": "Manqal"}, {"id": "bar", "name": "Bar"}])");
    const std::string kebab = save({{"name", "Kabab"}, {"rs_station", "kitchen"}});
    EXPECT_EQ(row(kebab)["rs_station"], "grill");
    EXPECT_EQ(row(save({{"name", "Ayran"}, {"rs_station", "bar"}}))["rs_station"], "bar");
    EXPECT_EQ(row(save({{"name", "Dolma"}}))["rs_station"], "kitchen");  // the column default
}

// The cost of a product that carries stock is the receipts' weighted average: only an
// administrator writes another one, checked for the session's user, and a refused save writes
// nothing. The same cost sent back, a save without a cost and a new product's cost are
// anybody's.
TEST_F(ProductSave, ANewCostOfAStockedProductIsTheAdministrators) {
    struct Case {
        const char* kind;     // the stored product's kind
        const char* to_kind;  // the kind the save sends
        Record cost;          // the cost the save sends (null: none)
        bool cashier_may;
    };
    const Case cases[] = {
        {"raw", "raw", "2,5", false},       {"goods", "goods", 3, false},
        {"semi", "semi", "0", false},       {"raw", "dish", 4, false},
        {"goods", "raw", "1.2", false},     {"raw", "raw", "1.2346", true},
        {"goods", "goods", "1,2346", true}, {"semi", "semi", nullptr, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "Mal " + std::to_string(++n);
        const std::string pid = make(name, c.kind, "kq", 1.2346);
        Record data{{"name", name}, {"rs_kind", c.to_kind}};
        if (!c.cost.is_null()) data["cost"] = c.cost;
        store->set_actor("kassir1", "Kassir Bir");
        if (c.cashier_may) {
            EXPECT_NO_THROW(save(data, pid)) << name;
            EXPECT_EQ(row(pid)["cost"], 1.2346) << name;
            continue;
        }
        try {
            save(data, pid);
            ADD_FAILURE() << name << " saved";
        } catch (const PermissionError& e) {
            EXPECT_STREQ(e.what(), "Maya dəyərini yalnız administrator dəyişə bilər") << name;
        }
        EXPECT_EQ(row(pid)["cost"], 1.2346) << name;
        EXPECT_EQ(row(pid)["rs_kind"], c.kind) << name;
        store->set_actor("admin1", "Admin");
        save(data, pid);
        EXPECT_EQ(row(pid)["rs_kind"], c.to_kind) << name;
        EXPECT_NE(row(pid)["cost"], 1.2346) << name;
    }
    store->set_actor("kassir1", "Kassir Bir");
    const std::string flour = save({{"name", "Yeni un"}, {"rs_kind", "raw"}, {"cost", "2"}});
    EXPECT_EQ(row(flour)["cost"], 2.0);
}

// A dish without a recipe has its cost typed by whoever keeps the menu; once a recipe gives
// it, or for a product that carries stock, a changed cost stays the administrator's, also
// when the save comes over the network for the session's user.
TEST_F(ProductSave, ADishCostIsTypedUntilItsRecipeGivesIt) {
    const std::string tea = make("Çay", "dish", "ədəd", 0.5);
    const std::string pastry = make("Qutab", "dish", "ədəd", 1.25);
    const std::string flour = make("Un", "raw", "kq", 1.2346);
    const std::string salt = make("Duz", "raw", "kq", 0.4);
    line(pastry, flour, 0.2);
    store->set_actor("kassir1", "Kassir Bir");
    save({{"name", "Çay"}, {"rs_kind", "dish"}, {"cost", "0,75"}}, tea);
    EXPECT_EQ(row(tea)["cost"], 0.75);
    const Caller cashier{"kassir1", false};
    const std::vector<std::pair<std::string, Record>> refused = {
        {pastry, {{"name", "Qutab"}, {"rs_kind", "dish"}, {"cost", 9}}},
        {flour, {{"name", "Un"}, {"rs_kind", "raw"}, {"cost", 9}}},
        {salt, {{"name", "Duz"}, {"rs_kind", "dish"}, {"cost", 9}}},
    };
    for (const auto& [pid, data] : refused) {
        const double before = number_of(row(pid)["cost"]);
        EXPECT_THROW(save(data, pid), PermissionError) << data.dump();
        EXPECT_THROW(call_operation(*store, cashier, "rs_save_product", Record::array({data, pid}), nullptr),
                     PermissionError)
            << data.dump();
        EXPECT_EQ(number_of(row(pid)["cost"]), before) << data.dump();
    }
    EXPECT_EQ(row(salt)["rs_kind"], "raw");
    store->set_actor("admin1", "Admin");
    call_operation(*store, Caller{"admin1", true}, "rs_save_product",
                   Record::array({Record{{"name", "Un"}, {"rs_kind", "raw"}, {"cost", "2,5"}}, flour}), nullptr);
    EXPECT_EQ(row(flour)["cost"], 2.5);
}

// Goods made through the catalogue's general path (a receipt's invoice file, a stock count)
// take the kind and menu flag their record names, checked as the product form's are, in
// the same write as the product; a record naming neither keeps the columns' defaults.
TEST_F(ProductSave, AGeneralAddTakesTheKindAndMenuFlagItsRecordNames) {
    struct Case {
        Record fields;
        const char* kind;
        int menu;
    };
    const Case cases[] = {
        {Record::object(), "dish", 1},
        {{{"rs_kind", "raw"}, {"rs_menu", 0}}, "raw", 0},
        {{{"rs_kind", "raw"}, {"rs_menu", 1}}, "raw", 0},  // an ingredient is never on the menu
        {{{"rs_kind", "semi"}}, "semi", 0},
        {{{"rs_kind", "goods"}, {"rs_menu", 0}}, "goods", 0},
        {{{"rs_kind", "goods"}}, "goods", 1},
        {{{"rs_kind", ""}, {"rs_menu", false}}, "dish", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        Record p{{"name", "Un " + std::to_string(++n)}, {"cost", 1.2}, {"category", "Qaimədən"}};
        p.update(c.fields);
        const std::string id = store->add_product(p);
        const Record r = row(id);
        EXPECT_EQ(r["rs_kind"], c.kind) << c.fields.dump();
        EXPECT_EQ(r["rs_menu"], c.menu) << c.fields.dump();
        EXPECT_EQ(r["cost"], 1.2) << c.fields.dump();
        // The list carries them at once.
        EXPECT_EQ((*store->product_by_id(id))["rs_kind"], c.kind) << c.fields.dump();
    }
    const int64_t before = count("products");
    EXPECT_EQ(RestoranTest::refusal([&] { store->add_product({{"name", "Duz"}, {"rs_kind", "Raw"}}); }),
              "Məhsulun növü düzgün deyil");
    EXPECT_EQ(count("products"), before);
}

}  // namespace
