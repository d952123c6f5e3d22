/*
 * Drives the AzSmart client over real local connections against a fake register that logs requests
 * and counts registered documents. A test builds a sale, sends it with document(), then checks the
 * returned ids or the error, and the paths the client called. Errors carry one of three outcomes:
 * Refused when the register said no, NotSent when it was never reached, and Unknown when the
 * document may have been registered all the same. That difference decides whether a document can
 * be sent again, so most failure tests check it together with the text.
 */
#include "devices/fiscal/azsmart_client.h"

#include <gtest/gtest.h>

#include <chrono>

#include "devices/fiscal/azsmart_document.h"
#include "tests/devices/fiscal/fake_azsmart.h"

namespace varokan::fiscal {
namespace {

using testing::FakeAzSmart;

// client() makes a new client on each call, so whether the shift is open is remembered by the fake
// alone and carries over from one call to the next within a test.
class AzSmart : public ::testing::Test {
  protected:
    AzSmartClient client(const std::string& merchant = "M-1001", double timeout = 12) {
        return AzSmartClient("127.0.0.1", std::to_string(fake.port()), merchant, timeout);
    }
    static Record sale(const std::string& parent = "") {
        Records lines = azs_items(
            {{{"name", "Çörək \"Ağ\""}, {"barcode", "476-001"}, {"quantity", 2}, {"price", 0.65}},
             {{"name", "Şəkər"}, {"quantity", 1.5}, {"price", 2}, {"net", 2.7}, {"vat", 0}}});
        // Worked total: 2 × 0.65 gives 130 qepik and the net of 2.7 gives 270, so the amount is
        // 400. The 1 is the card share, 100 qepik, which leaves 300 in cash.
        return azs_doc(lines, 0, 1, 0, 0, "s-101", "Gülnarə", "Market 1", parent);
    }
    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (const auto& r : fake.requests()) out.push_back(r.path);
        return out;
    }
    // The FiscalError `call` raises (its text and outcome), or a failure of the test.
    template <class Call>
    FiscalError error_of(Call call) {
        try {
            call();
        } catch (const FiscalError& e) {
            return e;
        }
        // ADD_FAILURE records the failure but does not leave the function, so an empty error is
        // returned and the caller's checks can still run.
        ADD_FAILURE() << "no error";
        return FiscalError("");
    }

    // GoogleTest builds a new fixture for each test, so the request log and the count start empty
    // and the shift starts closed.
    FakeAzSmart fake;
};

// test() probes the connection by opening a shift, which is why it has a side effect on the
// register. Finding the shift already open is a success too, with a different text.
TEST_F(AzSmart, ShiftRequestsCarryTheCashierAlone) {
    EXPECT_EQ(client().test(), "Qoşuldu — növbə açıldı");
    EXPECT_EQ(client().test(), "Qoşuldu — növbə artıq açıqdır");
    client().close_shift();
    EXPECT_FALSE(fake.shift_open);
    client().open_shift("Əli");
    ASSERT_EQ(fake.requests().size(), 4u);
    EXPECT_EQ(paths(), (std::vector<std::string>{"/Open_shift", "/Open_shift", "/Close_shift",
                                                 "/Open_shift"}));
    EXPECT_EQ(fake.requests()[0].record, (Record{{"employeeName", "Kassir"}}));
    EXPECT_EQ(fake.requests()[3].record, (Record{{"employeeName", "Əli"}}));
    EXPECT_EQ(fake.faults(), std::vector<std::string>{});
}

TEST_F(AzSmart, SaleAndItsRefundAreRegistered) {
    fake.shift_open = true;
    FiscalDocIds ids = client().document(sale());
    EXPECT_EQ(ids.long_id, "FZ1x9");
    EXPECT_EQ(ids.short_id, "FZ1x9");
    EXPECT_EQ(ids.doc_number, "1");
    // The refund names the sale by its long id as parent; the second argument switches the path
    // from /Sale to /Refund.
    FiscalDocIds back = client().document(sale(ids.long_id), true);
    EXPECT_EQ(back.long_id, "FZ2x9");
    EXPECT_EQ(paths(), (std::vector<std::string>{"/Sale", "/Refund"}));
    EXPECT_EQ(fake.requests()[0].record, sale()) << "the document travels unchanged";
    EXPECT_EQ(fake.faults(), std::vector<std::string>{});
}

// The first /Sale is refused because the shift is closed. The client then opens one in the name of
// the document's own cashier, not the default, and repeats the sale: three requests, one
// registered document.
TEST_F(AzSmart, ClosedShiftIsOpenedAndTheDocumentSentOnceMore) {
    FiscalDocIds ids = client().document(sale());
    EXPECT_EQ(ids.long_id, "FZ1x9");
    EXPECT_EQ(paths(), (std::vector<std::string>{"/Sale", "/Open_shift", "/Sale"}));
    EXPECT_EQ(fake.requests()[1].record, (Record{{"employeeName", "Gülnarə"}}));
    EXPECT_EQ(fake.registered(), 1);
}

TEST_F(AzSmart, ShiftIsOpenedOnlyOnceAndOnlyWhenAsked) {
    // The closed shift is reported first, so this refusal meets only the repeated sale. The client
    // must pass that error on and stop at three requests instead of looping.
    fake.refusal = "Kassa yaddaşı doludur";
    FiscalError second = error_of([&] { client().document(sale()); });
    EXPECT_STREQ(second.what(), "Kassa yaddaşı doludur (kod 7)") << "the second attempt's error";
    EXPECT_EQ(second.outcome(), FiscalOutcome::Refused);
    EXPECT_EQ(paths().size(), 3u);

    // The first half left the shift open, so it is closed again. The last argument, false, forbids
    // opening a shift, and the one refusal comes straight back.
    fake.shift_open = false;
    FiscalError once = error_of([&] { client().document(sale(), false, false); });
    EXPECT_STREQ(once.what(), "Növbə bağlıdır (kod 5)");
    EXPECT_EQ(paths().size(), 4u);
    EXPECT_EQ(fake.registered(), 0);
}

TEST_F(AzSmart, WrongMerchantIdIsTheRegistersRefusal) {
    FiscalError e = error_of([&] { client("M-9999").test(); });
    EXPECT_STREQ(e.what(), "Sign is invalid (kod 401)");
    EXPECT_EQ(e.outcome(), FiscalOutcome::Refused);
    // With the shift open, the refusal below cannot come from a closed shift.
    fake.shift_open = true;
    EXPECT_EQ(error_of([&] { client("M-1002").document(sale()); }).outcome(),
              FiscalOutcome::Refused);
    EXPECT_EQ(fake.registered(), 0);
    // The merchant id is taken without blanks around it.
    EXPECT_EQ(client(" M-1001 ").document(sale()).long_id, "FZ1x9");
}

// The register may have registered a document whose answer never came: such a failure is
// "unknown", so that nothing sends it again blindly; and it is not sent twice here either.
TEST_F(AzSmart, NoAnswerInTimeLeavesTheDocumentUnknown) {
    fake.shift_open = true;
    fake.answer_delay_ms = 1500;
    const auto start = std::chrono::steady_clock::now();
    FiscalError e = error_of([&] { client("M-1001", 0.3).document(sale()); });
    // The fake answers after 1500 ms, so returning within 1400 ms shows that the client gave up by
    // its own 0.3 s limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1400));
    EXPECT_EQ(std::string(e.what()),
              "Vergi kassasına qoşulmaq olmadı (http://127.0.0.1:" + std::to_string(fake.port()) +
                  "/Sale): aparat cavab vermir — sönülü ola bilər, ya da IP ünvanı səhvdir / "
                  "şəbəkədə deyil");
    EXPECT_EQ(e.outcome(), FiscalOutcome::Unknown);
    // At least 300 ms have passed already, and 300 + 1300 = 1600 ms goes beyond the delay of 1500,
    // so the fake has finished with the document before it is counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    EXPECT_EQ(fake.registered(), 1) << "the register did take it";
    EXPECT_EQ(paths().size(), 1u);
}

TEST_F(AzSmart, RefusedConnectionIsNotSentAndNamesPort8008) {
    int closed_port = 0;
    {
        // Leaving the scope destroys this fake and frees its port, which gives a port number where
        // nothing listens.
        FakeAzSmart gone;
        closed_port = gone.port();
    }
    AzSmartClient c("127.0.0.1", std::to_string(closed_port), "M-1001", 2.0);
    FiscalError e = error_of([&] { c.document(sale()); });
    EXPECT_EQ(std::string(e.what()),
              "Vergi kassasına qoşulmaq olmadı (http://127.0.0.1:" + std::to_string(closed_port) +
                  "/Sale): aparat qoşulmanı rədd etdi — AzSmart proqramı açıq deyil və ya port "
                  "səhvdir (8008)");
    EXPECT_EQ(e.outcome(), FiscalOutcome::NotSent);
}

TEST_F(AzSmart, AnswersOfEveryShape) {
    struct Case {
        int status;
        std::string body;
        std::string error;  // empty: registered
        FiscalOutcome outcome;
        std::string doc_number;
    };
    // The body decides, not the HTTP status: a 500 with a success answer counts as registered. The
    // document number is fiscalNum, or documentID when fiscalNum is 0, and stays empty when
    // neither gives one. Success without a fiscal id is Unknown, not Refused, because the register
    // claims to have taken the document. For registered rows the outcome is a filler that the loop
    // does not read.
    const Case cases[] = {
        {500, "", "Vergi kassası xəta qaytardı (HTTP 500)", FiscalOutcome::Unknown, ""},
        {500, "{\"status\":\"success\",\"fiscalID\":\"F9\",\"fiscalNum\":4}\n", "", {}, "4"},
        {200,
         "{\"status\":\"success\",\"fiscalID\":\"F9\",\"fiscalNum\":0,\"documentID\":77}",
         "",
         {},
         "77"},
        {200, "{\"status\":\"success\",\"fiscalID\":\"F9\",\"fiscalNum\":\"\"}", "", {}, ""},
        {200, "{\"status\":\"success\",\"message\":\"Qəbul edildi\"}",
         "Vergi kassası fiskal ID qaytarmadı: {\"status\":\"success\",\"message\":\"Qəbul "
         "edildi\"}",
         FiscalOutcome::Unknown, ""},
        {200, "{\"status\":\"success\",\"fiscalID\":\"\"}",
         "Vergi kassası fiskal ID qaytarmadı: {\"status\":\"success\",\"fiscalID\":\"\"}",
         FiscalOutcome::Unknown, ""},
        {400, "{\"status\":\"error\",\"error\":\"Invalid amount\"}", "Invalid amount",
         FiscalOutcome::Refused, ""},
    };
    fake.shift_open = true;
    for (const Case& c : cases) {
        fake.raw_status = c.status;
        fake.raw_body = c.body;
        if (c.error.empty()) {
            EXPECT_EQ(client().document(sale()).doc_number, c.doc_number) << c.body;
            continue;
        }
        FiscalError e = error_of([&] { client().document(sale()); });
        EXPECT_EQ(e.what(), c.error) << c.body;
        EXPECT_EQ(e.outcome(), c.outcome) << c.body;
    }
    // A shift answer needs no fiscal id.
    fake.raw_status = 200;
    fake.raw_body = "{\"status\":\"success\"}";
    EXPECT_EQ(client().open_shift(), (Record{{"status", "success"}}));
}

// Only the register's own answer counts as "already open" or "shift closed"; a broken reply
// whose text happens to hold those words is not one.
TEST_F(AzSmart, OnlyTheRegistersOwnAnswerSpeaksOfTheShift) {
    fake.raw_status = 502;
    fake.raw_body = "Shift already opened";
    FiscalError e = error_of([&] { client().test(); });
    EXPECT_STREQ(e.what(), "Vergi kassasının cavabı oxunmadı: Shift already opened");
    fake.raw_body = "növbə bağlıdır";
    // The error itself is not checked here; what counts is that no /Open_shift follows the /Sale.
    error_of([&] { client().document(sale()); });
    EXPECT_EQ(paths(), (std::vector<std::string>{"/Open_shift", "/Sale"})) << "no shift opening";

    fake.raw_status = 200;
    fake.raw_body = "{\"status\":\"error\",\"message\":\"Shift already opened\"}";
    EXPECT_EQ(client().test(), "Qoşuldu — növbə artıq açıqdır");
    // "already" holds the document back from a shift opening too.
    error_of([&] { client().document(sale()); });
    // Two requests from before, the /Open_shift of test() and a single /Sale make four.
    EXPECT_EQ(paths().size(), 4u);
}

// The fake register holds the client to the exchange: a document that does not agree with
// itself is caught there, as a register would refuse it.
TEST_F(AzSmart, RegisterCatchesADocumentThatDoesNotAgree) {
    fake.shift_open = true;
    Record bad = sale();
    // Amount and cash rise together, so the payments still add up (301 + 100 = 401) and just the
    // sum of the lines, 400, disagrees.
    bad["amount"] = bad["amount"].get<int64_t>() + 1;
    bad["payments"]["cashAmount"] = bad["payments"]["cashAmount"].get<int64_t>() + 1;
    EXPECT_STREQ(error_of([&] { client().document(bad); }).what(), "Amounts do not agree (kod 9)");
    Record shapeless = sale();
    shapeless["items"][0].erase("itemTaxes");
    EXPECT_STREQ(error_of([&] { client().document(shapeless); }).what(), "Bad document (kod 400)");
    // The faults pile up over both documents: one from the first and two from the second.
    EXPECT_EQ(fake.faults().size(), 3u) << "the sum, the line's fields and its tax";
    EXPECT_EQ(fake.registered(), 0);
}

TEST(AzSmartSettings, AddressMerchantAndPortAreCheckedInOrder) {
    struct Case {
        const char* ip;
        const char* port;
        const char* merchant;
        const char* error;
    };
    const Case cases[] = {
        {"", "", "", "Vergi kassasının IP ünvanı yazılmayıb (Parametrlər → Vergi kassası)"},
        {"", "8008", "M-1", "Vergi kassasının IP ünvanı yazılmayıb (Parametrlər → Vergi kassası)"},
        {"10.0.0.5", "", "", "AzSmart: Merchant ID yazılmayıb (Parametrlər → Vergi kassası)"},
        {"10.0.0.5", "", "   ", "AzSmart: Merchant ID yazılmayıb (Parametrlər → Vergi kassası)"},
    };
    for (const Case& c : cases) {
        try {
            AzSmartClient(c.ip, c.port, c.merchant);
            ADD_FAILURE() << c.ip << "/" << c.merchant;
        } catch (const FiscalError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
    EXPECT_EQ(AzSmartClient(" 10.0.0.5 ", "", "M-1").base(), "http://10.0.0.5:8008");
    EXPECT_EQ(AzSmartClient("10.0.0.5", "9001", "M-1").base(), "http://10.0.0.5:9001");
    // A port has to be a whole number from 1 to 65535. A bad one throws std::invalid_argument, not
    // FiscalError, so a caller that catches FiscalError alone will not see it.
    for (const char* bad : {"abc", "80a", "0", "70000", "-1"}) {
        EXPECT_THROW(AzSmartClient("10.0.0.5", bad, "M-1"), std::invalid_argument) << bad;
    }
}

}  // namespace
}  // namespace varokan::fiscal
