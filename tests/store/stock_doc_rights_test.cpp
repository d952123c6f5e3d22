// Who may call the stock document operations over the LAN: the table's access kind against
// the caller, and the kind of document against the user acting on the store.
#include <gtest/gtest.h>

#include "store/dispatch.h"
#include "store/errors.h"
#include "tests/store/callers.h"
#include "tests/store/store_fixture.h"

namespace varokan {
namespace {

using testing::ADMIN;
// Calls the stock document operations through call_operation as different callers and compares
// what comes back with \"ran\" or the refusal text. Two checks are involved: the operation's
// access kind in the table, and, for add_stock_doc, the kind of document against the user set as
// actor on the store. SetUp creates the roles, users, goods and supplier that let a permitted call
// go through, so a refusal can be put down to rights. The last test checks the table entries
// themselves.
const Caller OPERATOR{"op1", false};
const Caller CASHIER{"kassir1", false};
const Caller KEEPER{"anbar1", false};  // a cashier's role given the stock documents screen
const Caller NARROWED{"op2", false};   // an operator's role without it
// SetUp writes no user row for this login, so the store finds no role for it.
const Caller UNKNOWN{"yoxdur", false};
// A caller without a login, refused even for the two reads that Access::Any opens to a plain
// cashier.
const Caller NOBODY{};
const std::string RAN = "ran";
// Has to match the text of the PermissionError exactly, since outcome() returns that text for
// comparison.
const std::string DENIED = "İcazə yoxdur";

// A market store with four users, two of them on roles made for this test, and goods enough for
// the posts that are allowed.
class StockDocRightsTest : public testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        // The last argument lists the screens of the role. The first role starts from a cashier
        // and gains the stock documents; the second starts from an operator and lacks them, so the
        // pair shows that the screens decide and not the base role.
        store->save_role("Anbarçı", "Kassir", Record::array({"pos", "stockdocs"}));
        store->save_role("Satıcı", "Operator", Record::array({"pos", "receiving"}));
        const std::pair<const char*, const char*> users[] = {
            {"op1", "Operator"}, {"kassir1", "Kassir"}, {"anbar1", "Anbarçı"}, {"op2", "Satıcı"}};
        for (const auto& [login, role] : users)
            sql("INSERT INTO users(username, salt, password_hash, role, full_name) "
                "VALUES (?, '00', '00', ?, ?)",
                {login, role, std::string(login) + " ad"});
        bread = store->add_product(testing::product("Çörək", 1));
        // There is stock both overall and in the warehouse, and the warehouse is switched on, so
        // returns, write-offs and the move out have goods to work with.
        sql("UPDATE products SET stock = 100, wh_stock = 20 WHERE id = ?", {bread});
        store->set_meta("warehouse_on", "1");
        store->reload_products();
        supplier = text_of(store->add_supplier("Firma")[0]);
    }
    // "ran", or the refusal, of the call made by `caller` with the store acting for them
    // as the LAN server sets it from the caller's session.
    std::string outcome(const Caller& caller, const std::string& op, const Record& kwargs) {
        // The document kinds are judged by the store's actor, so it has to be set before the call.
        // It is set anew for each call, which keeps one case's user out of the next.
        store->set_actor(caller.username, caller.username);
        try {
            // Only a PermissionError becomes a text; another exception leaves the function and
            // fails the test. \"ran\" therefore means that rights did not stop the call, not that
            // it changed something: cancelling the unknown document \"x\" as an administrator also
            // counts as run.
            call_operation(*store, caller, op, nullptr, kwargs);
        } catch (const PermissionError& e) {
            return e.what();
        }
        store->set_actor("", "");
        return RAN;
    }
    // The line carries both a quantity and a counted amount, so one record serves returns and
    // write-offs as well as stocktakes, and a refusal cannot come from a field left out.
    Record doc(const std::string& kind) {
        return Record{
            {"kind", kind},
            {"items",
             Record::array({Record{{"product_id", bread}, {"quantity", 1}, {"counted", 50}}})},
            {"supplier_id", supplier},
            {"note", "səbəb"}};
    }
    std::string bread, supplier;
};

TEST_F(StockDocRightsTest, EachOperationAgainstEachKindOfUser) {
    const Record none = Record::object();
    // Does name a kind, the write-off. KEEPER may ask for its next number although posting a
    // write-off is refused to the same user further down.
    const Record no_kind{{"kind", "writeoff"}};
    const Record move{{"items", Record::array({Record{{"product_id", bread}, {"quantity", 1}}})},
                      {"direction", "out"}};
    // Caller and outcome are references, here to the constants at the top of the file, which
    // outlive the array.
    struct Case {
        const char* op;
        Record kwargs;
        const Caller& caller;
        const std::string& outcome;
    };
    // The cases share one store and run in this order. The stocktake comes after the returns and
    // the write-off and sets the stock to 50 whatever they left; the move that follows only shifts
    // goods between warehouse and shop, which is why the stock is still 50 at the end.
    const Case cases[] = {
        {"next_stock_doc_no", no_kind, ADMIN, RAN},
        {"next_stock_doc_no", no_kind, OPERATOR, RAN},
        {"next_stock_doc_no", no_kind, KEEPER, RAN},
        {"next_stock_doc_no", no_kind, CASHIER, DENIED},
        {"next_stock_doc_no", no_kind, NARROWED, DENIED},
        {"next_stock_doc_no", no_kind, UNKNOWN, DENIED},
        {"next_stock_doc_no", no_kind, NOBODY, DENIED},
        {"get_stock_doc", Record{{"did", "x"}}, CASHIER, RAN},
        {"get_stock_doc", Record{{"did", "x"}}, NOBODY, DENIED},
        {"list_stock_docs", none, CASHIER, RAN},
        {"list_stock_docs", none, NOBODY, DENIED},
        {"set_warehouse", Record{{"on", true}}, OPERATOR, DENIED},
        {"set_warehouse", Record{{"on", true}}, KEEPER, DENIED},
        {"set_warehouse", Record{{"on", true}}, ADMIN, RAN},
        // returns belong to the stock documents screen
        {"add_stock_doc", doc("supplier_return"), OPERATOR, RAN},
        {"add_stock_doc", doc("supplier_return"), KEEPER, RAN},
        {"add_stock_doc", doc("supplier_return"), CASHIER, DENIED},
        {"add_stock_doc", doc("supplier_return"), NARROWED, DENIED},
        {"add_stock_doc", doc("supplier_return"), NOBODY, DENIED},
        // write-offs and stocktakes to administrators
        {"add_stock_doc", doc("writeoff"), OPERATOR, DENIED},
        {"add_stock_doc", doc("writeoff"), KEEPER, DENIED},
        {"add_stock_doc", doc("writeoff"), ADMIN, RAN},
        {"add_stock_doc", doc("inventory"), OPERATOR, DENIED},
        {"add_stock_doc", doc("inventory"), ADMIN, RAN},
        // moves belong to the warehouse move screen, their edits to administrators
        {"wh_move", move, OPERATOR, RAN},
        {"wh_move", move, KEEPER, DENIED},
        {"wh_move", move, CASHIER, DENIED},
        {"wh_move", move, NARROWED, DENIED},
        {"wh_move", move, NOBODY, DENIED},
        {"edit_wh_move", Record{{"did", "x"}, {"items", Record::array()}}, OPERATOR, DENIED},
        {"cancel_stock_doc", Record{{"did", "x"}}, OPERATOR, DENIED},
        {"restore_stock_doc", Record{{"did", "x"}}, KEEPER, DENIED},
        {"cancel_stock_doc", Record{{"did", "x"}}, ADMIN, RAN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outcome(c.caller, c.op, c.kwargs), c.outcome)
            << c.op << " " << c.caller.username << " " << c.kwargs.dump();
    // Only the five posts that ran wrote anything: two returns, a write-off, a count and a
    // move.
    EXPECT_EQ(count("stock_docs"), 5);
    // The direction \"out\" of wh_move is stored as the kind wh_out.
    EXPECT_EQ(count("stock_docs WHERE kind = 'wh_out'"), 1);
    EXPECT_EQ(count("stock_docs WHERE kind = 'supplier_return'"), 2);
    // The document is kept under the actor's login: the one return that KEEPER was allowed to
    // post.
    EXPECT_EQ(count("stock_docs WHERE username = 'anbar1'"), 1);
    EXPECT_DOUBLE_EQ(
        store->conn().scalar("SELECT stock FROM products WHERE id = ?", {bread}).get<double>(), 50);
}

// Pins the first of the two checks. add_stock_doc is only StockDocs here, which lets an operator
// in; the refusal of write-offs and stocktakes to that operator comes from the document kind, not
// from this table.
TEST_F(StockDocRightsTest, TheTableMarksTheStockOperations) {
    const std::pair<const char*, Access> cases[] = {
        {"next_stock_doc_no", Access::StockDocs}, {"get_stock_doc", Access::Any},
        {"list_stock_docs", Access::Any},         {"set_warehouse", Access::Admin},
        {"add_stock_doc", Access::StockDocs},     {"wh_move", Access::WhMoves},
        {"edit_wh_move", Access::Admin},          {"cancel_stock_doc", Access::Admin},
        {"restore_stock_doc", Access::Admin},
    };
    for (const auto& [op, access] : cases) {
        // Asserted first because the next line reads through the pointer; a missing operation ends
        // the test with its name.
        ASSERT_NE(find_operation(op), nullptr) << op;
        EXPECT_EQ(find_operation(op)->access, access) << op;
    }
}

}  // namespace
}  // namespace varokan
