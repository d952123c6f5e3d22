/*
 * Runs a centre store and a branch store against a test relay and checks how a branch enters a
 * network and is removed from it. The full path is create, invite_new, join_start with the code,
 * requests_pending at the centre (which offers its value B), join_poll at the branch (which
 * reveals A and gives the check digits), request_answer, and a last join_poll that takes the key.
 * The order matters, since the branch hands over only the commitment Ac at first. Other tests
 * break this path at one step or cover the older shared-key join, administrator rights and the
 * secrecy of stored keys.
 */
#include <gtest/gtest.h>

#include "net/filial/branch_config.h"
#include "net/filial/day_summary.h"
#include "net/filial/key_agreement.h"
#include "net/filial/membership.h"
#include "net/filial/relay_client.h"
#include "net/filial/sync_cycle.h"
#include "store/errors.h"
#include "store/guarded_meta.h"
#include "tests/filial/relay_fixture.h"

namespace varokan::testing {
namespace {

using namespace filial;

class MembershipTest : public RelayTest {};

TEST_F(MembershipTest, InviteJoinAndApproveGiveTheBranchTheNetworkKey) {
    link_both();
    const Record c = cfg(*centre->store), b = cfg(*branch->store);
    EXPECT_EQ(b["key"], c["key"]);
    EXPECT_EQ(b["gid"], c["gid"]);
    EXPECT_EQ(b["main"], c["bid"]);
    EXPECT_NE(b["bid"], c["bid"]);
    EXPECT_EQ(b["name"], "Şəbəkə");
    EXPECT_EQ(b["branch"], "Nərimanov");
    EXPECT_EQ(b["send_cat"], false);
    EXPECT_EQ(b["recv_cat"], true);
    EXPECT_EQ(text_of(b["dkey"]).size(), 32u);
    EXPECT_TRUE(is_centre(c));
    EXPECT_EQ(c["send_cat"], true);
    EXPECT_EQ(c["recv_cat"], false);
    // Both ends drop their half of the exchange once the join is complete: the branch's pending
    // record is gone and the centre's table of offers is back to an empty object.
    EXPECT_EQ(join_pending(*branch->store), Record());
    EXPECT_EQ(text_of(centre->store->get_meta(OFFERS_KEY, "")), "{}");
    // Both now authenticate with their own device keys.
    EXPECT_EQ(report(b)["ok"], true);
    EXPECT_EQ(report(b)["branches"].size(), 2u);
}

TEST_F(MembershipTest, JoinerSendsOnlyACommitmentUntilTheCentreAnswered) {
    ASSERT_EQ(create(*centre->store, "Şəbəkə", "Mərkəz")["ok"], true);
    const Record inv = invite_new(*centre->store, "Nərimanov");
    ASSERT_EQ(join_start(*branch->store, text_of(inv["code"]))["ok"], true);
    // The centre's list before its own value went out shows no A and no digits.
    const Record first = requests_pending_net(cfg(*centre->store), Record::object());
    // requests_pending_net is given an empty set of offers and sends none itself: an offer would
    // move the relay's status to offered, and the poll below still reads pending.
    ASSERT_EQ(first["items"].size(), 1u);
    EXPECT_FALSE(first["items"][0].contains("A"));
    EXPECT_EQ(first["items"][0]["state"], "new");
    EXPECT_EQ(first["items"][0]["Ac"], commitment(text_of(join_pending(*branch->store)["A"])));
    // Before the centre's value arrives the joiner has no digits to show.
    EXPECT_EQ(join_poll(*branch->store)["status"], "pending");
    EXPECT_EQ(pending_check(join_pending(*branch->store)), "");
    // An invitation code serves one join only.
    EXPECT_EQ(join_start(*centre->store, text_of(inv["code"]))["error"], "code");
}

TEST_F(MembershipTest, RelaySwappingTheCentresValueChangesTheDigitsAndTheKeyDoesNotOpen) {
    ASSERT_EQ(create(*centre->store, "Şəbəkə", "Mərkəz")["ok"], true);
    const Record inv = invite_new(*centre->store, "Nərimanov");
    ASSERT_EQ(join_start(*branch->store, text_of(inv["code"]))["ok"], true);
    // This call has to come before the swap: it offers the centre's B, and swap_B replaces B only
    // in requests that already have one.
    requests_pending(*centre->store);
    const auto [x, X] = _dh_new();  // the relay's own value, put in place of the centre's
    relay->control(Record{{"action", "swap_B"}, {"B", X}});
    const Record offered = join_poll(*branch->store);
    ASSERT_EQ(offered["status"], "offered");
    const Record it = requests_pending(*centre->store)["items"][0];
    ASSERT_EQ(it["state"], "ready");
    EXPECT_NE(it["check"], offered["check"]);  // the owners see different digits
    // Were the centre approved all the same, the joiner would not take the key.
    ASSERT_EQ(request_answer(*centre->store, text_of(it["rid"]), text_of(it["A"]))["ok"], true);
    // The relay's br_req_set stores the B sent with the approval over the swapped one, so this
    // poll brings a B other than the one behind the branch's digits. The failure also clears the
    // pending join, and as the code is used up, another try needs a new invitation.
    EXPECT_THROW(join_poll(*branch->store), std::runtime_error);
    EXPECT_FALSE(on(*branch->store));
    EXPECT_EQ(join_pending(*branch->store), Record());
}

TEST_F(MembershipTest, CentreRefusesToApproveAnAThatDoesNotMatchItsCommitment) {
    ASSERT_EQ(create(*centre->store, "Şəbəkə", "Mərkəz")["ok"], true);
    const Record inv = invite_new(*centre->store, "Nərimanov");
    ASSERT_EQ(join_start(*branch->store, text_of(inv["code"]))["ok"], true);
    // The branch has not polled, so its A is not at the relay yet and the item has only Ac. Y
    // comes from a fresh pair and is well formed, so its refusal rests on the commitment.
    const Record it = requests_pending(*centre->store)["items"][0];
    const auto [y, Y] = _dh_new();
    EXPECT_THROW(request_answer(*centre->store, text_of(it["rid"]), Y), std::runtime_error);
    EXPECT_THROW(request_answer(*centre->store, text_of(it["rid"]), "1"), std::runtime_error);
}

TEST_F(MembershipTest, PendingJoinFollowsTheAnswers) {
    EXPECT_EQ(join_poll(*branch->store)["error"], "notfound");  // nothing pending, nothing sent
    ASSERT_EQ(create(*centre->store, "Şəbəkə", "Mərkəz")["ok"], true);
    const Record inv = invite_new(*centre->store, "Nərimanov");
    ASSERT_EQ(join_start(*branch->store, text_of(inv["code"]), "Öz adı")["ok"], true);
    EXPECT_EQ(join_pending(*branch->store)["name"], "Nərimanov");  // the invitation's name wins
    const Record p = join_pending(*branch->store);
    // The relay unreachable: the pending join stays.
    EXPECT_EQ(join_poll(*branch->store, Record{{"ok", false}, {"error", "net"}})["error"], "net");
    EXPECT_EQ(join_pending(*branch->store), p);
    // Refused by the centre: cleared, no configuration.
    const Record it = requests_pending(*centre->store)["items"][0];
    // A refusal needs no A, so the empty text is accepted here, although the same call with a
    // wrong A throws when approving.
    ASSERT_EQ(request_answer(*centre->store, text_of(it["rid"]), "", false)["ok"], true);
    EXPECT_EQ(join_poll(*branch->store)["status"], "rejected");
    EXPECT_EQ(join_pending(*branch->store), Record());
    EXPECT_FALSE(on(*branch->store));
    // Unknown to the relay: cleared too.
    branch->store->set_meta(JOIN_PENDING_KEY, json_text(Record{{"rid", "r999"}, {"A", "2"}}));
    EXPECT_EQ(join_poll(*branch->store)["error"], "notfound");
    EXPECT_EQ(join_pending(*branch->store), Record());
}

TEST_F(MembershipTest, OlderJoinCleansTheCodeAndKeepsItsBranchId) {
    ASSERT_EQ(create(*centre->store, "Şəbəkə", "Mərkəz")["ok"], true);
    const Record c = cfg(*centre->store);
    std::string spaced = text_of(c["gid"]);
    // A gid of the test relay has eight digits, so 12345678 becomes 1234 - 5678. The relay
    // compares gid and key as exact texts, so join has to strip these characters before sending.
    spaced.insert(4, " - ");
    const Record r = join(*branch->store, spaced, "  " + text_of(c["key"]) + " \n", "Yasamal");
    ASSERT_EQ(r["ok"], true) << r.dump();
    const Record b = cfg(*branch->store);
    EXPECT_EQ(b["gid"], c["gid"]);
    EXPECT_EQ(b["key"], c["key"]);
    EXPECT_EQ(b["recv_cat"], true);
    EXPECT_FALSE(b.contains("dkey"));
    // The relay gives back a bid it already knows and makes a new one otherwise, so the equal bid
    // shows that join sent the stored one along.
    EXPECT_EQ(join(*branch->store, c["gid"], text_of(c["key"]), "Yasamal")["bid"], b["bid"]);
}

TEST_F(MembershipTest, RemovedDeviceIsRefusedAndTheCentreKeepsItsOwn) {
    link_both();
    const Record c = cfg(*centre->store), b = cfg(*branch->store);
    EXPECT_EQ(device_revoke(*centre->store, text_of(c["did"]))["error"], "self");
    ASSERT_EQ(device_revoke(*centre->store, text_of(b["did"]))["ok"], true);
    const Record r = sync(*branch->store, "Kassir");
    EXPECT_EQ(r["error"], "auth");
    EXPECT_EQ(err_text(r), "Giriş rədd edildi (açar səhvdir və ya bu kompüter şəbəkədən çıxarılıb)");
    // The network key alone is no longer taken either.
    Record legacy = b;
    // Without did and dkey the request falls back to the shared key; the revocation above set
    // legacy_off, which closes that way for the entire network.
    legacy.erase("did");
    legacy.erase("dkey");
    EXPECT_EQ(report(legacy)["error"], "auth");
    const Record list = devices(c);
    ASSERT_EQ(list["ok"], true);
    EXPECT_EQ(list["legacy_off"], true);
}

TEST_F(MembershipTest, OnlyAnAdministratorCreatesJoinsOrAnswers) {
    ASSERT_TRUE(centre->store->add_user("kassa1", "pass11", "Kassir", "Leyla Kassir").is_null());
    centre->store->set_actor("kassa1", "Leyla Kassir");
    EXPECT_THROW(create(*centre->store, "Şəbəkə", "Mərkəz"), PermissionError);
    EXPECT_THROW(join_start(*centre->store, "123456"), PermissionError);
    EXPECT_THROW(join(*centre->store, "1", "k", "Filial"), PermissionError);
    EXPECT_FALSE(on(*centre->store));
    // With no actor set, the administrator check lets the call through. The network has to exist
    // from here on, so that the calls below fail on the actor's role and not on a missing
    // configuration.
    centre->store->set_actor("", "");
    EXPECT_EQ(create(*centre->store, "Şəbəkə", "Mərkəz")["ok"], true);
    centre->store->set_actor("kassa1", "Leyla Kassir");
    EXPECT_THROW(invite_new(*centre->store, "Nərimanov"), PermissionError);
    EXPECT_THROW(device_revoke(*centre->store, "d1"), PermissionError);
    EXPECT_THROW(request_answer(*centre->store, "r1", "2", false), PermissionError);
}

TEST(BranchMetaKeys, AreSecretOverTheLan) {
    for (const char* key : {CFG_KEY, JOIN_PENDING_KEY, QUEUE_KEY, CAT_SNAP_KEY, LAST_BACKUP_KEY, OFFERS_KEY}) {
        EXPECT_TRUE(is_secret_meta_key(key)) << key;
        EXPECT_TRUE(is_admin_written_meta_key(key)) << key;
    }
    EXPECT_FALSE(is_secret_meta_key("bonus_web"));
}

}  // namespace
}  // namespace varokan::testing
