// The kitchen tickets of a send: one per station with only its own lines, on the station's
// printer whatever the print mode, nothing when the rule is off or the bill is gone, and a
// ticket the printer did not take offered again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/receipts/receipt_layout.h"
#include "restaurant/front_office/order_screen.h"
#include "store/clock.h"
#include "tests/restaurant/front_office/fo_fixture.h"

namespace varokan::restaurant {
namespace {

using devices::EscposLine;
using Lines = std::vector<EscposLine>;

// The lines as "text|style", for comparing and for readable failures.
Texts flat(const Lines& lines) {
    Texts out;
    for (const EscposLine& l : lines) out.push_back(l.text + "|" + l.style);
    return out;
}

const std::string RULE(39, '=');

class KitchenTickets : public FoTest {
  protected:
    void SetUp() override {
        FoTest::SetUp();
        set_fake_now(local_time(2026, 12, 27, 14, 5, 30));
        window->_set_meta("rs_stations",
                          R"([{"id": "kitchen", "name": "Mətbəx", "printer": "Zebra"},
                              {"id": "bar", "name": "Bar", "printer": ""},
                              {"id": "pizza", "name": "Pizza", "printer": "Pizzaçı"}])");
        spooler.names.push_back("Pizzaçı");
        rule("rs_tickets", true);
        enter();
        login(WAITER_PIN);
        window->catch_prints = true;
        oid = open_bill(tables[0]);
        hold_order(oid);
    }
    void TearDown() override {
        set_fake_now(std::nullopt);
        FoTest::TearDown();
    }

    bool send() { return fo().order_screen()._fo_send(); }
    std::string number() { return text_of(rs().rs_order(oid)["number"]); }
    std::string note_on(const std::string& line, const std::string& note) {
        rs().rs_set_item_note(line, note, nullptr, fo()._fo_actor());
        return line;
    }
    // The head of a ticket as the print path lays out its pairs, for the bill on Masa 1.
    Lines head(const std::string& station) {
        Lines out{{station, "CBHW"}, {"Masa 1", "CBH"}, {"", ""}};
        app::pair_line(out, 39, "Hesab №", number());
        app::pair_line(out, 39, "Ofisiant", "Nigar Əliyeva");
        app::pair_line(out, 39, "Saat", "14:05");
        out.push_back({RULE, ""});
        return out;
    }
    static Lines body(Lines head, const Lines& items) {
        head.insert(head.end(), items.begin(), items.end());
        head.push_back({RULE, ""});
        return head;
    }
    std::vector<std::string> sent_flags() {
        std::vector<std::string> out;
        for (const Record& r : rows("SELECT name, sent FROM rs_order_items ORDER BY id"))
            out.push_back(text_of(r["name"]) + "=" + text_of(r["sent"]));
        return out;
    }

    std::string oid;
};

TEST_F(KitchenTickets, EachStationGetsOnlyItsLinesOnItsOwnPrinterInBillOrder) {
    add_line(oid, cay);
    note_on(add_line(oid, plov, 2), "az duzlu");
    add_line(oid, ayran);
    add_line(oid, kabab, 1.5);
    ASSERT_TRUE(send());

    ASSERT_EQ(window->prints.size(), 2u);
    const auto& bar = window->prints[0];
    EXPECT_EQ(bar.name, "metbex_" + number());
    EXPECT_EQ(bar.printer, "") << "a station without a printer prints on the receipt printer";
    EXPECT_EQ(flat(bar.lines), flat(body(head("BAR"), {{"1 x Çay", "BH"}, {"1 x Ayran", "BH"}})));

    const auto& kitchen = window->prints[1];
    EXPECT_EQ(kitchen.name, "metbex_" + number());
    EXPECT_EQ(kitchen.printer, "Zebra");
    EXPECT_EQ(flat(kitchen.lines), flat(body(head("MƏTBƏX"), {{"2 x Plov", "BH"},
                                                              {"   ! az duzlu", "B"},
                                                              {"1.5 x Tikə kabab", "BH"}})));
    EXPECT_TRUE(dialogs().questions.empty());
    EXPECT_EQ(sent_flags(), (Texts{"Çay=1", "Plov=1", "Ayran=1", "Tikə kabab=1"}));
}

// One ticket printed straight from a station map, as a send hands it over.
struct TicketCase {
    const char* what;
    const char* station;
    Record line;             // qty, name, note
    const char* head;        // the ticket's first line
    const char* printer;     // where it goes
    Lines items;             // the lines between the rules
};

TEST_F(KitchenTickets, TicketLayoutTable) {
    const std::string long_name(45, 'k');
    const std::string long_note = "ət yaxşı bişsin, duz az olsun, soğan olmasın, acı da qatmayın";
    const std::vector<TicketCase> cases = {
        {"az_upper turns i into İ", "pizza", {{"qty", 1}, {"name", "Marqarita"}, {"note", ""}},
         "PİZZA", "Pizzaçı", {{"1 x Marqarita", "BH"}}},
        {"an unknown station: its id, the receipt printer", "grill",
         {{"qty", 3}, {"name", "Lülə"}, {"note", ""}}, "GRİLL", "", {{"3 x Lülə", "BH"}}},
        {"a long name is cut to the width", "kitchen",
         {{"qty", 12}, {"name", long_name}, {"note", ""}}, "MƏTBƏX", "Zebra",
         {{("12 x " + long_name).substr(0, 39), "BH"}}},
        {"a long note is cut by letters, not bytes", "kitchen",
         {{"qty", 0.25}, {"name", "Dolma"}, {"note", long_note}}, "MƏTBƏX", "Zebra",
         {{"0.25 x Dolma", "BH"}, {"   ! ət yaxşı bişsin, duz az olsun, soğ", "B"}}},
    };
    for (const TicketCase& c : cases) {
        SCOPED_TRACE(c.what);
        window->prints.clear();
        const Record order{{"number", 7}, {"table_name", "Masa [1] $x"}, {"waiter_name", "{Nigar}"}};
        fo()._fo_print_tickets(order, Record{{c.station, Record::array({c.line})}});
        ASSERT_EQ(window->prints.size(), 1u);
        const auto& p = window->prints[0];
        EXPECT_EQ(p.name, "metbex_7");
        EXPECT_EQ(p.printer, c.printer);
        Lines expected{{c.head, "CBHW"}, {"Masa [1] $x", "CBH"}, {"", ""}};
        app::pair_line(expected, 39, "Hesab №", "7");
        app::pair_line(expected, 39, "Ofisiant", "{Nigar}");
        app::pair_line(expected, 39, "Saat", "14:05");
        expected.push_back({RULE, ""});
        EXPECT_EQ(flat(p.lines), flat(body(expected, c.items)));
    }
}

TEST_F(KitchenTickets, NoTicketWithoutTheRuleOrWithoutAnOpenBill) {
    // The rule off: the lines are sent all the same.
    rule("rs_tickets", false);
    add_line(oid, plov);
    ASSERT_TRUE(send());
    EXPECT_EQ(sent_flags(), Texts{"Plov=1"});
    // Nothing left to send: no station, no ticket.
    rule("rs_tickets", true);
    ASSERT_TRUE(send());
    // The bill was paid on another terminal meanwhile: the send is refused.
    add_line(oid, kabab);
    sql("UPDATE rs_orders SET status = 'paid' WHERE id = ?", {oid});
    EXPECT_FALSE(send());
    EXPECT_TRUE(window->prints.empty());
    EXPECT_EQ(dialogs().messages, Texts{"warning|Front office|Bu hesab artıq bağlanıb"});
}

TEST_F(KitchenTickets, AFailedTicketIsOfferedAgainUntilTheWaiterLetsItGo) {
    add_line(oid, plov);
    add_line(oid, cay);
    window->print_result = false;
    dialogs().answers = {true, false, false};
    ASSERT_TRUE(send());

    // Both stations printed first, then the kitchen offered twice, the bar once.
    Texts printed;
    for (const auto& p : window->prints) printed.push_back(p.printer + "|" + p.lines[0].text);
    EXPECT_EQ(printed, (Texts{"Zebra|MƏTBƏX", "|BAR", "Zebra|MƏTBƏX"}));
    ASSERT_EQ(dialogs().questions.size(), 3u);
    EXPECT_EQ(dialogs().questions[0],
              "Mətbəx çeki|«Mətbəx» çeki çap olunmadı (hesab №" + number() +
                  ", Masa 1): göndərilən sətirlər ora çatmayıb.\n\nYenidən çap edilsin?");
    EXPECT_EQ(dialogs().questions[1], dialogs().questions[0]);
    EXPECT_NE(dialogs().questions[2].find("«Bar» çeki çap olunmadı"), std::string::npos);
    EXPECT_EQ(sent_flags(), (Texts{"Plov=1", "Çay=1"})) << "the lines stay sent";
}

TEST_F(KitchenTickets, InTheTextModeAStationTicketStillGoesToTheStationPrinter) {
    // The whole print path runs; only the receipt printer's text is caught.
    window->catch_prints = false;
    window->catch_receipt_printer = true;
    window->settings["receipt_print_mode"] = "gdi";
    add_line(oid, plov);
    add_line(oid, cay);
    // The station's printer refuses the first job; the waiter asks for it again.
    spooler.refused_reason = "Printer söndürülüb";
    dialogs().on_message = [this] { spooler.refused_reason.clear(); };
    dialogs().answers = {true};
    ASSERT_TRUE(send());

    ASSERT_EQ(dialogs().messages.size(), 1u);
    EXPECT_EQ(dialogs().messages[0].rfind("error|Çap|Çapa göndərmək alınmadı:\nPrinter açılmadı: "
                                          "Zebra",
                                          0),
              0u)
        << dialogs().messages[0];
    ASSERT_EQ(spooler.jobs.size(), 1u) << "printed again on the kitchen's own printer";
    EXPECT_EQ(spooler.jobs[0].printer, "Zebra");
    EXPECT_EQ(spooler.jobs[0].title, "Varokan metbex_" + number());
    EXPECT_EQ(spooler.jobs[0].format, "pdf");
    // The bar has no printer of its own: its ticket takes the receipt way.
    ASSERT_EQ(window->texts.size(), 1u);
    EXPECT_EQ(window->texts[0].second, "metbex_" + number());
    EXPECT_NE(window->texts[0].first.find("BAR"), std::string::npos) << window->texts[0].first;
}

TEST_F(KitchenTickets, WithoutRawPrintingAStationTicketIsReportedNotSentElsewhere) {
    window->catch_prints = false;
    window->catch_receipt_printer = true;
    spooler.missing_reason = "CUPS yoxdur";
    add_line(oid, plov);
    dialogs().answers = {false};
    ASSERT_TRUE(send());
    EXPECT_TRUE(window->texts.empty()) << "not on the receipt printer in the kitchen's place";
    EXPECT_TRUE(spooler.jobs.empty());
    ASSERT_EQ(dialogs().messages.size(), 1u);
    EXPECT_EQ(dialogs().messages[0].rfind("error|Çap|Çapa göndərmək alınmadı:\n", 0), 0u);
    ASSERT_EQ(dialogs().questions.size(), 1u);
    EXPECT_NE(dialogs().questions[0].find("«Mətbəx» çeki çap olunmadı"), std::string::npos);
}

}  // namespace
}  // namespace varokan::restaurant
