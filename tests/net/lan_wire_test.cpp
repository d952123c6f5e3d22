/*
 * Checks the LAN message helpers by calling them directly, with no socket between. Incoming bodies
 * go through the nesting check and the parser, outgoing ones through the reply builder with its
 * optional gzip step, and thrown errors through the mapping to an error body. The last test also
 * needs the disk: it sets a temporary data folder first and reads the network log back at the end.
 */
#include "net/lan_wire.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "net/main_thread_invoker.h"
#include "net/net_log.h"
#include "store/editions.h"
#include "store/errors.h"
#include "tests/store/store_fixture.h"

namespace varokan::net {
namespace {

std::string nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(LanWire, NestingIsCountedOutsideTextOnly) {
    EXPECT_FALSE(nesting_exceeds(nested(32), 32));
    EXPECT_TRUE(nesting_exceeds(nested(33), 32));
    // Depth here is 1. The escaped quote in "b" does not end the text, so the brackets after it
    // are still text.
    EXPECT_FALSE(nesting_exceeds(R"({"a":"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[","b":"\"[["})", 2));
    // Object, array, object, array: four levels against a limit of 3.
    EXPECT_TRUE(nesting_exceeds(R"({"a":[{"b":[1]}]})", 3));
}

TEST(LanWire, RequestBodiesThatAreNoRecordAreRefused) {
    const char* bad[] = {"", "nul", "[1,2]", "\"text\"", "{\"a\":", "{\"x\":{\"__d__\":\"2024-02-30\"}}",
                         "{\"a\":\"\xff\xfe\"}"};
    for (const char* b : bad) EXPECT_FALSE(read_request_body(b, 32).has_value()) << b;
    // The object adds a level to the 40 arrays, and the JSON is otherwise well formed, so the
    // limit of 32 is what refuses it.
    EXPECT_FALSE(read_request_body("{\"a\":" + nested(40) + "}", 32).has_value());
    const auto ok = read_request_body(R"({"kind":"call","args":[{"__b__":"YWI="}]})", 32);
    ASSERT_TRUE(ok.has_value());
    EXPECT_TRUE((*ok)["args"][0].is_binary());
}

TEST(LanWire, RepliesAreCompressedOnlyAboveTheThresholdAndWhenAccepted) {
    // {"r":"xxx..."} is 8 bytes around the text.
    const auto sized = [](size_t n) { return Record{{"r", std::string(n - 8, 'x')}}; };
    const struct {
        // The limit itself stays plain: 2048 bytes are sent as they are, 2049 are compressed if
        // the caller accepts it.
        size_t size;
        bool accepts, gzipped;
    } cases[] = {{2048, true, false}, {2049, true, true}, {2049, false, false}, {9000, false, false}};
    for (const auto& c : cases) {
        const WireReply r = make_reply(200, sized(c.size), c.accepts);
        EXPECT_EQ(r.gzipped, c.gzipped) << c.size;
        const std::string plain = r.gzipped ? gzip_decompress(r.body) : r.body;
        EXPECT_EQ(plain.size(), c.size);
        EXPECT_EQ(plain, sized(c.size).dump());
        if (r.gzipped) {
            // A gzip stream starts with these two bytes.
            EXPECT_EQ(r.body.substr(0, 2), "\x1f\x8b");
        }
    }
}

TEST(LanWire, RepliesKeepFieldOrderLettersAndTags) {
    // The keys are deliberately out of alphabetical order, so a record type that sorts them would
    // fail here.
    const Record obj = {{"result", {{"ad", "Çay ₼"}, {"logo", Record::binary({1, 2, 3})}}},
                        {"pver", 3}, {"pkey", "0a1b2c3d:3"}};
    EXPECT_EQ(make_reply(200, obj, false).body,
              R"({"result":{"ad":"Çay ₼","logo":{"__b__":"AQID"}},"pver":3,"pkey":"0a1b2c3d:3"})");
    // A lone 0xff is not valid UTF-8, and writing it out throws instead of replacing it.
    EXPECT_THROW(make_reply(200, Record{{"bad", "\xff"}}, false), std::exception);
}

TEST(LanWire, ErrorBodiesCarryTheStoresTextsAndKeepLibraryTextsInTheLog) {
    varokan::testing::TempDir dir;
    set_data_dir(dir.path().string());
    // Taking the error by its own type keeps that type in the exception_ptr; a base class
    // parameter would slice it and lose the kind.
    const auto body_of = [](auto error) { return error_body_of(std::make_exception_ptr(error)); };
    EXPECT_EQ(body_of(ValidationError("Ad boşdur")).dump(),
              R"({"error":"ValueError","msg":"Ad boşdur"})");
    EXPECT_EQ(body_of(PermissionError("İcazə yoxdur")).dump(),
              R"({"error":"PermissionError","msg":"İcazə yoxdur"})");
    EXPECT_EQ(body_of(InvokerTimeout()).dump(),
              R"({"error":"RuntimeError","msg":"TimeoutError: Server məşğuldur"})");
    EXPECT_EQ(body_of(CallError("f() got an unexpected keyword argument 'x'")).dump(),
              R"({"error":"RuntimeError","msg":"TypeError: f() got an unexpected keyword argument 'x'"})");
    // The third argument, the database's own text, stays out of the body and is looked for in the
    // log below.
    EXPECT_EQ(body_of(DbError(5, "Baza məşğuldur", "database is locked")).dump(),
              R"({"error":"RuntimeError","msg":"DbError: Baza məşğuldur"})");
    const Record lib = body_of(std::runtime_error("basic_string::_M_create"));
    EXPECT_EQ(lib["msg"], "RuntimeError: Serverdə gözlənilməz xəta baş verdi");
    std::stringstream log;
    log << std::ifstream(net_log_path()).rdbuf();
    EXPECT_NE(log.str().find("basic_string::_M_create"), std::string::npos);
    EXPECT_NE(log.str().find("database is locked"), std::string::npos);
}

}  // namespace
}  // namespace varokan::net
