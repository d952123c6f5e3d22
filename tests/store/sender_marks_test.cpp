// The marks of sent customer messages keep who sent them: the session's user, never a name
// the caller gives, for greetings, win-back messages and bonus reminders alike.
#include <gtest/gtest.h>

#include "store/sender_marks.h"
#include "tests/store/store_fixture.h"

namespace varokan {
namespace {

using SenderMarks = testing::StoreTest;

TEST_F(SenderMarks, EachMarkKeepsTheSessionsUser) {
    open("market");
    const struct {
        std::string kind, key;
    } kinds[] = {{"bday", "bday_sent"}, {"lapsed", "winback_sent"}, {"bonus", "bonus_remind_sent"}};
    for (const auto& k : kinds) {
        auto mark = [&](const std::string& cid) {
            if (k.kind == "bday")
                store->bday_mark_sent(cid);
            else
                store->winback_mark_sent(cid, k.kind);
        };
        store->set_actor("kassir1", "Kassir Bir");
        mark("c1");
        mark("c2");
        store->set_actor("admin", "");
        mark("c2");
        EXPECT_EQ(sender_of(store->conn(), k.key, "c1"), "kassir1") << k.kind;
        EXPECT_EQ(sender_of(store->conn(), k.key, "c2"), "admin") << k.kind << ": the last sender";
        EXPECT_EQ(sender_of(store->conn(), k.key, "c3"), "") << k.kind;
    }
    EXPECT_TRUE(store->winback_sent_map("bonus").contains("c2")) << "the marks keep their own form";
    EXPECT_TRUE(store->winback_sent_map("bonus")["c2"].is_string());
}

}  // namespace
}  // namespace varokan
