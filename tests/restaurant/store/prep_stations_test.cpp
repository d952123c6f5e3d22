// The preparation stations and the front-office rules as the setup stores them.
#include <gtest/gtest.h>

#include <functional>

#include "store/dispatch.h"
#include "store/errors.h"
#include "tests/restaurant/store/restoran_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

Record st(const std::string& id, const std::string& name, const std::string& printer = "") {
    return Record{{"id", id}, {"name", name}, {"printer", printer}};
}

class PrepStations : public RestoranTest {
  protected:
    // Writes the setting as raw text, past the checks of rs_save_stations, so that the reader can
    // be given text that saving would not produce.
    void stored(const std::string& text) { store->set_meta("rs_stations", text); }
    // Reads the column from the table itself, which also reaches archived products and does not
    // depend on the store's loaded list.
    std::string station_of(const std::string& pid) {
        return text_of(store->conn().scalar("SELECT rs_station FROM products WHERE id = ?", {pid}));
    }
};

TEST_F(PrepStations, BuiltInStationsStandInForAnUnusableList) {
    const Records built_in = {st("kitchen", "Mətbəx"), st("bar", "Bar")};
    EXPECT_EQ(rs().rs_stations(), built_in);
    EXPECT_EQ(rs().rs_station_map(), (Record{{"kitchen", "Mətbəx"}, {"bar", "Bar"}}));
    // While the built-in list is in use, a station's printer comes from its own rs_printer_
    // setting, and an empty value there means no printer.
    store->set_meta("rs_printer_bar", "Epson Bar");
    EXPECT_EQ(rs().rs_stations(),
              (Records{st("kitchen", "Mətbəx"), st("bar", "Bar", "Epson Bar")}));
    store->set_meta("rs_printer_bar", "");
    // Empty text, an object, a plain string, broken JSON, an empty array and an array whose
    // entries each lack a name or an id all lead back to the built-in list instead of an error.
    for (const char* text :
         {"", "{}", "\"Bar\"", "[1, 2", "[]", R"([{"id": "x"}, {"name": "Y"}])"}) {
        stored(text);
        EXPECT_EQ(rs().rs_stations(), built_in) << text;
    }
    // One usable entry is enough to replace the built-in list. The number and the entry with an
    // empty name are skipped, a null printer reads as empty text, and unknown keys are dropped.
    stored(R"([{"id": "grill", "name": "Manqal", "printer": null, "extra": 1}, 7,
               {"id": "pz", "name": ""}, {"id": "bar", "name": "Bar", "printer": "P2"}])");
    EXPECT_EQ(rs().rs_stations(), (Records{st("grill", "Manqal"), st("bar", "Bar", "P2")}));
    EXPECT_EQ(rs().rs_station_map(), (Record{{"grill", "Manqal"}, {"bar", "Bar"}}));
}

TEST_F(PrepStations, SaveCleansNamesAndRefusesDuplicatesOrNothing) {
    // Names are trimmed and cut to 30 characters before they are compared without regard to case.
    // The two long names differ in their 31st character, so after the cut they are the same, and
    // the message quotes the later one as cleaned. Entries without a name are dropped, which can
    // leave nothing to save, and a value that is not an array counts as nothing too.
    const std::vector<std::pair<Record, std::string>> refused = {
        {Record::array({{{"name", "Bar"}}, {{"name", " bar "}}}), "\"bar\" iki dəfə yazılıb"},
        {Record::array(
             {{{"name", std::string(30, 'a') + "X"}}, {{"name", std::string(30, 'A') + "Y"}}}),
         "\"" + std::string(30, 'A') + "\" iki dəfə yazılıb"},
        {Record::array({{{"name", "  "}}, {{"id", "bar"}}}),
         "Ən azı bir hazırlanma yeri olmalıdır"},
        {Record::array(), "Ən azı bir hazırlanma yeri olmalıdır"},
        {"Bar", "Ən azı bir hazırlanma yeri olmalıdır"},
    };
    for (const auto& [items, message] : refused)
        EXPECT_EQ(refusal([&] { rs().rs_save_stations(items); }), message) << items.dump();
    // A refused save leaves neither a setting nor an audit entry behind.
    EXPECT_TRUE(store->get_meta("rs_stations").is_null());
    EXPECT_TRUE(audit_details("Front office: hazırlanma yerləri").empty());

    // The printer text is 130 characters with its two leading spaces. Unlike the name it is not
    // trimmed, so the 120 that are kept are the two spaces and 118 letters.
    const std::string long_printer = "  " + std::string(128, 'p');
    const Records saved = rs().rs_save_stations(
        Record::array({{{"id", "kitchen"}, {"name", "  Mətbəx  "}, {"printer", long_printer}},
                       {{"name", ""}},
                       {{"id", ""}, {"name", "Pizza"}, {"printer", "Pizza P"}}}));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0], st("kitchen", "Mətbəx", long_printer.substr(0, 120)));
    // An entry with an empty id is given a new one of 12 lowercase hex digits, while an id that
    // was sent, such as kitchen, is kept.
    const std::string pizza = text_of(saved[1]["id"]);
    EXPECT_EQ(pizza.size(), 12u);
    EXPECT_EQ(pizza.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(rs().rs_stations(), saved);
    // Letters such as ə are stored as themselves, not as JSON escapes.
    EXPECT_EQ(text_of(store->get_meta("rs_stations")).find("\\u"), std::string::npos);
    EXPECT_EQ(audit_details("Front office: hazırlanma yerləri"),
              (Texts{"Mətbəx → " + long_printer.substr(0, 120) + ", Pizza → Pizza P"}));
}

TEST_F(PrepStations, ProductsOfADroppedStationMoveToTheFirst) {
    const std::string soup = make("Şorba", "dish"), tea = make("Çay", "dish");
    const std::string old_tea = make("Köhnə çay", "dish"), lost = make("Kabab", "dish");
    sql("UPDATE products SET rs_station = 'bar' WHERE id IN (?, ?)", {tea, old_tea});
    // This station is in neither the built-in list nor the one saved below, so the move has to
    // cover any id missing from the new list, not just the ids that were removed.
    sql("UPDATE products SET rs_station = 'grill' WHERE id = ?", {lost});
    sql("UPDATE products SET archived = 1 WHERE id = ?", {old_tea});
    store->reload_products();
    rs().rs_save_stations(Record::array(
        {{{"id", "pz"}, {"name", "Pizza"}}, {{"id", "kitchen"}, {"name", "Mətbəx"}}}));
    // The kitchen is now second in the list but still in it, so its products stay where they are.
    EXPECT_EQ(station_of(soup), "kitchen");
    EXPECT_EQ(station_of(tea), "pz");
    EXPECT_EQ(station_of(old_tea), "pz");  // archived ones too
    EXPECT_EQ(station_of(lost), "pz");
    // No reload is called after the save: the store's loaded list must already show the new
    // station.
    EXPECT_EQ(text_of(store->product_by_id(tea)->at("rs_station")), "pz");
}

TEST_F(PrepStations, TheBuiltInListSavedAsShown) {
    store->set_meta("rs_printer_kitchen", "K1");
    // Saving the built-in list copies the printer of that moment into rs_stations, and from then
    // on the separate printer settings have no effect.
    rs().rs_save_stations(Record(rs().rs_stations()));
    store->set_meta("rs_printer_kitchen", "K2");  // no longer read
    EXPECT_EQ(rs().rs_stations(), (Records{st("kitchen", "Mətbəx", "K1"), st("bar", "Bar")}));
    // A station without a printer is written in the audit entry as using the receipt printer.
    EXPECT_EQ(audit_details("Front office: hazırlanma yerləri"),
              (Texts{"Mətbəx → K1, Bar → çek printeri"}));
}

TEST_F(PrepStations, RulesAreStoredAsOneOrZero) {
    rs().rs_save_fo_settings(true, false, true);
    EXPECT_EQ(store->get_meta("rs_waiter_own"), "1");
    EXPECT_EQ(store->get_meta("rs_waiter_pay"), "0");
    EXPECT_EQ(store->get_meta("rs_tickets"), "1");
    const Record fo = rs().rs_fo_settings();
    EXPECT_EQ(fo["waiter_own"], true);
    EXPECT_EQ(fo["waiter_pay"], false);
    EXPECT_EQ(fo["tickets"], true);
    // Values are judged by truthiness: null and empty text are stored as 0, the number 1 as 1.
    rs().rs_save_fo_settings(nullptr, 1, "");
    EXPECT_EQ(audit_details("Front office qaydaları"),
              (Texts{"ofisiant öz stolları: hə, ofisiant hesab bağlayır: yox, mətbəx çeki: hə",
                     "ofisiant öz stolları: yox, ofisiant hesab bağlayır: hə, mətbəx çeki: yox"}));
    // The percentage is kept as text in the settings and comes back as a number.
    store->set_meta("rs_service_pct", "12.5");
    EXPECT_EQ(rs().rs_fo_settings()["service_pct"], 12.5);
}

TEST_F(PrepStations, OnlyAnAdministratorChangesThemOverTheLan) {
    const Caller cashier{"kassir1", false}, admin{"admin1", true};
    const Record items{{"items", Record::array({{{"name", "Pizza"}}})}};
    const Record rules{{"waiter_own", true}, {"waiter_pay", true}, {"tickets", true}};
    EXPECT_THROW(call_operation(*store, cashier, "rs_save_stations", nullptr, items),
                 PermissionError);
    EXPECT_THROW(call_operation(*store, cashier, "rs_save_fo_settings", nullptr, rules),
                 PermissionError);
    // Reading stays open to the cashier. Two stations show that the refused save did not replace
    // the built-in pair with the single Pizza.
    EXPECT_EQ(call_operation(*store, cashier, "rs_stations", nullptr, nullptr).size(), 2u);
    EXPECT_EQ(rs().rs_fo_settings()["tickets"], false);
    call_operation(*store, admin, "rs_save_stations", nullptr, items);
    call_operation(*store, admin, "rs_save_fo_settings", nullptr, rules);
    EXPECT_EQ(rs().rs_station_map().size(), 1u);
    EXPECT_EQ(rs().rs_fo_settings()["tickets"], true);
}

}  // namespace
