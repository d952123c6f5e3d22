/*
 * Covers the manager that stands between the stored settings and the register clients. It reads
 * and writes the fiscal keys in a settings store, seals the secret ones with the installation's
 * key, interprets the switches and the VAT rate, and builds the client that the register type
 * calls for. Tokens take a separate path: add_token only queues them, and flush_token later saves
 * the newest one, so a worker thread need not touch the settings. The store is kept in memory and
 * can be told to fail, and the last two tests talk to fake registers on the local machine.
 */
#include "devices/fiscal/fiscal_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "devices/fiscal/azsmart_document.h"
#include "tests/devices/fiscal/fake_azsmart.h"
#include "tests/devices/fiscal/fake_v2_register.h"
#include "tests/devices/fiscal/memory_meta.h"
#include "tests/devices/fiscal/temp_folder.h"

namespace varokan::fiscal {
namespace {

// Shared by the tests so that a secret sealed in one call can be opened in the next; the test on
// sealing sets a different key against it.
const std::string MANAGER_INSTALLATION = std::string(64, 'a');

using testing::MemoryMeta;

class Manager : public ::testing::Test {
  protected:
    // Returns the message for comparison. Only FiscalError is caught, so an exception of another
    // type still fails the test.
    std::string error_of(const Record& cfg) {
        try {
            manager.client(cfg);
        } catch (const FiscalError& e) {
            return e.what();
        }
        return "no error";
    }

    testing::TempFolder dir;
    // Shared with the manager, which lets a test prepare values, provoke failures and inspect
    // exactly what was stored.
    std::shared_ptr<MemoryMeta> meta = std::make_shared<MemoryMeta>();
    FiscalManager manager{meta, dir.path(), MANAGER_INSTALLATION};
};

TEST_F(Manager, NothingStoredMeansNoRegister) {
    // Ten letters longer than the department name may be, so the cut at 60 shows.
    meta->values["business_name"] = std::string(70, 'M');
    Record cfg = manager.cfg();
    std::vector<std::string> keys;
    for (auto& [k, v] : cfg.items()) {
        keys.push_back(k);
        if (k != "_dept") {
            EXPECT_EQ(v, "") << k;
        }
    }
    // The settings come in the order of META_KEYS, with the derived _dept added last.
    std::vector<std::string> expected = META_KEYS;
    expected.push_back("_dept");
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(cfg["_dept"], std::string(60, 'M'));
    EXPECT_FALSE(manager.enabled());
    EXPECT_FALSE(manager.own_receipt());
    EXPECT_EQ(manager.vat(), 18.0);
    EXPECT_FALSE(FiscalManager::is_azs(cfg));
    // Null means the stored settings, and those have no address. With no type set the message
    // points to the "Servis" menu, while the AzSmart message below names "Parametrlər".
    EXPECT_EQ(error_of(nullptr), "Vergi kassasının IP ünvanı yazılmayıb (Servis → Vergi kassası)");
    EXPECT_TRUE(std::filesystem::exists(manager.path()));
}

// The shop name only fills in the department, so failing to read it is tolerated. A fiscal key
// that can't be read must raise the error, or a broken store would look like a shop with no
// register.
TEST_F(Manager, ShopNameThatCannotBeReadLeavesTheDepartmentEmpty) {
    meta->failing_reads = {"business_name"};
    EXPECT_EQ(manager.cfg()["_dept"], "");
    meta->failing_reads = {"fiscal_ip"};
    EXPECT_THROW(manager.cfg(), std::runtime_error);
}

TEST_F(Manager, SwitchesReadOnlyTheirExactValues) {
    struct Case {
        const char* on;
        const char* ip;
        const char* own;
        bool enabled;
        bool own_receipt;
    };
    // Only "1" switches something on; "true" and "yes" do not. The register also needs an address
    // that is more than blanks, but own_receipt ignores the address, as the last case shows.
    const Case cases[] = {{"1", "10.0.0.9", "1", true, true},
                          {"1", "   ", "0", false, false},
                          {"true", "10.0.0.9", "yes", false, false},
                          {"0", "10.0.0.9", "", false, false},
                          {"1", "", "1", false, true}};
    for (const Case& c : cases) {
        Record cfg = {{"fiscal_on", c.on}, {"fiscal_ip", c.ip}, {"fiscal_own_receipt", c.own}};
        EXPECT_EQ(manager.enabled(cfg), c.enabled) << c.on << "/" << c.ip;
        EXPECT_EQ(manager.own_receipt(cfg), c.own_receipt) << c.own;
    }
    // An empty map means the stored settings.
    meta->values = {{"fiscal_on", "1"}, {"fiscal_ip", "10.0.0.9"}};
    EXPECT_TRUE(manager.enabled(Record::object()));
}

// Neither case nor blanks are forgiven, so "AzSmart" and " azsmart" do not select it.
TEST_F(Manager, OnlyTheExactTypeNameSelectsAzSmart) {
    struct Case {
        Record type;
        bool azs;
    };
    const Case cases[] = {{"azsmart", true},   {"AzSmart", false}, {" azsmart", false},
                          {"omnitech", false}, {"", false},        {nullptr, false}};
    for (const Case& c : cases)
        EXPECT_EQ(FiscalManager::is_azs({{"fiscal_type", c.type}}), c.azs) << c.type.dump();
    EXPECT_FALSE(FiscalManager::is_azs(nullptr));
}

// Text that is no number falls back to 18, whereas "0" is a real rate and must not be mistaken for
// a missing one.
TEST_F(Manager, VatPercentReadsAPointOrAComma) {
    struct Case {
        const char* text;
        double vat;
    };
    const Case cases[] = {{"", 18.0}, {"abc", 18.0}, {"18,5", 18.5}, {" 7.5 ", 7.5},
                          {"0", 0.0}, {"8", 8.0},    {"18", 18.0}};
    for (const Case& c : cases) EXPECT_EQ(manager.vat({{"fiscal_vat", c.text}}), c.vat) << c.text;
    // A number no VAT can be stops the document instead of reaching the register.
    for (const char* bad : {"180", "-5", "inf"})
        EXPECT_THROW(manager.vat({{"fiscal_vat", bad}}), FiscalError) << bad;
}

TEST_F(Manager, SavingWritesOnlyTheFiscalKeysAsText) {
    meta->values = {{"fiscal_user", "Api2"}, {"fiscal_vat", "8"}};
    // Keys outside the fiscal set are dropped, even _dept, which cfg() itself returns. Null is
    // stored as an empty text and 8989 as "8989", and fiscal keys that are not given keep their
    // values.
    manager.save_cfg({{"fiscal_on", "1"},
                      {"fiscal_port", 8989},
                      {"fiscal_tax", nullptr},
                      {"_dept", "Market"},
                      {"business_name", "Başqa"}});
    EXPECT_EQ(meta->writes, (std::vector<std::string>{"fiscal_on", "fiscal_port", "fiscal_tax"}));
    EXPECT_EQ(meta->values["fiscal_on"], "1");
    EXPECT_EQ(meta->values["fiscal_port"], "8989");
    EXPECT_EQ(meta->values["fiscal_tax"], "");
    EXPECT_EQ(meta->values.count("business_name"), 0u);
    EXPECT_EQ(meta->values["fiscal_user"], "Api2");
    EXPECT_EQ(meta->values["fiscal_vat"], "8");
}

// The register's password, token and merchant id are never kept in the clear.
TEST_F(Manager, SecretsAreSealedAtRestAndOpenOnlyWithThisInstallationsKey) {
    manager.save_cfg({{"fiscal_pass", "Gizli-Parol-1"},
                      {"fiscal_token", "tok-777"},
                      {"fiscal_merchant", "M-5551"},
                      {"fiscal_ip", "10.0.0.9"}});
    for (const char* key : {"fiscal_pass", "fiscal_token", "fiscal_merchant"}) {
        const std::string stored = meta->values[key];
        // The prefix marks a sealed value and lets it be told apart from one still in the clear.
        EXPECT_EQ(stored.rfind("enc1:", 0), 0u) << key << " " << stored;
        // Looks for fragments, so that a secret left partly readable is caught as well.
        EXPECT_EQ(stored.find("Gizli"), std::string::npos);
        EXPECT_EQ(stored.find("777"), std::string::npos);
        EXPECT_EQ(stored.find("5551"), std::string::npos);
    }
    EXPECT_EQ(meta->values["fiscal_ip"], "10.0.0.9");
    Record cfg = manager.cfg();
    EXPECT_EQ(cfg["fiscal_pass"], "Gizli-Parol-1");
    EXPECT_EQ(cfg["fiscal_token"], "tok-777");
    EXPECT_EQ(cfg["fiscal_merchant"], "M-5551");

    // Sealing the same value twice gives two texts.
    const std::string first = meta->values["fiscal_pass"];
    manager.save_cfg({{"fiscal_pass", "Gizli-Parol-1"}});
    // Sealing must mix in something new each time; otherwise equal texts would reveal that two
    // passwords are the same.
    EXPECT_NE(meta->values["fiscal_pass"], first);

    // Another installation cannot open them, and says what to do.
    FiscalManager other(meta, dir.path(), std::string(64, 'b'));
    try {
        // Store and folder are the same as before, so only the key can be the reason for the
        // failure.
        other.cfg();
        ADD_FAILURE() << "another installation's key opened the secrets";
    } catch (const FiscalError& e) {
        EXPECT_NE(std::string(e.what()).find("yenidən yazın"), std::string::npos);
    }
    // Neither does a changed text.
    std::string changed = meta->values["fiscal_pass"];
    // Position 10 lies behind the five characters of the prefix, so the sealed part is what
    // changes. Choosing between A and B guarantees a different character.
    changed[10] = changed[10] == 'A' ? 'B' : 'A';
    meta->values["fiscal_pass"] = changed;
    EXPECT_THROW(manager.cfg(), FiscalError);
}

// Settings saved before sealing was in use must keep working. The first read returns the value and
// writes it back sealed, and the second proves that the sealed text opens again.
TEST_F(Manager, SecretLeftInTheClearIsSealedWhenRead) {
    meta->values = {{"fiscal_pass", "kohne-parol"}, {"fiscal_user", "Api"}};
    EXPECT_EQ(manager.cfg()["fiscal_pass"], "kohne-parol");
    EXPECT_EQ(meta->values["fiscal_pass"].rfind("enc1:", 0), 0u);
    EXPECT_EQ(manager.cfg()["fiscal_pass"], "kohne-parol");
}

TEST_F(Manager, NoInstallationKeyNoManager) {
    EXPECT_THROW(FiscalManager(meta, dir.path(), ""), std::invalid_argument);
}

TEST_F(Manager, NewestTokenIsSavedSealedAndAFailedWriteKeepsIt) {
    // With nothing queued, flushing must not write, or it would replace a stored token with
    // nothing.
    manager.flush_token();
    EXPECT_TRUE(meta->writes.empty());
    manager.add_token("t1");
    manager.add_token("t2");
    meta->failing_writes = true;
    // The queue may be emptied only after the write succeeds. Here the first attempt throws, and
    // the second still has t2 to save.
    EXPECT_THROW(manager.flush_token(), std::runtime_error);
    meta->failing_writes = false;
    manager.flush_token();
    EXPECT_EQ(meta->writes, std::vector<std::string>{"fiscal_token"});
    EXPECT_EQ(manager.cfg()["fiscal_token"], "t2");
    manager.flush_token();
    EXPECT_EQ(meta->writes.size(), 1u) << "the list was emptied";
}

// The address is checked before the merchant id: with both missing, the message is about the
// address.
TEST_F(Manager, AzSmartClientNeedsItsMerchantId) {
    Record cfg = {{"fiscal_type", "azsmart"},
                  {"fiscal_ip", "10.0.0.9"},
                  {"fiscal_port", ""},
                  {"fiscal_merchant", ""}};
    EXPECT_EQ(error_of(cfg), "AzSmart: Merchant ID yazılmayıb (Parametrlər → Vergi kassası)");
    cfg["fiscal_ip"] = "";
    EXPECT_EQ(error_of(cfg), "Vergi kassasının IP ünvanı yazılmayıb (Parametrlər → Vergi kassası)");
}

TEST_F(Manager, ClientOfTheSettingsReachesTheirRegister) {
    testing::FakeAzSmart azs("M-5551");
    // Saved and read back through the manager, so the client gets the merchant id only if sealing
    // and opening both work.
    manager.save_cfg({{"fiscal_type", "azsmart"},
                      {"fiscal_ip", "127.0.0.1"},
                      {"fiscal_port", std::to_string(azs.port())},
                      {"fiscal_merchant", "M-5551"}});
    auto client = manager.client();
    EXPECT_EQ(client->kind(), "azsmart");
    client->open_shift();
    Records lines = azs_items({{{"quantity", 1}, {"price", 3}}});
    EXPECT_EQ(client->document(azs_doc(lines, 0, 0, 0, 0, "s1", ""), false).long_id, "FZ1x9");
    EXPECT_EQ(azs.faults(), std::vector<std::string>{});
}

// Plays the roles of the two threads: settings are read and written on the window thread, while
// the worker only gets a copy and talks to the register.
TEST_F(Manager, ApiV2TokensGoThroughTheManagerToTheSettings) {
    testing::FakeV2Register reg;
    {
        std::lock_guard<std::mutex> hold(reg.lock());
        // A closed shift makes open_shift do real work; the lock guards the state shared with the
        // fake.
        reg.shift_open = false;
    }
    manager.save_cfg({{"fiscal_type", "omnitech"},
                      {"fiscal_ip", "127.0.0.1"},
                      {"fiscal_port", std::to_string(reg.port())},
                      {"fiscal_pass", "kassa-sirri"}});
    const Record cfg = manager.cfg();  // window thread: the job's settings
    std::thread worker([&] {
        // An exception leaving a thread's function would end the whole test program, so it is
        // turned into a failure here.
        try {
            auto client = manager.client(cfg);
            EXPECT_EQ(client->kind(), "omnitech");
            client->open_shift();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    });
    // The worker must be finished before the flush, or its token might not be queued yet.
    worker.join();
    manager.flush_token();  // window thread again
    const std::string token = manager.cfg()["fiscal_token"];
    EXPECT_FALSE(token.empty());
    {
        std::lock_guard<std::mutex> hold(reg.lock());
        // The saved token must be one that the register accepts, not just some text.
        EXPECT_TRUE(reg.valid_tokens.count(token)) << token;
    }
    // A token that arrives through the queue must be sealed just like one saved with the settings.
    EXPECT_EQ(meta->values["fiscal_token"].find(token), std::string::npos);
}

}  // namespace
}  // namespace varokan::fiscal
