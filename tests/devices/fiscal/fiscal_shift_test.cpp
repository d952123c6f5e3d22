// The register's day through the fiscal manager: the shift opening and the Z report as the
// fake registers receive them, field by field, the Z report counting the shift's
// documents, registers that answer too late, and the Z of a program's shift sent once and
// kept in the journal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/fiscal/azsmart_document.h"
#include "devices/fiscal/fiscal_amounts.h"
#include "devices/fiscal/fiscal_manager.h"
#include "devices/fiscal/omnitech_client.h"
#include "devices/fiscal/v2_documents.h"
#include "store/json_text.h"
#include "tests/devices/fiscal/fake_azsmart.h"
#include "tests/devices/fiscal/fake_v2_register.h"
#include "tests/devices/fiscal/memory_meta.h"
#include "tests/devices/fiscal/temp_folder.h"

namespace varokan::fiscal::shift_test {
namespace {

const FiscalResult OPENED(true, "Vergi kassasında növbə açıldı");
const FiscalResult CLOSED(true, "Vergi kassasında növbə bağlandı (Z-hesabat)");

class RegisterDay : public ::testing::Test {
  protected:
    void SetUp() override { fm.set_timeout(1.0); }
    void TearDown() override {
        EXPECT_EQ(v2.faults_seen(), std::vector<std::string>{});
        EXPECT_EQ(azs.faults(), std::vector<std::string>{});
    }
    Record v2_cfg() {
        return {{"fiscal_ip", "127.0.0.1"}, {"fiscal_port", std::to_string(v2.port())},
                {"fiscal_user", ""},        {"fiscal_pass", "kassa-sirri"},
                {"fiscal_token", ""},       {"fiscal_type", ""}};
    }
    Record azs_cfg() {
        return {{"fiscal_ip", "127.0.0.1"},
                {"fiscal_port", std::to_string(azs.port())},
                {"fiscal_type", "azsmart"},
                {"fiscal_merchant", "M-1001"}};
    }
    // The API v2 register's requests of check type `type`, in order.
    Records v2_requests(int type) {
        std::lock_guard<std::mutex> hold(v2.lock());
        Records out;
        for (const Record& r : v2.requests)
            if (r["checkData"]["check_type"] == type) out.push_back(r);
        return out;
    }
    std::vector<std::string> azs_paths() {
        std::vector<std::string> out;
        for (const auto& r : azs.requests()) out.push_back(r.path);
        return out;
    }

    testing::TempFolder dir;
    FiscalManager fm{std::make_shared<testing::MemoryMeta>(), dir.path(), std::string(64, 'e')};
    testing::FakeV2Register v2;
    testing::FakeAzSmart azs;
};

TEST_F(RegisterDay, TheApiV2ShiftOpensAndItsZReportCountsTheShiftsDocuments) {
    {
        std::lock_guard<std::mutex> hold(v2.lock());
        v2.shift_open = false;
    }
    ASSERT_EQ(fm.open_shift(v2_cfg()), OPENED);
    const Records opens = v2_requests(CT_OPEN);
    ASSERT_EQ(opens.size(), 1u);
    // The access token of the login before it, and nothing else.
    const Records logins = v2_requests(CT_LOGIN);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0], (Record{{"checkData", {{"check_type", 40}}},
                                 {"name", "Api"},
                                 {"password", "kassa-sirri"}}));
    EXPECT_EQ(opens[0], (Record{{"checkData", {{"check_type", 15}}}, {"access_token", "tok-1"}}));

    const Record lines =
        doc_items(Record::array({Record{{"name", "Çay"}, {"quantity", 2}, {"price", 4}}}), 18);
    ASSERT_TRUE(fm.send("s1", "sale", build_sale(lines, 8, nullptr, nullptr, nullptr, "Aysel"),
                        v2_cfg(), "", 8)
                    .first);
    const Record parent = *fm.journal().doc_of("s1", "sale");
    const Record back =
        doc_items(Record::array({Record{{"name", "Çay"}, {"quantity", 1}, {"price", 4}}}), 18, 0);
    ASSERT_TRUE(fm.send("s1-r", "refund",
                        build_refund(back, nullptr, nullptr, nullptr, "Aysel", parent), v2_cfg(),
                        "s1", 4)
                    .first);

    ASSERT_EQ(fm.close_shift(v2_cfg()), CLOSED);
    const Records closes = v2_requests(CT_CLOSE);
    ASSERT_EQ(closes.size(), 1u);
    // Each job logs in afresh with the settings it was given: the Z goes with the newest token.
    const std::string newest = "tok-" + std::to_string(v2_requests(CT_LOGIN).size());
    EXPECT_EQ(closes[0], (Record{{"checkData", {{"check_type", 13}}}, {"access_token", newest}}));
    std::lock_guard<std::mutex> hold(v2.lock());
    ASSERT_EQ(v2.z_reports.size(), 1u);
    EXPECT_EQ(v2.z_reports[0],
              (Record{{"z_number", 1}, {"documents", 2}, {"sales", 8.0}, {"refunds", 4.0}}));
    EXPECT_FALSE(v2.shift_open);
}

TEST_F(RegisterDay, TheAzSmartShiftOpensAndItsZReportCountsTheShiftsDocuments) {
    ASSERT_EQ(fm.open_shift(azs_cfg()), OPENED);
    const Record doc = azs_doc(azs_items({{{"name", "Su"}, {"quantity", 3}, {"price", 0.5}}}), 0, 0,
                               0, 0, "S1", "Aysel", "Market");
    ASSERT_TRUE(fm.send("s1", "sale", doc, azs_cfg(), "", 1.5).first);
    ASSERT_EQ(fm.close_shift(azs_cfg()), CLOSED);
    EXPECT_EQ(azs_paths(), (std::vector<std::string>{"/Open_shift", "/Sale", "/Close_shift"}));
    const auto requests = azs.requests();
    EXPECT_EQ(requests[0].record, (Record{{"employeeName", "Kassir"}}));
    EXPECT_EQ(requests[2].record, (Record{{"employeeName", "Kassir"}}));
    EXPECT_EQ(azs.z_reports(),
              (std::vector<Record>{Record{
                  {"zNumber", 1}, {"docCount", 1}, {"saleAmount", 150}, {"refundAmount", 0}}}));
    EXPECT_FALSE(azs.shift_open);
    // The next day's shift starts with no documents.
    ASSERT_EQ(fm.open_shift(azs_cfg()), OPENED);
    ASSERT_EQ(fm.close_shift(azs_cfg()), CLOSED);
    EXPECT_EQ(azs.z_reports().back(),
              (Record{{"zNumber", 2}, {"docCount", 0}, {"saleAmount", 0}, {"refundAmount", 0}}));
}

TEST_F(RegisterDay, ARegisterThatAnswersTooLateIsAFailureWithinTheTimeLimit) {
    {
        std::lock_guard<std::mutex> hold(v2.lock());
        v2.delay_for[CT_CLOSE] = 1.6;
    }
    azs.delay_ms_for["/Open_shift"] = 1600;
    for (const auto& [what, result] : {std::pair{"API v2 Z", fm.close_shift(v2_cfg())},
                                       std::pair{"AzSmart opening", fm.open_shift(azs_cfg())}}) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(result.first);
        EXPECT_FALSE(result.second.empty());
        EXPECT_EQ(result.second.find("Vergi kassasında növbə"), std::string::npos) << result.second;
    }
    // The API v2 register made its Z all the same: asked again, at once, it says its shift
    // is closed.
    {
        std::lock_guard<std::mutex> hold(v2.lock());
        v2.delay_for.clear();
    }
    const FiscalResult again = fm.close_shift(v2_cfg());
    EXPECT_EQ(again, FiscalResult(false, "Növbə bağlıdır (kod 6)"));
    EXPECT_EQ(v2_requests(CT_CLOSE).size(), 2u);
    EXPECT_TRUE(fm.journal().recent().empty()) << "the register's day writes no journal";
}

TEST_F(RegisterDay, AShiftsZGoesOnceAndItsJournalRecordIsNeverAnUnsentDocument) {
    const Record figures{{"shift_id", "sh-1"}, {"cashier", "Aysel"}, {"closed_by", "Admin"}};
    const Record lines =
        doc_items(Record::array({Record{{"name", "Çay"}, {"quantity", 2}, {"price", 4}}}), 18);
    ASSERT_TRUE(fm.send("s1", "sale", build_sale(lines, 8, nullptr, nullptr, nullptr, "Aysel"),
                        v2_cfg(), "", 8)
                    .first);
    EXPECT_EQ(fm.close_day("sh-1", figures, 8, v2_cfg()), CLOSED);
    EXPECT_EQ(fm.close_day("sh-1", figures, 8, v2_cfg()), CLOSED) << "made already: not sent";
    EXPECT_EQ(v2_requests(CT_CLOSE).size(), 1u);
    const auto z = fm.journal().doc_of("sh-1", Z_KIND);
    ASSERT_TRUE(z.has_value());
    EXPECT_EQ(json_or(text_of((*z)["params"]), nullptr), figures);
    EXPECT_DOUBLE_EQ(number_of((*z)["total"]), 8.0);

    // Refused by the register (its shift is closed now): kept as failed, never listed as
    // unsent; asked again once the register's shift is open, it goes.
    EXPECT_EQ(fm.close_day("sh-2", nullptr, 0, v2_cfg()),
              FiscalResult(false, "Növbə bağlıdır (kod 6)"));
    EXPECT_TRUE(fm.journal().pending().empty());
    EXPECT_TRUE(fm.journal().resend_order().empty());
    ASSERT_EQ(fm.open_shift(v2_cfg()), OPENED);
    EXPECT_EQ(fm.close_day("sh-2", nullptr, 0, v2_cfg()), CLOSED);
    EXPECT_EQ(v2_requests(CT_CLOSE).size(), 3u);

    // One already on its way (another program of this computer): nothing is sent beside it.
    ASSERT_TRUE(fm.journal().claim_send("sh-3", Z_KIND, Record::object()));
    EXPECT_EQ(fm.close_day("sh-3", nullptr, 0, v2_cfg()), FiscalResult(false, Z_UNDER_WAY));
    EXPECT_EQ(v2_requests(CT_CLOSE).size(), 3u);
    EXPECT_TRUE(fm.journal().pending().empty());
}

}  // namespace
}  // namespace varokan::fiscal::shift_test
