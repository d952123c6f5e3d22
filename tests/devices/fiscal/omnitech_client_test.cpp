/*
 * Exercises OmnitechClient in three ways: over loopback HTTP against a fake register, through a
 * poster that throws on each request, and by direct calls to its functions that classify answers.
 * The fake keeps the requests, raw bodies and documents it received, and canned answers queued on
 * it replace its own replies, one per request in order. Many tests count requests, because the
 * central rule is how often a document may go out: once more after a rejected token or a closed
 * shift, and not again after a refusal or a lost answer.
 */
#include "devices/fiscal/omnitech_client.h"

#include <gtest/gtest.h>

#include <optional>

#include "devices/fiscal/fiscal_amounts.h"
#include "devices/fiscal/v2_documents.h"
#include "fake_v2_register.h"

namespace varokan::fiscal {
namespace {

using testing::FakeV2Register;

// The quotes in the first name, the whole quantity 3 and the fractional 0.385 are there for the
// checks on the raw JSON and for the comparison with what the register kept. The second line has
// no net sum and no barcode, so doc_items has to manage without them.
Record sale_params() {
    const Record lines = doc_items(Record::array({Record{{"name", "Çay \"Azerçay\""},
                                                         {"barcode", "4760001"},
                                                         {"quantity", 3},
                                                         {"price", 1.999},
                                                         {"net", 5.5}},
                                                  Record{{"name", "Su"},
                                                         {"product_id", 57},
                                                         {"quantity", 0.385},
                                                         {"price", 25},
                                                         {"vat", 0}}}),
                                   18);
    return build_sale(lines, 0, nullptr, 4, nullptr, "Aysel");
}

class V2Client : public ::testing::Test {
  protected:
    // With the default empty token the first operation has to log in. Each new token reaches the
    // callback and is appended to tokens; the callback holds this, so a client must not outlive
    // its fixture.
    OmnitechClient client(const std::string& token = "", double timeout = 2.0) {
        return OmnitechClient("127.0.0.1", reg.port(), "", "kassa-sirri", token, timeout,
                              [this](const std::string& t) { tokens.push_back(t); });
    }
    // Runs after each test of the fixture, so a malformed request fails even a test that looks
    // only at the answer. front() is evaluated only when the check fails, that is, when the list
    // has an entry.
    void TearDown() override {
        EXPECT_TRUE(reg.faults_seen().empty()) << reg.faults_seen().front();
    }
    // The lock is needed because the register's own thread takes answers from this queue. Queue
    // one for each request expected, logins and shift openings included.
    void canned(int status, const std::string& body) {
        std::lock_guard g(reg.lock());
        reg.canned.push_back({status, body});
    }
    // Returns the error so that a test can check both its text and its outcome. If op succeeds,
    // the test is marked failed and a blank error is returned, which lets the remaining checks
    // run.
    FiscalError failure_of(const std::function<void()>& op) {
        try {
            op();
        } catch (const FiscalError& e) {
            return e;
        }
        ADD_FAILURE() << "no FiscalError";
        return FiscalError("");
    }

    FakeV2Register reg;
    std::vector<std::string> tokens;
};

TEST(V2ClientSetUp, AddressPortUserAndPassword) {
    // Spaces around the address are dropped, and an empty or omitted port becomes 8989. A port may
    // be given as text or as a number.
    EXPECT_EQ(OmnitechClient(" 192.168.1.5 ", "").url(), "http://192.168.1.5:8989/v2");
    EXPECT_EQ(OmnitechClient("10.0.0.2").url(), "http://10.0.0.2:8989/v2");
    EXPECT_EQ(OmnitechClient("10.0.0.2", "9000").url(), "http://10.0.0.2:9000/v2");
    EXPECT_EQ(OmnitechClient("10.0.0.2", 9001).url(), "http://10.0.0.2:9001/v2");
    // An empty user name becomes "Api"; one that is given stays as it is.
    EXPECT_EQ(OmnitechClient("10.0.0.2", nullptr, "").user(), "Api");
    EXPECT_EQ(OmnitechClient("10.0.0.2", nullptr, "Kassa").user(), "Kassa");
    // Rejected ports are text with a letter, zero, a value above 65535, a fraction and a negative
    // number. They raise std::invalid_argument, while a missing address below is a FiscalError
    // with the outcome NotSent, because nothing has left the program.
    for (const Record& bad : {Record("89a"), Record(0), Record(70000), Record(12.5), Record("-1")})
        EXPECT_THROW(OmnitechClient("10.0.0.2", bad), std::invalid_argument) << bad.dump();
    for (const char* ip : {"", "   "}) {
        try {
            OmnitechClient c(ip);
            ADD_FAILURE() << "an empty address was taken";
        } catch (const FiscalError& e) {
            EXPECT_STREQ(e.what(),
                         "Vergi kassasının IP ünvanı yazılmayıb (Servis → Vergi kassası)");
            EXPECT_EQ(e.outcome(), FiscalOutcome::NotSent);
        }
    }
}

TEST_F(V2Client, LogsInWhenItHasNoTokenAndSavesTheNewOne) {
    auto c = client();
    // The fake starts with its shift open, so opening it again is refused. By then the login has
    // been made, and that is what the remaining checks look at.
    EXPECT_THROW(c.open_shift(), FiscalError) << "the shift is open already";
    EXPECT_EQ(reg.count(CT_LOGIN), 1);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(c.token(), tokens[0]);
    // The login comes first with the default user name, and the request after it carries the token
    // just received.
    EXPECT_EQ(reg.requests[0], (Record{{"checkData", {{"check_type", 40}}},
                                       {"name", "Api"},
                                       {"password", "kassa-sirri"}}));
    EXPECT_EQ(reg.requests[1]["access_token"], tokens[0]);
}

TEST_F(V2Client, SavedTokenIsSentWithoutLogin) {
    // The register must know the token beforehand, or it would reject it and the client would log
    // in after all.
    reg.valid_tokens.insert("saved");
    auto c = client("saved");
    reg.shift_open = false;
    c.open_shift();
    EXPECT_EQ(reg.count(CT_LOGIN), 0);
    EXPECT_EQ(reg.opened, 1);
    // The callback reports only tokens obtained by a login, so a saved one is not reported again.
    EXPECT_TRUE(tokens.empty());
}

TEST_F(V2Client, WrongPasswordFailsTheLoginWithTheRegistersText) {
    // The register now expects another password. The client is built directly because client()
    // would supply the usual one.
    reg.password = "başqa";
    auto c = OmnitechClient("127.0.0.1", reg.port(), "Api", "", "", 2.0);
    const FiscalError e = failure_of([&] { c.login(); });
    EXPECT_STREQ(e.what(),
                 "Vergi kassasına giriş alınmadı: İstifadəçi adı və ya parol səhvdir (kod 2)");
    EXPECT_EQ(reg.requests[0]["password"], "") << "an empty password is sent as it is";
    EXPECT_EQ(reg.count(CT_LOGIN), 1) << "a failed login is not repeated";
}

TEST_F(V2Client, SaleIsRegisteredOnceWithTheDocumentAsBuilt) {
    auto c = client();
    const Record params = sale_params();
    const FiscalDocIds ids = c.document(params);
    EXPECT_EQ(ids.long_id, "LONG-1");
    EXPECT_EQ(ids.short_id, "S1");
    EXPECT_EQ(ids.doc_number, "1");
    ASSERT_EQ(reg.documents_held(), 1u);
    // The register kept exactly the record that was passed in, so the client neither adds to the
    // document nor rounds it.
    EXPECT_EQ(reg.documents[0], params);
    // The raw body is searched because escaping and number format are lost once JSON is parsed:
    // quotes must be escaped while the Azerbaijani letters stay as UTF-8, and the quantity given
    // as 3 must go out as 3.0.
    EXPECT_NE(reg.bodies.back().find("Çay \\\"Azerçay\\\""), std::string::npos)
        << reg.bodies.back();
    EXPECT_NE(reg.bodies.back().find("\"itemQuantity\":3.0"), std::string::npos)
        << "reals keep their point";
    EXPECT_NE(reg.bodies.back().find("\"check_type\":1,"), std::string::npos)
        << "whole numbers have none";
}

TEST_F(V2Client, RefundGoesAgainstTheRegisteredSale) {
    auto c = client();
    const FiscalDocIds sale = c.document(sale_params());
    // A refund names its sale by the three identifiers the register returned for it, so the sale
    // has to be registered first.
    const Record parent = Record{
        {"long_id", sale.long_id}, {"short_id", sale.short_id}, {"doc_number", sale.doc_number}};
    const Record lines =
        doc_items(Record::array({Record{{"name", "Su"}, {"quantity", 1}, {"price", 2}}}), 18, 0);
    // The final true sends the document as a refund; without it the request would count as a sale.
    // The register numbers both in one series, hence LONG-2 below.
    const FiscalDocIds refund =
        c.document(build_refund(lines, nullptr, nullptr, nullptr, "Aysel", parent), true);
    EXPECT_EQ(refund.long_id, "LONG-2");
    EXPECT_EQ(reg.count(CT_REFUND), 1);
    EXPECT_EQ(reg.requests.back()["checkData"], (Record{{"check_type", 100}}));
}

TEST_F(V2Client, RejectedTokenLogsInAgainAndRepeatsOnce) {
    reg.valid_tokens.insert("old");
    auto c = client("old");
    // The token becomes invalid after the client has taken it, so the client can learn of this
    // only from the register's refusal.
    reg.expire_tokens();
    EXPECT_EQ(c.document(sale_params()).long_id, "LONG-1");
    // The sequence is sale refused, login, sale accepted: two sale requests, one login and one new
    // token.
    EXPECT_EQ(reg.count(CT_LOGIN), 1);
    EXPECT_EQ(reg.count(CT_SALE), 2);
    EXPECT_EQ(tokens.size(), 1u);

    // The same refusal after the new login ends the operation with the register's text.
    const std::string expired = R"({"error": {"code": 401, "message": "Token expired"}})";
    // The three answers meet the sale, the new login and the repeated sale, in that order. The
    // totals below therefore grow by two sales and one login, to 4 and 2.
    canned(200, expired);
    canned(200, "{\"code\": 0, \"access_token\": \"t2\"}");
    canned(200, expired);
    const FiscalError e = failure_of([&] { c.document(sale_params()); });
    EXPECT_STREQ(e.what(), "Token expired");
    EXPECT_EQ(reg.count(CT_LOGIN), 2);
    EXPECT_EQ(reg.count(CT_SALE), 4);
    // The token from the new login is kept even though the document failed.
    EXPECT_EQ(c.token(), "t2");
}

TEST_F(V2Client, ClosedShiftIsOpenedAndTheDocumentSentOnceMore) {
    reg.shift_open = false;
    auto c = client();
    EXPECT_EQ(c.document(sale_params()).short_id, "S1");
    // The first sale request is refused, the shift is opened, and the second request is accepted,
    // so one document is held after two sends.
    EXPECT_EQ(reg.opened, 1);
    EXPECT_EQ(reg.count(CT_SALE), 2);
    EXPECT_EQ(reg.documents_held(), 1u);

    const std::string closed = R"({"code": 3, "message": "Növbə bağlıdır"})";
    // These answer the sale, the shift opening and the repeated sale. The second "shift closed"
    // must end the operation, or the client would go on opening and sending without end.
    canned(200, closed);
    canned(200, R"({"code": 0})");
    canned(200, closed);
    const FiscalError e = failure_of([&] { c.document(sale_params()); });
    EXPECT_STREQ(e.what(), "Növbə bağlıdır (kod 3)");
    // Refused, not Unknown: the register itself answered, so the document is known not to be
    // registered.
    EXPECT_EQ(e.outcome(), FiscalOutcome::Refused);
    EXPECT_EQ(reg.count(CT_SALE), 4) << "one more send, not another";
}

TEST_F(V2Client, RefusedDocumentIsNotSentAgain) {
    // The fake refuses just one document. A hidden second send would be accepted, and
    // documents_held() would show 1 in place of 0.
    reg.refuse_documents = 1;
    auto c = client();
    const FiscalError e = failure_of([&] { c.document(sale_params()); });
    EXPECT_STREQ(e.what(), "Sənəd qəbul edilmədi (kod 7)");
    EXPECT_EQ(e.outcome(), FiscalOutcome::Refused);
    EXPECT_EQ(reg.count(CT_SALE), 1);
    EXPECT_EQ(reg.documents_held(), 0u);
}

// The register kept the document but its answer came after the time limit: the outcome is
// unknown, and the client does not send it a second time.
TEST_F(V2Client, LateAnswerIsUnknownAndNeverResent) {
    auto c = client("", 0.3);
    // Logging in before the delay is set keeps the 0.3 s limit from striking the login; the sale
    // is then the only request that meets the 0.8 s delay.
    c.login();
    {
        std::lock_guard g(reg.lock());
        reg.answer_delay_s = 0.8;
    }
    const FiscalError e = failure_of([&] { c.document(sale_params()); });
    EXPECT_EQ(std::string(e.what()),
              "Vergi kassasına qoşulmaq olmadı (" + c.url() +
                  "): aparat cavab vermir — sönülü ola bilər, ya da IP ünvanı səhvdir / "
                  "şəbəkədə deyil");
    // The request went out but no answer was read, so the client cannot tell whether the receipt
    // exists. The register does hold it, and a second send would have made a duplicate.
    EXPECT_EQ(e.outcome(), FiscalOutcome::Unknown);
    EXPECT_EQ(reg.count(CT_SALE), 1);
    EXPECT_EQ(reg.documents_held(), 1u);
}

TEST(V2ClientConnection, RefusedConnectionNamesTheAddress) {
    // The inner scope takes a port from a running register and then closes it, so the connection
    // is refused and does not run into the time limit.
    int port = 0;
    {
        FakeV2Register gone;
        port = gone.port();
    }
    OmnitechClient c("127.0.0.1", port, "", "", "", 2.0);
    try {
        c.login();
        ADD_FAILURE() << "a closed port answered";
    } catch (const FiscalError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Vergi kassasına qoşulmaq olmadı (http://127.0.0.1:" + std::to_string(port) +
                      "/v2): aparat qoşulmanı rədd etdi — aparatda API v2 proqramı açıq "
                      "deyil və ya port səhvdir");
        // No connection was made, so the register cannot have received anything, unlike after a
        // late answer.
        EXPECT_EQ(e.outcome(), FiscalOutcome::NotSent);
    }
}

// One raw answer and the error text expected when it meets each of the three operations.
struct RawCase {
    const char* what;
    int status;
    std::string body;
    std::string login_text, shift_text, document_text;  // empty: that operation succeeds
};

// Answers of every form, met by a login, a shift opening and a document.
TEST_F(V2Client, AnswersOfEveryForm) {
    // Longer than the 200 characters an error message quotes, so the cut is visible.
    const std::string junk(250, 'x');
    // The same answer can mean different things to each operation. An empty 200 is read as {}: a
    // login fails for want of a token and a document for want of an identifier, while a shift
    // opening needs neither and succeeds. A short id alone is enough for a document.
    const RawCase cases[] = {
        {"HTTP 500 with JSON", 500, R"({"code": 9, "message": "Daxili xəta"})",
         "Vergi kassasına giriş alınmadı: Daxili xəta (kod 9)", "Daxili xəta (kod 9)",
         "Daxili xəta (kod 9)"},
        {"HTTP 500 empty", 500, "", "Vergi kassası xəta qaytardı (HTTP 500)",
         "Vergi kassası xəta qaytardı (HTTP 500)", "Vergi kassası xəta qaytardı (HTTP 500)"},
        {"HTTP 401 empty", 401, " ", "Vergi kassası xəta qaytardı (HTTP 401)",
         "Vergi kassası xəta qaytardı (HTTP 401)", "Vergi kassası xəta qaytardı (HTTP 401)"},
        {"empty 200", 200, "", "Vergi kassasına giriş alınmadı: {}", "",
         "Vergi kassası fiskal ID qaytarmadı: {}"},
        {"not JSON", 200, junk, "Vergi kassasının cavabı oxunmadı: " + junk.substr(0, 200),
         "Vergi kassasının cavabı oxunmadı: " + junk.substr(0, 200),
         "Vergi kassasının cavabı oxunmadı: " + junk.substr(0, 200)},
        {"a list", 200, "[1, 2]", "Vergi kassasına giriş alınmadı: Gözlənilməyən cavab: [1,2]",
         "Gözlənilməyən cavab: [1,2]", "Gözlənilməyən cavab: [1,2]"},
        {"code 5 without message", 200, R"({"code": 5})",
         "Vergi kassasına giriş alınmadı: {\"code\":5}", "",
         "Vergi kassası fiskal ID qaytarmadı: {\"code\":5}"},
        {"only a short id", 200, R"({"short_id": "Q7", "message": "ok"})",
         "Vergi kassasına giriş alınmadı: {\"short_id\":\"Q7\",\"message\":\"ok\"}", "", ""},
    };
    for (const auto& c : cases) {
        // A fresh client starts each case with the same token, so nothing carries over from the
        // case before.
        auto cl = client("tok");
        reg.valid_tokens.insert("tok");
        // One copy for each of the three operations below.
        for (int i = 0; i < 3; ++i) canned(c.status, c.body);
        // Checks both directions: an operation that returns must have an empty expected text, and
        // one that throws must match its text exactly.
        const auto run = [&](const std::function<void()>& op, const std::string& want) {
            try {
                op();
                EXPECT_EQ(want, "") << c.what;
            } catch (const FiscalError& e) {
                EXPECT_EQ(std::string(e.what()), want) << c.what;
            }
        };
        run([&] { cl.login(); }, c.login_text);
        run([&] { cl.open_shift(); }, c.shift_text);
        run([&] { cl.document(sale_params(), false, false); }, c.document_text);
        // Answers left unused would otherwise be given to the next case and shift its results.
        std::lock_guard g(reg.lock());
        reg.canned.clear();
    }
    // Eight cases with one explicit login() each make eight. The HTTP 401 case adds none, although
    // _token_problem accepts the words "HTTP 401".
    EXPECT_EQ(reg.count(CT_LOGIN), 8) << "no answer above causes another login";
}

TEST_F(V2Client, IdentifiersAsTextAndBrokenBytesReplaced) {
    auto c = client("tok");
    reg.valid_tokens.insert("tok");
    // The number 57 must come back as the text "57", and the missing long id as an empty string,
    // not as an error.
    canned(200, R"({"short_id": "Q7", "document_number": 57})");
    const FiscalDocIds ids = c.document(sale_params());
    EXPECT_EQ(ids.long_id, "");
    EXPECT_EQ(ids.short_id, "Q7");
    EXPECT_EQ(ids.doc_number, "57");
    // The bytes F6 and E9 are not valid UTF-8 here. They have to be replaced before the answer can
    // be read as JSON, or the register's message and its code would be lost.
    canned(200, "{\"code\": 3, \"message\": \"N\xF6vb\xE9\"}");
    canned(200, "{\"code\": 3, \"message\": \"N\xF6vb\xE9\"}");
    const FiscalError e = failure_of([&] { c.document(sale_params()); });
    EXPECT_STREQ(e.what(), "N\xEF\xBF\xBDvb\xEF\xBF\xBD (kod 3)");
}

struct ErrorCase {
    const char* answer;
    // No value means the answer is not an error.
    std::optional<std::string> want;
};

// Codes 0 and 200 mean success even with a message, and another code counts as an error only when
// a message comes with it. Without a code, a status word that signals failure is enough, and it
// serves as the text when the message is missing or empty.
TEST(V2ClientAnswers, ErrorTextOfAnAnswer) {
    // A code is reduced to a whole number: 3.9 gives "kod 3", true gives 1, and false gives 0,
    // which is success. A code that is present but null still keeps the status from being looked
    // at. An error field that is empty, false or {} is passed over in favour of errorMessage or
    // error_message.
    const ErrorCase cases[] = {
        {R"({"code": 0, "message": "x"})", std::nullopt},
        {R"({"code": 200, "message": "x"})", std::nullopt},
        {R"({"status": 200, "message": "x"})", std::nullopt},
        {R"({"code": 5})", std::nullopt},
        {R"({"code": 3, "message": "Növbə bağlıdır"})", "Növbə bağlıdır (kod 3)"},
        {R"({"code": 3.9, "message": "m"})", "m (kod 3)"},
        {R"({"code": true, "message": "m"})", "m (kod 1)"},
        {R"({"code": false, "message": "m"})", std::nullopt},
        {R"({"status": "FAILED"})", "FAILED"},
        {R"({"status": "fail", "message": "Pis"})", "Pis"},
        {R"({"status": "Eror", "message": ""})", "Eror"},
        {R"({"status": "ok", "message": "m"})", std::nullopt},
        {R"({"code": null, "status": "error", "message": "m"})", std::nullopt},
        {R"({"error": {"message": "Token expired"}})", "Token expired"},
        {R"({"error": {"reason": 1}})", R"({"reason":1})"},
        {R"({"error": "", "errorMessage": "İkinci"})", "İkinci"},
        {R"({"error_message": 42})", "42"},
        {R"({"error": false, "error_message": [1]})", "[1]"},
        {R"({"error": {}, "code": 0})", std::nullopt},
        {R"("mətn")", "Gözlənilməyən cavab: mətn"},
        {"null", "Gözlənilməyən cavab: null"},
        {"17", "Gözlənilməyən cavab: 17"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OmnitechClient::error_of(Record::parse(c.answer)), c.want) << c.answer;
    // Text that is not an object is quoted without its JSON quotation marks and cut to 200
    // characters, here from 300.
    EXPECT_EQ(OmnitechClient::error_of(std::string(300, 'a')),
              "Gözlənilməyən cavab: " + std::string(200, 'a'));
}

// These two tests of the wording decide which recovery is tried, a new login or a shift opening.
// Case is ignored for Azerbaijani and Cyrillic letters too, which lowercasing ASCII alone would
// miss in "NÖVBƏ" or "СМЕНА".
TEST(V2ClientAnswers, TokenAndShiftProblems) {
    const struct {
        // Both an absent text and an empty one must match neither problem.
        std::optional<std::string> text;
        bool token, shift;
    } cases[] = {
        {"Token expired", true, false},
        {"UNAUTHORIZED", true, false},
        {"HTTP 401", true, false},
        {"Re-LOGIN please", true, false},
        {"Auth failed", true, false},
        {"Shift is closed", false, true},
        {"NÖVBƏ BAĞLIDIR", false, true},
        {"СМЕНА ЗАКРЫТА", false, true},
        {"smena yoxdur", false, true},
        {"novbe bagli", false, true},
        {"Sənəd qəbul edilmədi", false, false},
        {"", false, false},
        {std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OmnitechClient::_token_problem(c.text), c.token) << c.text.value_or("(none)");
        EXPECT_EQ(OmnitechClient::_shift_problem(c.text), c.shift) << c.text.value_or("(none)");
    }
}

// A poster that fails every request the way it is told to, and counts them.
class FailingPoster : public HttpPoster {
  public:
    FailingPoster(int number, std::string text, bool sent)
        : number_(number), text_(std::move(text)), sent_(sent) {}
    HttpAnswer post(const std::string&, const std::string& body, const HttpHeaders&,
                    double) override {
        // Stored before the throw, so failed attempts are counted as well.
        bodies.push_back(body);
        throw HttpFailure(number_, text_, sent_);
    }
    // Public because the test keeps its own shared pointer to the poster and counts the attempts
    // after the client has failed.
    std::vector<std::string> bodies;

  private:
    int number_;
    std::string text_;
    bool sent_;
};

// Windows and Linux number the same failure differently, so both forms appear. A refusal is
// recognised by its number even when the text says "timed out" (10061), but that text wins over a
// no-route number (113 with "Timed Out"). A number without a reason of its own passes the system's
// text through.
TEST(V2ClientConnection, ReasonOfEachFailure) {
    const std::string refused =
        "aparat qoşulmanı rədd etdi — aparatda API v2 proqramı açıq deyil və ya port səhvdir";
    const std::string silent =
        "aparat cavab vermir — sönülü ola bilər, ya da IP ünvanı səhvdir / şəbəkədə deyil";
    const std::string no_route = "aparata yol yoxdur — kompüter ilə aparat eyni şəbəkədə deyil";
    const struct {
        int number;
        const char* text;
        std::string reason;
    } cases[] = {
        {10061, "timed out", refused},
        {111, "x", refused},
        {10060, "x", silent},
        {110, "x", silent},
        {113, "Timed Out", silent},
        {10065, "x", no_route},
        {10051, "x", no_route},
        {113, "x", no_route},
        {101, "x", no_route},
        {104, "Connection reset by peer", "Connection reset by peer"},
    };
    for (const auto& c : cases) {
        auto poster = std::make_shared<FailingPoster>(c.number, c.text, false);
        // The token is set so that the shift opening is the first request, with no login before
        // it.
        OmnitechClient client("10.1.1.1", nullptr, "", "", "tok", TIMEOUT, {}, poster);
        try {
            client.open_shift();
            ADD_FAILURE();
        } catch (const FiscalError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Vergi kassasına qoşulmaq olmadı (http://10.1.1.1:8989/v2): " + c.reason)
                << c.number;
        }
    }
}

// Words of a transport failure are not the register's refusal: a document whose request
// went out is not sent again, whatever the failure's text holds. A failure of the login
// that comes first leaves the document unsent.
TEST(V2ClientConnection, TransportFailureNeverTriggersARecovery) {
    // All three cases report that the request went out. In the last one the empty token makes that
    // request a login, so the document itself is still NotSent.
    const struct {
        const char* text;
        const char* token;
        FiscalOutcome outcome;
    } cases[] = {{"shift lost", "tok", FiscalOutcome::Unknown},
                 {"token lost", "tok", FiscalOutcome::Unknown},
                 {"shift lost", "", FiscalOutcome::NotSent}};
    for (const auto& c : cases) {
        auto poster = std::make_shared<FailingPoster>(0, c.text, true);
        OmnitechClient client("10.1.1.1", nullptr, "", "", c.token, TIMEOUT, {}, poster);
        try {
            client.document(Record::object());
            ADD_FAILURE();
        } catch (const FiscalError& e) {
            EXPECT_EQ(e.outcome(), c.outcome) << c.text << c.token;
        }
        // One body in each case shows that no login, shift opening or second send followed the
        // failure.
        EXPECT_EQ(poster->bodies.size(), 1u) << c.text << c.token;
    }
}

}  // namespace
}  // namespace varokan::fiscal
