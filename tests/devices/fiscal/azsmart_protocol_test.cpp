/*
 * Checks the wire format on its own, with no connection. azs_body packs a record and the merchant
 * id into a signed form body, azs_answer turns the reply into a record or throws a FiscalError,
 * and azs_connection_reason words a failed connection for the user. The outcome in the error
 * matters as much as its text, because it tells whether the document may have been registered.
 */
#include "devices/fiscal/azsmart_protocol.h"

#include <gtest/gtest.h>

#include "devices/fiscal/fiscal_error.h"

namespace varokan::fiscal {
namespace {

// Bodies worked out independently of this code (Base64, SHA-1 and the form rules by hand).
TEST(AzSmartBody, SignedFormBodiesMatchWorkedExamples) {
    struct Case {
        const char* name;
        const char* merchant;
        const char* body;
    };
    // The data is the JSON text in Base64, with "=" written as %3D. The names are chosen for their
    // lengths: "Kassir" makes 25 bytes of JSON and so two "=", "Kassir?>" makes 27 and none,
    // "a>?~" makes 23 and one.
    const Case cases[] = {
        {"Kassir", "M-1001",
         "data=eyJlbXBsb3llZU5hbWUiOiJLYXNzaXIifQ%3D%3D"
         "&sign=ZDUxNjZjYjNkMjZjNGVhMmIwODhkZjY1ZWI1YjhhZWNmMzZkZGNjMA%3D%3D"},
        // Azerbaijani letters travel as UTF-8 inside the data, not as escapes.
        {"Gülnarə Əliyeva", "M-1001",
         "data=eyJlbXBsb3llZU5hbWUiOiJHw7xsbmFyyZkgxo9saXlldmEifQ%3D%3D"
         "&sign=Y2MwZjljNmExNzFkMjMyYmYyNTRlZmQ2ZWRhN2Y1MWY1ZGZhMDhmZA%3D%3D"},
        // A JSON text of 27 bytes: no padding in the data; "/" goes as it is.
        {"Kassir?>", "X",
         "data=eyJlbXBsb3llZU5hbWUiOiJLYXNzaXI/PiJ9"
         "&sign=NDYzY2RhMmQ3ZDc4ZTQzYjc2ZDBiZGQ5MzlhYzY2ZTAyNjdmM2MwMQ%3D%3D"},
        // "+" goes as it is too.
        {"a>?~", "X",
         "data=eyJlbXBsb3llZU5hbWUiOiJhPj9+In0%3D"
         "&sign=NDA3MGU4NTRjOTFhZDRhNGE5YmQ5MzYyMzg1YTVkZGQ2YzA5NThmYw%3D%3D"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(azs_body({{"employeeName", c.name}}, c.merchant), c.body) << c.name;
}

TEST(AzSmartBody, MerchantChangesTheSignatureAndNothingElse) {
    const Record doc = {{"employeeName", "Gülnarə Əliyeva"}};
    const std::string a = azs_body(doc, "M-1001");
    const std::string b = azs_body(doc, "M-1002");
    const size_t sign = a.find("&sign=");
    ASSERT_NE(sign, std::string::npos);
    // Equal data parts also mean that the signature starts at the same offset in both bodies, so
    // `sign` is valid for b in the loop below.
    EXPECT_EQ(a.substr(0, sign), b.substr(0, sign));
    EXPECT_NE(a.substr(sign), b.substr(sign));
    for (const std::string& body : {a, b}) {
        // 56 Base64 characters, the last two "=" written as "%3D".
        EXPECT_EQ(body.size() - sign - 6, 54u + 6u) << body;
        EXPECT_EQ(body.substr(body.size() - 6), "%3D%3D");
    }
}

TEST(AzSmartAnswer, FirstLineWithSuccessInAnyCaseIsTheAnswer) {
    // Blanks before the JSON are skipped, and the second line is ignored even though it reports an
    // error.
    const Record answer = azs_answer(
        "  {\"status\":\"SUCCESS\",\"fiscalID\":\"F1\"}\n"
        "{\"status\":\"error\"} and anything else\n");
    EXPECT_EQ(answer["fiscalID"], "F1");
    EXPECT_EQ(azs_answer("{\"status\":\"success\",\"message\":\"Növbə açıldı\"}")["message"],
              "Növbə açıldı");
}

TEST(AzSmartAnswer, FailuresCarryTheRegistersTextOrWhatCameBack) {
    struct Case {
        std::string body;
        std::string text;
        FiscalOutcome outcome;
    };
    const std::string long_body = "<html>" + std::string(300, 'x');
    // A JSON object without success is a refusal, even when it has no status at all; an empty,
    // unreadable or non-object reply leaves the outcome Unknown. The text comes from message, then
    // from error if message is empty, and otherwise the raw reply is shown. A code of 0 is still
    // printed, a null one is not. Long replies are cut to 200 characters.
    const Case cases[] = {
        {"{\"status\":\"error\",\"message\":\"Növbə bağlıdır\",\"code\":5}",
         "Növbə bağlıdır (kod 5)", FiscalOutcome::Refused},
        {"{\"status\":\"fail\",\"message\":\"\",\"error\":\"Sign yanlışdır\",\"code\":0}",
         "Sign yanlışdır (kod 0)", FiscalOutcome::Refused},
        {"{\"status\":\"fail\",\"code\":null}", "{\"status\":\"fail\",\"code\":null}",
         FiscalOutcome::Refused},
        {"{\"message\":\"x\",\"code\":\"E7\"}", "x (kod E7)", FiscalOutcome::Refused},
        {"", "Vergi kassası boş cavab qaytardı", FiscalOutcome::Unknown},
        {" \n \r\n ", "Vergi kassası boş cavab qaytardı", FiscalOutcome::Unknown},
        {long_body, "Vergi kassasının cavabı oxunmadı: " + long_body.substr(0, 200),
         FiscalOutcome::Unknown},
        {"[1,2]", "Gözlənilməyən cavab: [1,2]", FiscalOutcome::Unknown},
        {"\"success\"", "Gözlənilməyən cavab: \"success\"", FiscalOutcome::Unknown},
        // Bytes that are not UTF-8 are shown as the replacement character.
        {"oops \xff", "Vergi kassasının cavabı oxunmadı: oops \xEF\xBF\xBD",
         FiscalOutcome::Unknown},
    };
    for (const Case& c : cases) {
        try {
            azs_answer(c.body);
            ADD_FAILURE() << "accepted: " << c.body;
        } catch (const FiscalError& e) {
            EXPECT_EQ(e.what(), c.text) << c.body;
            EXPECT_EQ(e.outcome(), c.outcome) << c.body;
        }
    }
}

TEST(AzSmartConnection, ReasonsNameWhatWentWrong) {
    const std::string refused =
        "aparat qoşulmanı rədd etdi — AzSmart proqramı açıq deyil və ya port səhvdir (8008)";
    const std::string silent =
        "aparat cavab vermir — sönülü ola bilər, ya da IP ünvanı səhvdir / şəbəkədə deyil";
    const std::string no_route = "aparata yol yoxdur — kompüter ilə aparat eyni şəbəkədə deyil";
    struct Case {
        int error_number;
        const char* text;
        std::string reason;
    };
    // The small numbers are Linux error codes and those above 10000 their Windows counterparts,
    // given here with an empty text so that the number alone must decide. With number 0 the text
    // decides, in any letter case. A code outside these groups, such as 104, keeps the system's
    // own text.
    const Case cases[] = {{111, "Connection refused", refused},
                          {10061, "", refused},
                          {110, "Connection timed out", silent},
                          {10060, "", silent},
                          {0, "Read Timed Out", silent},
                          {113, "No route to host", no_route},
                          {101, "Network is unreachable", no_route},
                          {10065, "", no_route},
                          {10051, "", no_route},
                          {104, "Connection reset by peer", "Connection reset by peer"}};
    for (const Case& c : cases)
        EXPECT_EQ(azs_connection_reason(c.error_number, c.text), c.reason) << c.error_number;
}

}  // namespace
}  // namespace varokan::fiscal
