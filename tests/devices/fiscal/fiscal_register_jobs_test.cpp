/*
 * Drives the fiscal manager against two fake registers, one for each register type, and checks
 * both the result the caller gets and the journal record that stays behind. A document enters
 * through send, which writes its record before the register has it; the outcome then leaves that
 * record as ok, fail or unknown, and retry takes a stored record through sending again. Shift
 * operations and the connection test reach the same fakes but write no journal. Steps within a
 * test share the journal, the fakes' shift state, valid tokens and queued answers, so their order
 * matters. The last tests run jobs on a worker thread, while the settings store stays with the
 * calling thread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "devices/fiscal/azsmart_document.h"
#include "devices/fiscal/fiscal_amounts.h"
#include "devices/fiscal/fiscal_job.h"
#include "devices/fiscal/fiscal_manager.h"
#include "devices/fiscal/omnitech_client.h"
#include "devices/fiscal/v2_documents.h"
#include "store/database.h"
#include "store/text_fold.h"
#include "tests/devices/fiscal/fake_azsmart.h"
#include "tests/devices/fiscal/fake_v2_register.h"
#include "tests/devices/fiscal/memory_meta.h"
#include "tests/devices/fiscal/temp_folder.h"

namespace varokan::fiscal {
namespace {

const std::string INSTALLATION = std::string(64, 'c');
const char* const MERCHANT = "M-1001";
// Compared as a whole, so it has to match the manager's text letter for letter. Both send and
// retry return it for a record of status unknown that the operator has not confirmed.
const char* const FATE_UNKNOWN =
    "Sənədin vergi kassasına çatıb-çatmadığı bilinmir. Vergi kassasında yoxlayın; sənəd orada "
    "yoxdursa, təkrar göndərməyi təsdiqləyin";

// Two pieces at the default 1.5 make the 3.0 that tests pass as the total; a price of 1.25 makes
// 2.5. Equal arguments have to build equal documents, since stored ones are compared with a fresh
// call.
Record v2_sale(double price = 1.5) {
    const Record lines =
        doc_items(Record::array({Record{{"name", "Çay"}, {"quantity", 2}, {"price", price}}}), 18);
    return build_sale(lines, 0, nullptr, nullptr, nullptr, "Aysel");
}

// One piece at 3, hence the total of 3.0 given to send with it.
Record azs_sale() {
    return azs_doc(azs_items({{{"quantity", 1}, {"price", 3}}}), 0, 0, 0, 0, "s1", "Aysel",
                   "Market");
}

double sum_of(const Record& v2_doc) { return v2_doc["data"]["sum"].get<double>(); }

class RegisterJobs : public ::testing::Test {
  public:
    // One second is the limit the fakes' delays are chosen around: 1.5 s loses the answer, 0.5 s
    // still arrives in time.
    void SetUp() override { manager.set_timeout(1.0); }

    // The empty token makes the manager log in before it sends a document. A test that needs the
    // document to be the first request puts a token both here and in the fake's valid_tokens.
    Record v2_cfg() {
        return {{"fiscal_on", "1"},
                {"fiscal_ip", "127.0.0.1"},
                {"fiscal_port", std::to_string(v2.port())},
                {"fiscal_user", ""},
                {"fiscal_pass", "kassa-sirri"},
                {"fiscal_token", ""},
                {"fiscal_type", "omnitech"},
                {"fiscal_merchant", ""},
                {"_dept", "Market"}};
    }
    // Carries no password or token; the merchant has to be the one the AzSmart fake was built
    // with, or the register refuses.
    Record azs_cfg() {
        return {{"fiscal_on", "1"},
                {"fiscal_ip", "127.0.0.1"},
                {"fiscal_port", std::to_string(azs.port())},
                {"fiscal_type", "azsmart"},
                {"fiscal_merchant", MERCHANT},
                {"_dept", "Market"}};
    }
    // Queued answers replace the fake's own, one for each request in order, so a login made before
    // the document uses up the first. The lock is needed because the fake serves requests on
    // another thread.
    void canned(int status, const std::string& body) {
        std::lock_guard<std::mutex> hold(v2.lock());
        v2.canned.push_back({status, body});
    }
    // Counts requests received, not documents accepted: a refused sale that is then resent counts
    // as 2.
    int v2_requests(int check_type) { return v2.count(check_type); }
    // Every journal record, oldest first.
    Records journal() {
        // The journal lists the newest first; after the reversal, journal().back() is the record
        // added last.
        Records rows = manager.journal().recent(1000);
        std::reverse(rows.begin(), rows.end());
        return rows;
    }
    Record only_record() {
        const Records rows = journal();
        // ASSERT macros cannot be used in a function that returns a value, so a wrong count is
        // only noted and the test goes on. The empty object avoids calling front() on an empty
        // list.
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? Record::object() : rows.front();
    }
    Record stored_params(const Record& row) { return Record::parse(text_of(row["params"])); }

    // The order of these members matters: the manager is built from the folder and the store, so
    // both have to be declared before it, and they are destroyed after it.
    testing::TempFolder dir;
    std::shared_ptr<testing::MemoryMeta> meta = std::make_shared<testing::MemoryMeta>();
    FiscalManager manager{meta, dir.path(), INSTALLATION};
    testing::FakeV2Register v2;
    testing::FakeAzSmart azs{MERCHANT};
};

TEST_F(RegisterJobs, AcceptedSaleIsJournaledOnceWithItsDocumentAndIds) {
    const Record doc = v2_sale();
    EXPECT_EQ(manager.send("s1", "sale", doc, v2_cfg(), "", sum_of(doc)), FiscalResult(true, "S1"));
    const Record row = only_record();
    EXPECT_EQ(row["status"], "ok");
    // One send is one try, even though a login went ahead of the document.
    EXPECT_EQ(row["tries"], 1);
    EXPECT_EQ(row["long_id"], "LONG-1");
    EXPECT_EQ(row["short_id"], "S1");
    EXPECT_EQ(row["doc_number"], "1");
    EXPECT_EQ(row["error"], nullptr);
    EXPECT_EQ(row["total"], 3.0);
    EXPECT_EQ(stored_params(row), doc);
    EXPECT_EQ(v2.documents_held(), 1u);
    EXPECT_TRUE(manager.journal().pending().empty());
    // Sent again (a second press): the register already has it.
    EXPECT_EQ(manager.send("s1", "sale", doc, v2_cfg()), FiscalResult(true, "S1"));
    // Sale id and kind identify a document: the repeated send gets the stored id back, with no
    // second document and no second record.
    EXPECT_EQ(v2.documents_held(), 1u);
    EXPECT_EQ(journal().size(), 1u);
    EXPECT_EQ(v2.faults_seen(), std::vector<std::string>{});
}

TEST_F(RegisterJobs, ShownIdIsTheShortIdElseTheNumberElseOk) {
    struct Case {
        const char* answer;
        const char* shown;
    };
    // An empty short_id counts as a missing one. The second answer therefore falls through to the
    // number 77, and the third, having neither, shows OK.
    const Case cases[] = {
        {R"({"code":0,"long_id":"L9","short_id":"S9","document_number":77})", "S9"},
        {R"({"code":0,"long_id":"L9","short_id":"","document_number":77})", "77"},
        {R"({"code":0,"long_id":"L9","short_id":""})", "OK"},
        {R"({"code":0,"long_id":"L9"})", "OK"},
    };
    {
        std::lock_guard<std::mutex> hold(v2.lock());
        // With T0 valid on both sides there is no login, so the single queued answer goes to the
        // document itself.
        v2.valid_tokens.insert("T0");
    }
    Record cfg = v2_cfg();
    cfg["fiscal_token"] = "T0";
    int n = 0;
    for (const Case& c : cases) {
        canned(200, c.answer);
        // Each case needs a sale id of its own, because a sale already accepted would be answered
        // from its record and leave the queued answer unused.
        const std::string sale = "s" + std::to_string(++n);
        EXPECT_EQ(manager.send(sale, "sale", v2_sale(), cfg), FiscalResult(true, c.shown))
            << c.answer;
        // The long id is stored in each case, also where the user is shown only OK.
        EXPECT_EQ(manager.journal().doc_of(sale, "sale").value_or(Record())["long_id"], "L9");
    }
}

TEST_F(RegisterJobs, AzSmartSaleShowsTheRegistersFiscalId) {
    // The AzSmart fake starts with its shift closed; setting it open here keeps the shift opening
    // out of this test.
    azs.shift_open = true;
    const FiscalResult result = manager.send("s1", "sale", azs_sale(), azs_cfg(), "", 3.0);
    ASSERT_TRUE(result.first) << result.second;
    const Record row = only_record();
    EXPECT_EQ(row["status"], "ok");
    // AzSmart gives a single fiscal id, which fills both id columns.
    EXPECT_EQ(row["short_id"], result.second);
    EXPECT_EQ(row["long_id"], result.second);
    EXPECT_EQ(azs.registered(), 1);
    EXPECT_EQ(azs.faults(), std::vector<std::string>{});
}

TEST_F(RegisterJobs, ClosedShiftIsOpenedOnceAndTheDocumentGoesThrough) {
    {
        std::lock_guard<std::mutex> hold(v2.lock());
        v2.shift_open = false;
    }
    EXPECT_EQ(manager.send("s1", "sale", v2_sale(), v2_cfg()), FiscalResult(true, "S1"));
    EXPECT_EQ(v2_requests(CT_OPEN), 1);
    EXPECT_EQ(v2.documents_held(), 1u);
    // Opening the shift is part of the same send, so the record still counts one try.
    EXPECT_EQ(only_record()["tries"], 1);
}

// Each failure keeps the document in the unsent list; only a lost answer leaves it of
// unknown fate.
TEST_F(RegisterJobs, FailureKeepsTheDocumentAsTheOutcomeWarrants) {
    // The settings and the preparation are functions of the fixture, so each case can read the
    // fake's port and change the fake's state just before its own send.
    struct Case {
        const char* name;
        std::function<Record(RegisterJobs&)> cfg;
        std::function<void(RegisterJobs&)> prepare;
        std::string status;
        // Only the beginnings are compared, and the two texts may differ: for a port of "89x" the
        // user sees "Xəta: " while the journal keeps the exception's type,
        // "std::invalid_argument(".
        std::string shown_start;
        std::string error_start;
    };
    auto cfg_with = [](const char* key, const char* value) {
        // Copies the two pointers, not the text, so the arguments must outlive the table; string
        // literals do.
        return [=](RegisterJobs& t) {
            Record c = t.v2_cfg();
            c[key] = value;
            return c;
        };
    };
    auto none = [](RegisterJobs&) {};
    auto api_v2 = [](RegisterJobs& t) { return t.v2_cfg(); };
    // The first five cases end as fail, because the document was not sent or the register refused
    // it. The last three end as unknown: the document went out, but no usable answer came back, so
    // the register may hold it.
    const Case cases[] = {
        {"no address", cfg_with("fiscal_ip", " "), none, "fail",
         "Vergi kassasının IP ünvanı yazılmayıb", "Vergi kassasının IP ünvanı yazılmayıb"},
        {"port not a number", cfg_with("fiscal_port", "89x"), none, "fail",
         "Xəta: ", "std::invalid_argument("},
        {"unreachable", cfg_with("fiscal_port", "1"), none, "fail",
         "Vergi kassasına qoşulmaq olmadı", "Vergi kassasına qoşulmaq olmadı"},
        {"wrong password", cfg_with("fiscal_pass", "sehv"), none, "fail",
         "Vergi kassasına giriş alınmadı", "Vergi kassasına giriş alınmadı"},
        {"refused", api_v2,
         [](RegisterJobs& t) {
             std::lock_guard<std::mutex> hold(t.v2.lock());
             // Counts refusals still to be made: after this one the fake accepts documents again.
             t.v2.refuse_documents = 1;
         },
         "fail", "Sənəd qəbul edilmədi", "Sənəd qəbul edilmədi"},
        {"time-out", cfg_with("fiscal_token", "T0"),
         [](RegisterJobs& t) {
             std::lock_guard<std::mutex> hold(t.v2.lock());
             t.v2.valid_tokens.insert("T0");
             // Longer than the manager's 1.0 s limit. The valid token makes the document the first
             // request, so it is the document's answer that is lost and not a login's.
             t.v2.answer_delay_s = 1.5;
         },
         "unknown", "Vergi kassasına qoşulmaq olmadı", "Vergi kassasına qoşulmaq olmadı"},
        {"broken answer", api_v2,
         [](RegisterJobs& t) {
             t.canned(200, R"({"code":0,"message":"OK","access_token":"T1"})");  // the login
             t.canned(200, "<html>");
         },
         "unknown", "Vergi kassasının cavabı oxunmadı", "Vergi kassasının cavabı oxunmadı"},
        {"server error", api_v2,
         [](RegisterJobs& t) {
             // Answers the login that the empty token calls for; the HTTP 500 queued after it then
             // meets the document.
             t.canned(200, R"({"code":0,"message":"OK","access_token":"T1"})");
             t.canned(500, "");
         },
         "unknown", "Vergi kassası xəta qaytardı (HTTP 500)",
         "Vergi kassası xəta qaytardı (HTTP 500)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(*this);
        const std::string sale = "f" + std::to_string(++n);
        const FiscalResult result = manager.send(sale, "sale", v2_sale(), c.cfg(*this), "", 3.0);
        EXPECT_FALSE(result.first);
        EXPECT_EQ(result.second.rfind(c.shown_start, 0), 0u) << result.second;
        const Record row = journal().back();
        EXPECT_EQ(row["sale_id"], sale);
        EXPECT_EQ(row["status"], c.status);
        EXPECT_EQ(row["tries"], 1);
        EXPECT_EQ(text_of(row["error"]).rfind(c.error_start, 0), 0u) << row["error"];
        EXPECT_EQ(stored_params(row), v2_sale());
        {
            // A delay or a queued answer left over would spoil the next case, which uses the same
            // fake.
            std::lock_guard<std::mutex> hold(v2.lock());
            v2.answer_delay_s = 0;
            v2.canned.clear();
        }
    }
    // Documents of unknown fate are listed as unsent too, not only the failed ones.
    EXPECT_EQ(manager.journal().pending().size(), std::size(cases));
}

TEST_F(RegisterJobs, RefusedDocumentIsResentUnchangedOnItsOwnRecord) {
    {
        std::lock_guard<std::mutex> hold(v2.lock());
        v2.refuse_documents = 1;
    }
    const Record doc = v2_sale(1.25);
    EXPECT_EQ(manager.send("s1", "sale", doc, v2_cfg(), "", 2.5),
              FiscalResult(false, "Sənəd qəbul edilmədi (kod 7)"));
    EXPECT_EQ(v2.documents_held(), 0u);
    const Records unsent = manager.journal().pending();
    // Has to stop the test here, as unsent[0] is read from now on.
    ASSERT_EQ(unsent.size(), 1u);
    EXPECT_EQ(unsent[0]["status"], "fail");

    EXPECT_EQ(manager.retry(unsent[0], v2_cfg()), FiscalResult(true, "S1"));
    const Record row = only_record();
    // A retry works on the row it was given: the same id, tries raised from 1 to 2, the old error
    // cleared. The total of 2.5 comes from the record, as retry takes none.
    EXPECT_EQ(row["id"], unsent[0]["id"]);
    EXPECT_EQ(row["status"], "ok");
    EXPECT_EQ(row["tries"], 2);
    EXPECT_EQ(row["error"], nullptr);
    EXPECT_EQ(row["total"], 2.5);
    {
        std::lock_guard<std::mutex> hold(v2.lock());
        ASSERT_EQ(v2.documents.size(), 1u);
        EXPECT_EQ(v2.documents[0], doc) << "the stored document goes out as it was";
    }
    // The same record handed in again, from a list drawn before: registered once.
    EXPECT_EQ(manager.retry(unsent[0], v2_cfg()), FiscalResult(true, "S1"));
    // One refused request and one accepted. The third call was handed a copy that still says fail,
    // yet sent nothing: the journal's present status decides, not the copy's.
    EXPECT_EQ(v2_requests(CT_SALE), 2);
    EXPECT_EQ(journal().size(), 1u);
}

TEST_F(RegisterJobs, UnreachableRegisterThenAnsweringOneMakesTheRecordOk) {
    Record away = v2_cfg();
    away["fiscal_port"] = "1";
    EXPECT_FALSE(manager.send("s1", "sale", v2_sale(), away).first);
    const Record failed = only_record();
    // The record holds the document, not the address: a retry goes wherever the settings passed to
    // it point.
    EXPECT_EQ(manager.retry(failed, v2_cfg()), FiscalResult(true, "S1"));
    EXPECT_EQ(only_record()["status"], "ok");
    EXPECT_EQ(only_record()["tries"], 2);
}

// An address typed as a link makes no request at all: the document waits as unsent, the
// user reads which address is wrong, and once it is mended the same record goes through.
TEST_F(RegisterJobs, AnAddressThatMakesNoLinkSendsNothingAndNamesItself) {
    struct Case {
        const char* typed;
        bool azsmart;
    } cases[] = {
        {"http://127.0.0.1", false},
        {"https://127.0.0.1/", false},
        {" http://127.0.0.1 ", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Record good = c.azsmart ? azs_cfg() : v2_cfg();
        Record bad = good;
        bad["fiscal_ip"] = c.typed;
        const std::string named = "Vergi kassasının ünvanı düzgün deyil: «" +
                                  trim(c.typed) + "»";
        const Record doc = c.azsmart ? azs_sale() : v2_sale();
        const std::string sale = "u" + std::to_string(++n);

        const FiscalResult result = manager.send(sale, "sale", doc, bad, "", 3.0);
        EXPECT_FALSE(result.first);
        EXPECT_EQ(result.second.rfind(named, 0), 0u) << result.second;
        const Record row = journal().back();
        EXPECT_EQ(row["status"], "fail");
        // Here the journal keeps the very text the user was shown, and the connection test and the
        // shift opening below return it as well.
        EXPECT_EQ(text_of(row["error"]), result.second);
        EXPECT_EQ(manager.test(bad), FiscalResult(false, result.second));
        EXPECT_EQ(manager.open_shift(bad), FiscalResult(false, result.second));

        // The status is fail and not unknown, since nothing was sent; that is why the retry needs
        // no confirmation.
        EXPECT_TRUE(manager.retry(row, good).first);
        EXPECT_EQ(journal().back()["status"], "ok");
        EXPECT_EQ(journal().back()["id"], row["id"]);
    }
    EXPECT_TRUE(manager.journal().pending().empty());
}

TEST_F(RegisterJobs, TimedOutDocumentWaitsForTheOperatorsWord) {
    {
        std::lock_guard<std::mutex> hold(v2.lock());
        // Beyond the 1.0 s limit: the fake registers the sale, but the manager stops waiting
        // before the answer comes.
        v2.answer_delay_s = 1.5;
    }
    Record cfg = v2_cfg();
    {
        std::lock_guard<std::mutex> hold(v2.lock());
        v2.valid_tokens.insert("T0");
    }
    cfg["fiscal_token"] = "T0";
    EXPECT_FALSE(manager.send("s1", "sale", v2_sale(), cfg).first);
    {
        std::lock_guard<std::mutex> hold(v2.lock());
        v2.answer_delay_s = 0;
    }
    const Record lost = only_record();
    EXPECT_EQ(lost["status"], "unknown");
    EXPECT_EQ(v2.documents_held(), 1u) << "the register kept it though the answer was lost";

    // Not sent again without the operator, nor sent afresh: the register may hold it.
    const int sent = v2_requests(CT_SALE);
    // Without the confirming third argument, retry refuses a record of unknown fate; send refuses
    // the same sale id as well, so a second press cannot get round the question.
    EXPECT_EQ(manager.retry(lost, cfg), FiscalResult(false, FATE_UNKNOWN));
    EXPECT_EQ(manager.send("s1", "sale", v2_sale(), cfg), FiscalResult(false, FATE_UNKNOWN));
    EXPECT_EQ(v2_requests(CT_SALE), sent);
    // The whole record is compared: a refused attempt adds no try and changes no error text.
    EXPECT_EQ(only_record(), lost);

    // The operator checked the register and confirms.
    EXPECT_EQ(manager.retry(lost, cfg, true), FiscalResult(true, "S2"));
    EXPECT_EQ(only_record()["status"], "ok");
    EXPECT_EQ(only_record()["tries"], 2);
}

// The record is written before the register has the document: an accepted document never
// lacks its record, whatever becomes of the answer.
TEST_F(RegisterJobs, DocumentIsJournaledBeforeTheRegisterHasIt) {
    {
        std::lock_guard<std::mutex> hold(v2.lock());
        v2.valid_tokens.insert("T0");
        // Long enough to read the journal while the answer is on its way, yet within the 1.0 s
        // limit, so the send still succeeds.
        v2.answer_delay_s = 0.5;
    }
    Record cfg = v2_cfg();
    cfg["fiscal_token"] = "T0";
    const Record doc = v2_sale();
    // Written by the worker and read only after join(), so it needs no lock.
    FiscalResult result;
    std::thread worker([&] { result = manager.send("s1", "sale", doc, cfg, "", 3.0); });
    while (v2.documents_held() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const Record during = only_record();  // the register holds it, its answer is on the way
    worker.join();
    // The record starts as unknown, not as fail: if the program stopped at this moment, the
    // document would wait for the operator instead of being sent twice.
    EXPECT_EQ(during["status"], "unknown");
    EXPECT_EQ(stored_params(during), doc);
    EXPECT_EQ(during["total"], 3.0);
    EXPECT_EQ(result, FiscalResult(true, "S1"));
    EXPECT_EQ(only_record()["status"], "ok");
    // The answer completes the record written beforehand; it adds neither a row nor a try.
    EXPECT_EQ(only_record()["tries"], 1);
}

TEST_F(RegisterJobs, AzSmartRefusalIsResentUnchangedAndALostAnswerWaits) {
    azs.shift_open = true;
    // Unlike the other fake's count of refusals, this text stays in force until it is cleared,
    // which has to happen before the retry.
    azs.refusal = "Məbləğ düzgün deyil";
    const Record doc = azs_sale();
    EXPECT_EQ(manager.send("a1", "sale", doc, azs_cfg(), "", 3.0).first, false);
    Record rec = only_record();
    EXPECT_EQ(rec["status"], "fail");
    EXPECT_NE(text_of(rec["error"]).find("Məbləğ düzgün deyil"), std::string::npos);
    azs.refusal.clear();
    const FiscalResult resent = manager.retry(rec, azs_cfg());
    ASSERT_TRUE(resent.first) << resent.second;
    EXPECT_EQ(only_record()["tries"], 2);
    // The last request the register received carries the document exactly as it was first given.
    EXPECT_EQ(azs.requests().back().record, doc);

    // In milliseconds, where the other fake takes seconds; 1500 is again past the 1.0 s limit.
    azs.answer_delay_ms = 1500;
    EXPECT_FALSE(manager.send("a2", "sale", doc, azs_cfg(), "", 3.0).first);
    rec = journal().back();
    EXPECT_EQ(rec["status"], "unknown");
    EXPECT_EQ(manager.retry(rec, azs_cfg()), FiscalResult(false, FATE_UNKNOWN));
    EXPECT_EQ(azs.faults(), std::vector<std::string>{});
    azs.answer_delay_ms = 0;
}

TEST_F(RegisterJobs, RefundCarriesItsSaleAndTotalThroughAResend) {
    ASSERT_TRUE(manager.send("s1", "sale", v2_sale(), v2_cfg(), "", 3.0).first);
    // The refund is built from the journal's record of its sale, so the sale has to be accepted
    // first; the ASSERT above also makes it sound to dereference the result.
    const Record parent = *manager.journal().doc_of("s1", "sale");
    const Record lines =
        doc_items(Record::array({Record{{"name", "Çay"}, {"quantity", 1}, {"price", 1.5}}}), 18);
    const Record refund = build_refund(lines, nullptr, nullptr, nullptr, "Aysel", parent);
    {
        std::lock_guard<std::mutex> hold(v2.lock());
        v2.refuse_documents = 1;
    }
    // The parent sale and the total of 1.5 are handed over only here. The retry below gets
    // neither, so both must come from the record.
    EXPECT_FALSE(manager.send("r1", "refund", refund, v2_cfg(), "s1", 1.5).first);
    const Records unsent = manager.journal().pending();
    ASSERT_EQ(unsent.size(), 1u);
    EXPECT_EQ(unsent[0]["kind"], "refund");
    EXPECT_EQ(unsent[0]["parent_sale_id"], "s1");
    EXPECT_EQ(unsent[0]["total"], 1.5);

    // The sale took S1 and the refused refund used up no number, so the refund becomes S2.
    EXPECT_EQ(manager.retry(unsent[0], v2_cfg()), FiscalResult(true, "S2"));
    EXPECT_EQ(v2_requests(CT_REFUND), 2);
    const Record done = *manager.journal().doc_of("r1", "refund");
    EXPECT_EQ(done["parent_sale_id"], "s1");
    EXPECT_EQ(done["total"], 1.5);
    EXPECT_EQ(done["tries"], 2);
    EXPECT_EQ(v2.faults_seen(), std::vector<std::string>{});
}

TEST_F(RegisterJobs, StoredDocumentIsResentAsItStands) {
    // Writes a failed record with no document straight into the journal, without any request to a
    // register.
    manager.journal().log("e1", "sale", "fail", nullptr, nullptr, "eski xəta");
    const Record empty = only_record();
    EXPECT_EQ(manager.retry(empty, v2_cfg()), FiscalResult(true, "S1"));
    {
        std::lock_guard<std::mutex> hold(v2.lock());
        // A record without a document goes out with empty parameters; the retry does not invent
        // any.
        EXPECT_EQ(v2.requests.back()["tokenData"]["parameters"], Record::object());
    }
    // The logged record already counts as one try, so the retry makes it two.
    EXPECT_EQ(only_record()["tries"], 2);
    EXPECT_EQ(only_record()["status"], "ok");

    // A stored text that is not a document stops the resend before any request.
    manager.journal().log("e2", "sale", "fail", v2_sale(), nullptr, "eski xəta");
    {
        // Opens the journal's own file to cut the stored JSON off in the middle of a string. The
        // block closes this connection before the manager reads the row.
        Database db(manager.path());
        db.run("UPDATE docs SET params = '{\"doc_type\": \"sa' WHERE sale_id = 'e2'");
    }
    const Record broken = journal().back();
    const int sales = v2_requests(CT_SALE);
    // This ends in an exception, not in a failed result, so a caller of retry has to be ready for
    // both.
    EXPECT_THROW(manager.retry(broken, v2_cfg()), FiscalError);
    EXPECT_EQ(v2_requests(CT_SALE), sales);
    // The row stays as it was: a resend that stops before any request does not count as a try.
    EXPECT_EQ(journal().back(), broken);
}

TEST_F(RegisterJobs, DiscardedRecordIsNotSent) {
    manager.journal().log("d1", "sale", "fail", v2_sale(), nullptr, "eski xəta");
    const Record rec = only_record();
    manager.journal().discard({rec["id"].get<int64_t>()});
    // The copy in hand still says fail; the retry goes by the journal, where the record is
    // discarded by now.
    EXPECT_EQ(manager.retry(rec, v2_cfg()).first, false);
    EXPECT_EQ(v2_requests(CT_SALE), 0);
    // Discarding marks the row and keeps it, so the record can still be found.
    EXPECT_EQ(only_record()["status"], "del");
}

// Only the register's own answer that its shift is open already counts as open.
TEST_F(RegisterJobs, ShiftCountsAsOpenOnlyWhenTheRegisterSaysSo) {
    struct Case {
        std::string answer;
        bool open;
    };
    auto refusal = [](const char* message) {
        // The code is 9 in each refusal, so only the wording of the message can decide the case.
        return Record{{"code", 9}, {"message", message}}.dump();
    };
    // A word for "opened" is not enough: "Shift already opened" counts as open, while "Shift not
    // opened: fiscal memory full" does not.
    const Case cases[] = {
        {refusal("Shift already opened"), true},
        {refusal("Növbə artıq açıqdır"), true},
        {refusal("NÖVBƏ ARTIQ AÇIQDIR"), false},  // Latin capital I lower-cases to a dotted i
        {refusal("Növbə ARTıQ açıqdır"), true},
        {refusal("Смена уже открыта"), true},
        {refusal("Смена не открыта"), false},
        {refusal("Shift not opened: fiscal memory full"), false},
        {refusal("Kassa bağlıdır"), false},
        // An answer that is no register answer at all, whatever words it holds.
        {"Shift already opened", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        {
            std::lock_guard<std::mutex> hold(v2.lock());
            v2.valid_tokens.insert("T0");
        }
        canned(200, c.answer);
        Record cfg = v2_cfg();
        cfg["fiscal_token"] = "T0";
        const FiscalResult result = manager.open_shift(cfg);
        if (c.open) {
            EXPECT_EQ(result, FiscalResult(true, "Vergi kassasında növbə artıq açıqdır"));
        } else {
            EXPECT_FALSE(result.first);
            // A failure must not begin to read like one of the shift success messages, which share
            // these words.
            EXPECT_EQ(result.second.find("Vergi kassasında növbə"), std::string::npos);
        }
    }
    EXPECT_TRUE(journal().empty()) << "shift operations write no journal";
}

TEST_F(RegisterJobs, ShiftOpensAndClosesOnBothRegisters) {
    const FiscalResult opened(true, "Vergi kassasında növbə açıldı");
    const FiscalResult already(true, "Vergi kassasında növbə artıq açıqdır");
    const FiscalResult closed(true, "Vergi kassasında növbə bağlandı (Z-hesabat)");
    {
        std::lock_guard<std::mutex> hold(v2.lock());
        v2.shift_open = false;
    }
    EXPECT_EQ(manager.open_shift(v2_cfg()), opened);
    // An opening that finds the shift open is a success with its own text, while closing a closed
    // shift is a failure.
    EXPECT_EQ(manager.open_shift(v2_cfg()), already);
    EXPECT_EQ(manager.close_shift(v2_cfg()), closed);
    EXPECT_EQ(manager.close_shift(v2_cfg()), FiscalResult(false, "Növbə bağlıdır (kod 6)"));
    // The repeated calls reach the register as well: the manager asks it each time and does not
    // remember the shift's state.
    EXPECT_EQ(v2_requests(CT_OPEN), 2);
    EXPECT_EQ(v2_requests(CT_CLOSE), 2);

    EXPECT_EQ(manager.open_shift(azs_cfg()), opened);
    EXPECT_EQ(manager.open_shift(azs_cfg()), already);
    EXPECT_EQ(manager.close_shift(azs_cfg()), closed);
    EXPECT_FALSE(manager.close_shift(azs_cfg()).first) << "closed already is no success";
    EXPECT_EQ(azs.faults(), std::vector<std::string>{});
    EXPECT_EQ(v2.faults_seen(), std::vector<std::string>{});
}

TEST_F(RegisterJobs, SettingsThatCannotMakeAClientAnswerEveryShiftOperation) {
    Record cfg = azs_cfg();
    cfg["fiscal_merchant"] = "";
    const std::string text = "AzSmart: Merchant ID yazılmayıb (Parametrlər → Vergi kassası)";
    // An empty merchant stops the client from being made; this comes back as a failed result with
    // the same text from all three operations.
    EXPECT_EQ(manager.open_shift(cfg), FiscalResult(false, text));
    EXPECT_EQ(manager.close_shift(cfg), FiscalResult(false, text));
    EXPECT_EQ(manager.test(cfg), FiscalResult(false, text));
    // A port that is not a number is no register error: it reaches the job's caller.
    cfg = v2_cfg();
    cfg["fiscal_port"] = "port";
    // The shift operations and the connection test let this exception through, whereas send turns
    // it into a failed result and a journal record.
    EXPECT_THROW(manager.open_shift(cfg), std::invalid_argument);
    EXPECT_THROW(manager.close_shift(cfg), std::invalid_argument);
    EXPECT_THROW(manager.test(cfg), std::invalid_argument);
    // An empty map never sends the worker to the store.
    EXPECT_FALSE(manager.open_shift(Record::object()).first);
    // The store notes which threads use it. It is empty here, so the calls above worked from the
    // settings passed to them alone.
    EXPECT_TRUE(meta->threads().empty());
}

TEST_F(RegisterJobs, ConnectionTestOfEachRegister) {
    const FiscalResult connected(true, "Qoşuldu — vergi kassasına giriş alındı");
    Record cfg = v2_cfg();
    cfg["fiscal_token"] = "kohne";  // saved, and no longer valid
    EXPECT_EQ(manager.test(cfg), connected);
    // The saved token does not spare the login: the test has to show that the password is
    // accepted.
    EXPECT_EQ(v2_requests(CT_LOGIN), 1);
    EXPECT_EQ(v2_requests(CT_OPEN), 0) << "the test leaves the shift alone";
    cfg["fiscal_pass"] = "sehv";
    const FiscalResult refused = manager.test(cfg);
    EXPECT_FALSE(refused.first);
    EXPECT_EQ(refused.second.rfind("Vergi kassasına giriş alınmadı", 0), 0u) << refused.second;

    // For AzSmart the test does open the shift, so the second call finds it open and says so.
    EXPECT_EQ(manager.test(azs_cfg()), FiscalResult(true, "Qoşuldu — növbə açıldı"));
    EXPECT_EQ(manager.test(azs_cfg()), FiscalResult(true, "Qoşuldu — növbə artıq açıqdır"));
    Record wrong = azs_cfg();
    wrong["fiscal_merchant"] = "M-9999";
    EXPECT_FALSE(manager.test(wrong).first);
}

// The window thread reads the settings and saves the token; the worker only talks to the
// register and writes the journal.
TEST_F(RegisterJobs, WorkerRunsTheJobAndTheWindowThreadKeepsTheStore) {
    manager.save_cfg(v2_cfg());
    // Empties the stored token, so the job has to log in and a new token has to come back to the
    // store.
    meta->values["fiscal_token"] = "";
    const std::thread::id window = std::this_thread::get_id();
    std::thread::id worker;
    const FiscalResult result = run_fiscal_job(manager, [&](FiscalManager& m, const Record& cfg) {
        worker = std::this_thread::get_id();
        return m.send("s1", "sale", v2_sale(), cfg);
    });
    EXPECT_EQ(result, FiscalResult(true, "S1"));
    EXPECT_NE(worker, window);
    // The worker got the token, but only the window thread touched the store, so the worker must
    // hand the token over to be saved.
    EXPECT_EQ(meta->threads(), std::set<std::thread::id>{window});
    const std::string token = manager.cfg()["fiscal_token"];
    {
        std::lock_guard<std::mutex> hold(v2.lock());
        // The saved token is one the fake issued, which shows that it comes from this job's login.
        EXPECT_TRUE(v2.valid_tokens.count(token)) << token;
    }
    EXPECT_EQ(only_record()["status"], "ok");
}

TEST_F(RegisterJobs, JobErrorsBecomeFailedResults) {
    struct Case {
        const char* name;
        FiscalJob::Work work;
        FiscalResult result;
    };
    // Text of a FiscalError is passed on as it is; any other exception here gets "Xəta: " put
    // before it, so "port" becomes "Xəta: port".
    const Case cases[] = {
        {"other error",
         [](FiscalManager&, const Record&) -> FiscalResult { throw std::invalid_argument("port"); },
         {false, "Xəta: port"}},
        {"register error",
         [](FiscalManager&, const Record&) -> FiscalResult {
             throw FiscalError("Vergi kassası cavab vermir");
         },
         {false, "Vergi kassası cavab vermir"}},
        {"result",
         [](FiscalManager&, const Record&) { return FiscalResult(true, "OK"); },
         {true, "OK"}},
    };
    for (const Case& c : cases) EXPECT_EQ(run_fiscal_job(manager, c.work), c.result) << c.name;

    // Settings that cannot be opened end the job before the worker starts.
    meta->values["fiscal_pass"] = "enc1:pozulmus";
    bool ran = false;
    const FiscalResult result = run_fiscal_job(manager, [&](FiscalManager&, const Record&) {
        ran = true;
        return FiscalResult(true, "");
    });
    EXPECT_FALSE(result.first);
    EXPECT_FALSE(ran);

    // A token that cannot be saved after the job stays for the next one.
    meta->values.erase("fiscal_pass");
    manager.add_token("T5");
    meta->failing_writes = true;
    // The failed write does not change the job's result: the work succeeded, and T5 is kept until
    // the next job can save it.
    EXPECT_EQ(run_fiscal_job(manager, cases[2].work), cases[2].result);
    meta->failing_writes = false;
    run_fiscal_job(manager, cases[2].work);
    EXPECT_EQ(manager.cfg()["fiscal_token"], "T5");
}

}  // namespace
}  // namespace varokan::fiscal
