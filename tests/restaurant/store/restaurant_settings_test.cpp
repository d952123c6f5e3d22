/*
 * Checks the restaurant's rules: the service fee, the target food cost and whether stock may go
 * negative. They are stored as text, so the readers must cope with missing or unusable values,
 * while a save validates its input before storing it. The last test goes through the dispatch,
 * where the caller's role decides.
 */
#include <gtest/gtest.h>

#include "store/dispatch.h"
#include "store/errors.h"
#include "tests/restaurant/store/restoran_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

using RestaurantSettings = RestoranTest;

TEST_F(RestaurantSettings, ReadersFallBackOnMissingOrBadText) {
    EXPECT_EQ(rs().rs_target_fc(), 30.0);
    EXPECT_EQ(rs().rs_settings().dump(), R"({"service_pct":0.0,"allow_negative":true})");
    // The readers apply no upper limit of their own: a stored target of 90 is returned as it is,
    // although a save accepts at most 80.
    const std::vector<std::tuple<std::string, std::string, double, double>> cases = {
        {"", "", 30.0, 0.0}, {"abc", "x", 30.0, 0.0}, {"90", "12.5", 90.0, 12.5}};
    for (const auto& [fc, pct, want_fc, want_pct] : cases) {
        store->set_meta("rs_target_fc", fc);
        store->set_meta("rs_service_pct", pct);
        EXPECT_EQ(rs().rs_target_fc(), want_fc) << fc;
        EXPECT_EQ(rs().rs_settings()["service_pct"], want_pct) << pct;
    }
    // A missing flag means allowed, but the word "true" is not recognised and reads as false.
    store->set_meta("allow_negative_stock", "true");
    EXPECT_EQ(rs().rs_settings()["allow_negative"], false);
}

TEST_F(RestaurantSettings, SaveChecksEverythingFirstAndAuditsRealChanges) {
    // The fee is checked before the target, so the row with both wrong reports the fee. 4.94
    // rounds to 4.9 and 80,06 to 80.1, just outside the range.
    const std::vector<std::tuple<Record, Record, std::string>> refused = {
        {"abc", nullptr, "Xidmət haqqı rəqəm olmalıdır"},
        {"30.01", nullptr, "Xidmət haqqı 0 ilə 30% arasında olmalıdır"},
        {-0.01, nullptr, "Xidmət haqqı 0 ilə 30% arasında olmalıdır"},
        {"abc", "1000", "Xidmət haqqı rəqəm olmalıdır"},
        {"10", "", "Hədəf food cost rəqəm olmalıdır"},
        // The target is kept to one decimal and its range tested after rounding.
        {"10", "4.94", "Hədəf food cost 5 ilə 80% arasında olmalıdır"},
        {"10", "80,06", "Hədəf food cost 5 ilə 80% arasında olmalıdır"},
    };
    for (const auto& [pct, fc, message] : refused) {
        try {
            rs().rs_save_settings(pct, true, fc);
            ADD_FAILURE() << message;
        } catch (const ValidationError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    // Some refused rows had a valid fee of 10 with a bad target, so a missing key shows that the
    // fee is not written ahead of the target's check.
    EXPECT_TRUE(store->get_meta("rs_service_pct").is_null());

    rs().rs_save_settings("12,5", true, "35");
    EXPECT_EQ(store->get_meta("rs_service_pct"), "12.5");
    EXPECT_EQ(store->get_meta("rs_target_fc"), "35");
    rs().rs_save_settings(12.5, 1, nullptr);  // nothing changed: no entry, target kept
    EXPECT_EQ(store->get_meta("rs_target_fc"), "35");
    // The fee is rounded to two decimals before its range test: 30.004 becomes 30 and passes,
    // while 30.01 is refused.
    rs().rs_save_settings("30.004", false, "80");
    EXPECT_EQ(store->get_meta("rs_service_pct"), "30");
    EXPECT_EQ(store->get_meta("allow_negative_stock"), "0");
    // A blank fee means 0, unlike a blank target, which is refused; a null target keeps the stored
    // one.
    rs().rs_save_settings("", false, "5");
    EXPECT_EQ(store->get_meta("rs_service_pct"), "0");
    EXPECT_EQ(audit_details("Restoran qaydaları"), (Texts{"xidmət haqqı 12.5%, mənfi stok icazəli",
                                                          "xidmət haqqı 30%, mənfi stok qadağan",
                                                          "xidmət haqqı 0%, mənfi stok qadağan"}));
}

TEST_F(RestaurantSettings, SavingIsForAdministratorsOverTheNetwork) {
    // The target is left out, so a network call may send just the fee and the flag.
    const Record args = Record::array({"10", true});
    EXPECT_THROW(
        call_operation(*store, Caller{"kassir1", false}, "rs_save_settings", args, nullptr),
        PermissionError);
    call_operation(*store, Caller{"admin1", true}, "rs_save_settings", args, nullptr);
    EXPECT_EQ(store->get_meta("rs_service_pct"), "10");
}

}  // namespace
