// The sale screen's reads answered on a till whose server is away and which never kept them:
// answers under which a sale goes on and nothing is promised that only the server keeps.
#include <gtest/gtest.h>

#include "net/client_store.h"
#include "tests/net/offline_side_fake.h"

namespace varokan::testing {
namespace {

class OfflineTillReadsTest : public OfflineSideTest {};

TEST_F(OfflineTillReadsTest, ReadsNeverKeptGetAnswersThatLetASaleGoOn) {
    struct Case {
        const char* name;
        Record args, kwargs, expected;
    };
    const Case cases[] = {
        {"reserved_map", Record::array(), Record::object(), Record::object()},
        {"pos_credit_on", Record::array(), Record::object(), false},
        {"feature", Record::array({"credit"}), Record::object(), false},
        {"allow_negative_stock", Record::array(), Record::object(), false},
        {"user_terminal", Record::array({"kassa1"}), Record::object(), nullptr},
        // A setting never read is what a server without it answers: the caller's default.
        {"get_meta", Record::array({"pos_hint"}), Record{{"default", "yox"}}, "yox"},
        {"get_meta", Record::array({"pos_hint"}), Record::object(), nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(side->offline(c.name, c.args, c.kwargs), c.expected) << c.name << " " << c.args.dump();
}

TEST_F(OfflineTillReadsTest, ASettingKeptUnderAnotherDefaultIsAnsweredAndACodeIsNeverMadeUp) {
    side->remember("get_meta", Record::array({"pos_cats"}), Record::object(), "Çörək,Süd");
    EXPECT_EQ(side->offline("get_meta", Record::array({"pos_cats"}), Record{{"default", ""}}), "Çörək,Süd");
    // A code's hash never read stays unknown: an empty answer would seem "no code asked".
    for (const char* key : {"return_code_hash", "cartdel_code_hash", "credit_code_hash"})
        EXPECT_THROW(side->offline("get_meta", Record::array({key}), Record{{"default", ""}}),
                     net::ServerUnavailable)
            << key;
}

}  // namespace
}  // namespace varokan::testing
