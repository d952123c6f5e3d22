/*
 * Checks which lines of a bill are handed to the stations when it is sent, and what that leaves in
 * the database. Lines are put on one open bill, rs_send marks them and returns them grouped by
 * station, and a second send must find nothing left. A call may name the lines to send, as a
 * terminal does, or leave them out to send whatever is unsent; the two differ once the bill is
 * closed.
 */
#include <gtest/gtest.h>

#include "store/errors.h"
#include "tests/restaurant/store/order_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// Gives each test one open bill without lines and a waiter who may send it.
class OrderSending : public OrderTest {
  protected:
    void SetUp() override {
        OrderTest::SetUp();
        aysel = staff("Aysel", "waiter");
        oid = bill();
    }
    // Station → names of its lines, as the tickets list them.
    std::vector<std::pair<std::string, Texts>> tickets(const Record& sent) {
        // A list of pairs keeps the order of stations, so comparing tickets checks that order as
        // well as the order of lines within each station.
        std::vector<std::pair<std::string, Texts>> out;
        for (const auto& [station, lines] : sent.items()) {
            Texts names;
            for (const Record& l : lines) names.push_back(l["name"]);
            out.emplace_back(station, names);
        }
        return out;
    }
    using Tickets = std::vector<std::pair<std::string, Texts>>;

    Record aysel;
    std::string oid;
};

TEST_F(OrderSending, UnsentLinesGoToTheirStationsInBillOrderAndOnlyOnce) {
    bill_line(oid, {{"name", "Plov"}, {"station", "kitchen"}});
    bill_line(oid, {{"name", "Çay"}, {"station", "bar"}});
    bill_line(oid, {{"name", "Kabab"}, {"station", "kitchen"}});
    bill_line(oid, {{"name", "Köhnə"}, {"station", "kitchen"}, {"sent", 1}});
    bill_line(oid, {{"name", "Su"}, {"station", "bar"}, {"void", 1}});
    const Record sent = rs().rs_send(oid, aysel);
    // The already sent line and the void one are missing from the tickets. Kitchen comes before
    // bar, so stations are not sorted by name.
    EXPECT_EQ(tickets(sent), (Tickets{{"kitchen", {"Plov", "Kabab"}}, {"bar", {"Çay"}}}));
    // The returned lines already show the new sent mark and time, not the values they had before
    // the send.
    EXPECT_EQ(sent["kitchen"][0]["sent"], 1);
    EXPECT_EQ(sent["kitchen"][0]["sent_at"], "2025-03-01T12:30:15");
    // Three rows carry this send's time. The line sent earlier is not among them, so its own time
    // was not overwritten.
    EXPECT_EQ(count("rs_order_items WHERE sent = 1 AND sent_at = '2025-03-01T12:30:15'"), 3);
    EXPECT_EQ(count("rs_order_items WHERE void = 1 AND sent = 0"), 1);  // a void line stays unsent
    // Nothing to send gives an empty object, not null and not an error.
    EXPECT_EQ(rs().rs_send(oid, aysel), Record::object());
    EXPECT_EQ(rs().rs_order(oid)["unsent"], 0);
}

TEST_F(OrderSending, ALineOfAStationNoLongerConfiguredGoesToTheFirstStation) {
    // Three stations are stored but the map holds two, as Boş is left out.
    sql("INSERT OR REPLACE INTO meta (key, value) VALUES ('rs_stations', ?)",
        {R"([{"id": "bar", "name": "Bar"}, {"id": "", "name": "Boş"},
             {"id": "grill", "name": "Manqal"}])"});
    EXPECT_EQ(rs().rs_station_map(), (Record{{"bar", "Bar"}, {"grill", "Manqal"}}));
    const std::string plov = bill_line(oid, {{"name", "Plov"}, {"station", "kitchen"}});
    bill_line(oid, {{"name", "Kabab"}, {"station", "grill"}});
    bill_line(oid, {{"name", "Çay"}, {"station", "bar"}});
    // Plov's kitchen is gone, so it goes to bar, the first station. It stands before Çay because
    // bill order holds within a ticket, also for lines moved from another station.
    EXPECT_EQ(tickets(rs().rs_send(oid, aysel)),
              (Tickets{{"bar", {"Plov", "Çay"}}, {"grill", {"Kabab"}}}));
    EXPECT_EQ(line_field(plov, "station"), "kitchen");  // the stored station is kept
    // Without the setting, the built-in kitchen and bar are used again.
    sql("DELETE FROM meta WHERE key = 'rs_stations'");
    EXPECT_EQ(rs().rs_station_map(), (Record{{"kitchen", "Mətbəx"}, {"bar", "Bar"}}));
}

TEST_F(OrderSending, ATerminalSendsTheLinesItPrinted) {
    const std::string a = bill_line(oid, {{"name", "A"}});
    bill_line(oid, {{"name", "B"}});
    const std::string c = bill_line(oid, {{"name", "C"}});
    // An empty list means no lines at all; only leaving the argument out sends everything unsent.
    EXPECT_EQ(rs().rs_send(oid, aysel, Record::array()), Record::object());
    // The unknown id is passed over without failing the rest. The terminal's own time is stored
    // instead of the clock's, with the fraction cut off, and B stays unsent because it was not
    // named.
    const Record sent =
        rs().rs_send(oid, aysel, Record::array({a, c, "unknown"}), "2025-03-01T12:10:00.250");
    EXPECT_EQ(tickets(sent), (Tickets{{"kitchen", {"A", "C"}}}));
    EXPECT_EQ(line_field(a, "sent_at"), "2025-03-01T12:10:00");
    EXPECT_EQ(rs().rs_order(oid)["unsent"], 1);

    // Paid meanwhile: the terminal's late send is dropped; the front office's is refused.
    sql("UPDATE rs_orders SET status = 'paid' WHERE id = ?", {oid});
    EXPECT_EQ(rs().rs_send(oid, aysel, Record::array({a})), Record::object());
    // The catch is needed to compare the message, and ADD_FAILURE fails the test if nothing is
    // thrown.
    try {
        rs().rs_send(oid, aysel);
        ADD_FAILURE();
    } catch (const ValidationError& e) {
        EXPECT_STREQ(e.what(), "Bu hesab artıq bağlanıb");
    }
    // The bill is still paid here, yet the error is about permission, so the staff check comes
    // before the closed check. A record with just a name does not pass it.
    EXPECT_THROW(rs().rs_send(oid, Record{{"name", "Aysel"}}), PermissionError);
}

}  // namespace
