/*
 * Follows a database copy from its encrypted image to the relay and back. backup_prepare makes a
 * temporary file, backup_send uploads it in parts and removes it whether or not the upload
 * succeeds, and backup_list with backup_download brings it back at another shop of the same
 * network. The rule for the nightly copy is checked separately, with a fake clock and a stored
 * time of the last copy.
 */
#include "net/filial/cloud_copies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "net/filial/branch_config.h"
#include "store/clock.h"
#include "store/digest.h"
#include "tests/filial/relay_fixture.h"

namespace fs = std::filesystem;

namespace varokan::testing {
namespace {

using namespace filial;

// Reads in binary mode so no byte is changed. A file that cannot be opened gives an empty string,
// the same as an empty file.
std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(BackupImage, RoundTripAndDamage) {
    const std::string data = random_bytes(1000);
    const std::string img = _enc("K", data);
    // The image is 52 bytes longer than its data.
    EXPECT_EQ(img.size(), data.size() + 52);
    EXPECT_EQ(_dec("K", img), data);
    // Encrypting the same data twice gives different images.
    EXPECT_NE(_enc("K", data), img);
    EXPECT_EQ(_dec("K", _enc("K", "")), "");
    // Gives the error's text, or "opened" when there was none, so each case below compares plain
    // strings.
    const auto message = [](const std::string& key, const std::string& blob) {
        try {
            _dec(key, blob);
            return std::string("opened");
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
    };
    std::string magic = img, body = img, nonce = img;
    magic[0] = 'X';
    body[60] = static_cast<char>(body[60] ^ 1);
    nonce[5] = static_cast<char>(nonce[5] ^ 1);
    // A wrong first byte, or an image cut to two bytes, is not recognised as a copy at all. A
    // changed byte 5 or 60, a cut to 30 bytes and a missing last byte all give the same message as
    // a wrong key.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {message("K2", img), "Nüsxə zədələnib və ya açar səhvdir"},
        {message("K", magic), "Fayl tanınmadı"},
        {message("K", body), "Nüsxə zədələnib və ya açar səhvdir"},
        {message("K", nonce), "Nüsxə zədələnib və ya açar səhvdir"},
        {message("K", img.substr(0, 30)), "Nüsxə zədələnib və ya açar səhvdir"},
        {message("K", "VR"), "Fayl tanınmadı"},
        {message("K", img.substr(0, img.size() - 1)), "Nüsxə zədələnib və ya açar səhvdir"},
    };
    for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
    EXPECT_EQ(decompress_copy(compress_copy(data)), data);
    // The limit is on the expanded size: 100000 equal letters compress to very little, yet are
    // refused at 1000.
    EXPECT_THROW(decompress_copy(compress_copy(std::string(100000, 'a')), 1000), std::runtime_error);
}

class CloudCopyTest : public RelayTest {};

TEST_F(CloudCopyTest, CopySentInPartsComesBackAsTheDatabaseCopy) {
    link_both();
    // Goods with random names make the copy large and poorly compressible: several parts.
    centre->store->_bulk = true;
    centre->store->conn().transaction([&] {
        for (int i = 0; i < 2000; ++i) centre->add(random_hex(300), i, 1);
    });
    centre->store->_bulk = false;
    auto [c, tmp] = backup_prepare(*centre->store);
    EXPECT_EQ(fs::path(tmp).filename().string().substr(0, 4), "vrf_");
    // Read now, because backup_send removes the file.
    const std::string copied = file_bytes(tmp);
    std::vector<std::pair<long long, long long>> calls;
    const auto [name, size] =
        backup_send(c, tmp, [&](long long done, long long total) { calls.push_back({done, total}); });
    EXPECT_FALSE(fs::exists(tmp));
    // Rounded up, since the last part may be short: one byte more than BACKUP_PART makes 2 parts.
    const long long parts = static_cast<long long>((size + BACKUP_PART - 1) / BACKUP_PART);
    ASSERT_GE(parts, 2);
    // One progress report for each part, the last with the done count equal to the total.
    ASSERT_EQ(calls.size(), static_cast<size_t>(parts));
    EXPECT_EQ(calls.back(), std::make_pair(parts, parts));
    // The branch lists the copy and fetches it back, byte for byte the database copy.
    const Record list = backup_list(cfg(*branch->store));
    ASSERT_EQ(list["ok"], true);
    ASSERT_EQ(list["items"].size(), 1u);
    EXPECT_EQ(list["items"][0]["name"], name);
    const std::string dest = data.file("fetched.db");
    // The copy is named by its shop as well as its file name; the branch fetches the centre's copy
    // using its own configuration.
    backup_download(cfg(*branch->store), text_of(list["items"][0]["bid"]), name, dest);
    EXPECT_EQ(file_bytes(dest), copied);
    // With another network's key nothing is written.
    Record stranger = cfg(*branch->store);
    // Only the key differs, so the rest of the request stays as in the download that worked.
    stranger["key"] = "other";
    const std::string none = data.file("none.db");
    EXPECT_THROW(backup_download(stranger, text_of(list["items"][0]["bid"]), name, none), std::runtime_error);
    EXPECT_FALSE(fs::exists(none));
}

TEST_F(CloudCopyTest, FailedUploadStillRemovesTheTemporaryCopy) {
    link_both();
    auto [c, tmp] = backup_prepare(*centre->store);
    // Stopped after the copy is made, so the failure falls in the sending and there is a file to
    // remove.
    relay->stop();
    try {
        backup_send(c, tmp);
        ADD_FAILURE() << "sent without a relay";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "VPS serverinə qoşulmaq olmadı (internet?)");
    }
    EXPECT_FALSE(fs::exists(tmp));
}

TEST_F(CloudCopyTest, OnlyALinkedShopWithItsDatabaseSendsCopies) {
    try {
        // The shops are not linked here, so the centre has no network to send to.
        backup_prepare(*centre->store);
        ADD_FAILURE() << "an unlinked shop made a copy";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Bulud nüsxəsi yalnız bazanın olduğu kompüterdən göndərilir");
    }
}

TEST_F(CloudCopyTest, NightlyCopyIsDueOncePerDay) {
    link_both();
    DataStore& st = *centre->store;
    struct Case {
        const char* last;
        int hour, minute;
        bool due;
    };
    // All times fall on 10 March. A copy from that day is enough, one from the day before is
    // followed by the next at 22:00 and not at 21:59, and an older one or none at all makes a copy
    // due even at 8:00.
    const std::vector<Case> cases = {
        {"", 8, 0, true},
        {"2025-03-10T01:00:00", 23, 0, false},
        {"2025-03-09T23:00:00", 21, 59, false},
        {"2025-03-09T23:00:00", 22, 0, true},
        {"2025-03-08T23:00:00", 8, 0, true},
    };
    for (const Case& k : cases) {
        set_fake_now(local_time(2025, 3, 10, k.hour, k.minute, 0));
        st.set_meta(LAST_BACKUP_KEY, k.last);
        EXPECT_EQ(backup_due(st), k.due) << k.last << " at " << k.hour << ":" << k.minute;
    }
    Record c = cfg(st);
    // With copies switched off none is due, even when there has never been one.
    c["backup"] = false;
    save_cfg(st, c);
    st.set_meta(LAST_BACKUP_KEY, "");
    EXPECT_FALSE(backup_due(st));
    // The fake time is not tied to this test's objects, so it has to be cleared by hand.
    set_fake_now(std::nullopt);
}

}  // namespace
}  // namespace varokan::testing
