// The phone web app's request function and stored values, in headless Chromium: what each kind
// of reply or failure becomes, and stored text that is no JSON.
#include <gtest/gtest.h>

#include "tests/net/phone_web_app_fixture.h"

namespace varokan::net {
namespace {

using PhoneWebRequests = PhoneWebApp;

// The reply the page's fetch is given (or the error it throws) and what `api` makes of it.
TEST_F(PhoneWebRequests, EachReplyOrFailureBecomesItsResultOrItsMessage) {
    struct Case {
        const char* what;
        const char* fetch;  // the body of the stand-in fetch
        const char* outcome;
        const char* indicator;  // the sell screen's connection line afterwards
    };
    const char* on = "● onlayn";
    const char* off = "● əlaqə yoxdur";
    const Case cases[] = {
        {"a result", "return new Response('{\"ok\": 1}', {status: 200});", "ok 1", on},
        {"an error status with a JSON error", "return new Response('{\"error\": \"Xəta X\"}', {status: 500});",
         "refused Xəta X", on},
        {"a page of HTML", "return new Response('<html>busy</html>', {status: 502});", "refused Server cavab vermədi", on},
        {"JSON that is no object", "return new Response('42', {status: 200});", "refused Server cavab vermədi", on},
        {"no connection", "throw new TypeError('Failed to fetch');", "net Kompüterlə əlaqə yoxdur (Wi-Fi / internet?)", off},
        {"a failure without a message", "throw new TypeError('');", "net Kompüterlə əlaqə yoxdur (Wi-Fi / internet?)", off},
        {"another failure", "throw new Error('boom');", "undefined boom", off},  // passed on, nothing marked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Record got = browser->run(
            "const real = window.fetch; window.fetch = async () => { " + std::string(c.fetch) + " };"
            "try { const r = await api('info'); return 'ok ' + r.ok; }"
            "catch (e) { return e.kind + ' ' + e.message; } finally { window.fetch = real; }");
        EXPECT_EQ(got, c.outcome);
        EXPECT_EQ(text_of_id("net"), c.indicator);
    }
}

// A refusal for missing authorisation: "pair" forgets the device key only, "login" the token
// only; the cart and the outbox stay.
TEST_F(PhoneWebRequests, ARefusalOfPairingOrLoginForgetsOnlyItsKey) {
    pair_phone();
    log_in("Leyla Kassir", "1111");
    browser->run("S.cart = [{id: arguments[0], qty: 1}]; save('cart', S.cart); OB.push({id: 'x', kind: 'sale', body: {},"
                 " label: 'l', at: new Date().toISOString(), err: '', user: 'kassa1'}); obStore();",
                 Record::array({bread_id}));
    struct Case {
        const char* auth;
        const char* screen;
        const char* toast;
        bool dev_kept, token_kept;
    };
    for (const Case& c : {Case{"login", "login", "Sessiya bitib — yenidən daxil olun", true, false},
                          Case{"pair", "pair", "", false, false}}) {
        SCOPED_TRACE(c.auth);
        browser->run("const real = window.fetch; window.fetch = async () => new Response(JSON.stringify("
                     "{error: 'Yox', auth: arguments[0]}), {status: 401});"
                     "return api('products', {}).catch(e => e.kind).finally(() => window.fetch = real);",
                     Record::array({c.auth}));
        EXPECT_TRUE(shown(c.screen));
        if (*c.toast) EXPECT_TRUE(toast_starts(c.toast));
        EXPECT_EQ(browser->run("return load('dev', '') !== '';").get<bool>(), c.dev_kept);
        EXPECT_EQ(browser->run("return load('token', '') !== '';").get<bool>(), c.token_kept);
        EXPECT_EQ(browser->run("return load('cart', []).length + ' ' + load('outbox', []).length;"), "1 1");
    }
}

TEST_F(PhoneWebRequests, StoredTextThatIsNoJsonReadsAsTheDefault) {
    struct Case {
        const char* key;
        const char* stored;  // null: nothing stored
        Record fallback, read;
    };
    const Case cases[] = {
        {"cart", "{oops", Record::array(), Record::array()},
        {"autoSend", "tru", true, true},
        {"pw", "", 32, 32},
        {"pw", "48", 32, 48},
        {"rc", nullptr, "shop", "shop"},
        {"rc", "\"wa\"", "shop", "wa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + (c.stored ? c.stored : "(none)"));
        browser->run("localStorage.removeItem('vr_' + arguments[0]);"
                     "if (arguments[1] !== null) localStorage.setItem('vr_' + arguments[0], arguments[1]);",
                     Record::array({c.key, c.stored ? Record(c.stored) : Record()}));
        EXPECT_EQ(browser->run("return load(arguments[0], arguments[1]);", Record::array({c.key, c.fallback})), c.read);
    }
}

}  // namespace
}  // namespace varokan::net
