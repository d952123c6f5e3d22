/*
 * Tests how arguments of store operations are checked against their declared kinds, first value by
 * value through check_argument, then through call_operation across operation_table. The generators
 * at the top feed two sweeps: misfits gives values that must be refused, edge_values gives values
 * that fit and must lead to an answer or a plain refusal. args_with puts the value under test in
 * one position and plain values in the others, so that an outcome can be tied to one parameter.
 * Since the sweeps walk the table itself, an operation added there joins them without a new test,
 * unless its access is ServerOnly.
 */
#include "store/arguments.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "store/dispatch.h"
#include "store/errors.h"
#include "tests/store/callers.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

using varokan::testing::ADMIN;

// typeid on the reference gives the dynamic type, so a caught std::exception is reported as what
// was really thrown. __cxa_demangle returns a malloc'ed buffer, or null when it fails; then the
// mangled name is used, and free does nothing with the null.
std::string type_name(const std::exception& e) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    std::string out = name ? name : typeid(e).name();
    std::free(name);
    return out;
}

// The two-byte letter tells a limit in characters from one in bytes: 2000 of them take 4000 bytes,
// so a check that counted bytes would refuse a text that has to pass.
std::string text_of_length(size_t chars) {
    std::string out;
    for (size_t i = 0; i < chars; ++i) out += "ə";  // two bytes, one character
    return out;
}

// "ok", "ValueError: " and the message, or the kind of any other exception.
std::string outcome_of(ArgKind kind, const Record& value) {
    try {
        check_argument(kind, "x", value);
    } catch (const ValidationError& e) {
        return std::string("ValueError: ") + e.what();
    } catch (const std::exception& e) {
        // An exception of another type becomes its bare type name, which equals neither "ok" nor a
        // "ValueError: " text, so the comparison in the test fails and shows the type.
        return type_name(e);
    }
    return "ok";
}

// A value of the kind that the operations take in every position: the parameter's
// default, else something plain.
Record plain_value(const ops::ParamSpec& p) {
    // The declared default wins over the kind. A parameter with neither a default nor a kind
    // counts as Any and gets "x".
    if (p.default_value) return *p.default_value;
    switch (p.kind.value_or(ArgKind::Any)) {
        case ArgKind::Number:
            return 1;
        case ArgKind::Flag:
            return false;
        case ArgKind::Ids:
            return Record::array({"x"});
        case ArgKind::List:
            return Record::array();
        case ArgKind::Record:
            return Record::object();
        case ArgKind::Bytes:
            return "";
        case ArgKind::Text:
        case ArgKind::Any:
            break;
    }
    return "x";
}

// Values that do not fit a parameter of `kind`.
std::vector<Record> misfits(ArgKind kind) {
    // Shared samples of the wrong shape: an object, a list and binary data. Most kinds refuse them
    // whole; Ids refuses the object, and the object or list as an element.
    const Record object = {{"a", 1}};
    const Record list = Record::array({1, 2});
    const Record bytes = Record::binary({1, 2, 3});
    switch (kind) {
        case ArgKind::Text:
            // The last value has the right type and is one character over the limit, so the length
            // check is exercised as well as the type check.
            return {object, list, bytes, text_of_length(TEXT_MAX_CHARS + 1)};
        case ArgKind::Number:
            // The last three are numeric but too large. The text "1e308" shows that the size limit
            // also holds for numbers that arrive as text.
            return {"abc", object, list, bytes, true, 1e16, -1e308, "1e308"};
        case ArgKind::Flag:
            // Scalars are absent here because a flag takes them: edge_values passes "0" and even
            // 1e15 as fitting.
            return {object, list, bytes};
        case ArgKind::Ids:
            return {object, Record::array({object}), Record::array({list})};
        case ArgKind::List:
            // Text inside a list or a record has its own limit, NESTED_TEXT_MAX_CHARS, so the last
            // value of this kind and of the next is wrong only in its depths.
            return {"abc", 5, object, Record::array({text_of_length(NESTED_TEXT_MAX_CHARS + 1)})};
        case ArgKind::Record:
            return {"abc", 5, list, Record{{"name", text_of_length(NESTED_TEXT_MAX_CHARS + 1)}}};
        case ArgKind::Bytes:
            return {object, list, 5, true};
        case ArgKind::Any:
            break;
    }
    // Any refuses nothing, so the list is empty and the refusal sweep makes no call for such a
    // parameter.
    return {};
}

// Values that fit a parameter of `kind`, chosen to reach the edges of what operations
// meet: nothing, blanks, the longest text, extreme numbers, SQL and Tcl lookalikes.
std::vector<Record> edge_values(ArgKind kind) {
    switch (kind) {
        case ArgKind::Text:
            // Numbers stand among the texts because a Text parameter takes them too; the operation
            // then meets 0 or -1e15 where it may expect words.
            return {
                nullptr,     "", "   ", text_of_length(TEXT_MAX_CHARS), "x'; DROP TABLE sales; --",
                "[exit] $x", 0,  -1e15};
        case ArgKind::Number:
            // 1e15 in either direction is still accepted as a number, while misfits starts at
            // 1e16. " 1,5 " adds surrounding blanks and a decimal comma.
            return {nullptr, "", 0, -1, 0.001, 1e15, -1e15, " 1,5 ", 2.5};
        case ArgKind::Flag:
            return {nullptr, true, "0", 1e15};
        case ArgKind::Ids:
            return {nullptr, "", Record::array(), Record::array({nullptr, "x", 1e15})};
        case ArgKind::List:
            // The lists fit as a whole but hold awkward items: an empty object, a null, and a line
            // whose price and quantity are 1e15 and -1e15. The check of the kind lets them
            // through, so the operation has to cope with them.
            return {nullptr, Record::array({Record::object()}), Record::array({nullptr, 1e15}),
                    Record::array({Record{{"price", 1e15}, {"quantity", -1e15}, {"name", ""}}})};
        case ArgKind::Record:
            return {nullptr, Record::object(), Record{{"id", 1e15}, {"text", ""}},
                    Record{{"price", -1e15}, {"name", Record::array()}}};
        case ArgKind::Bytes:
            return {nullptr, "", "not a picture"};
        case ArgKind::Any:
            return {nullptr, Record::object(), Record::array({1}), 1e15};
    }
    return {};
}

// "ok", or the kind of the exception: only a refusal for input or for rights is expected.
std::string call_kind(StoreInterface& store, const std::string& op, const Record& args) {
    try {
        call_operation(store, ADMIN, op, args, nullptr);
    } catch (const ValidationError&) {
        return "ok";
    } catch (const PermissionError&) {
        return "ok";
    } catch (const std::exception& e) {
        // The type and message become the returned text, so a comparison with "ok" prints both
        // when it fails.
        return type_name(e) + ": " + e.what();
    }
    return "ok";
}

// Fills every position, those with defaults included. For three parameters and at = 1 the result
// is [plain, value, plain].
Record args_with(const ops::OpSpec& op, size_t at, const Record& value) {
    Record args = Record::array();
    for (size_t i = 0; i < op.params.size(); ++i)
        args.push_back(i == at ? value : plain_value(op.params[i]));
    return args;
}

}  // namespace

// Calls check_argument directly, without a store, and compares the full message. The "x" in
// brackets is the parameter name that outcome_of passes.
TEST(Arguments, EachKindTakesWhatFitsAndRefusesTheRest) {
    struct Case {
        ArgKind kind;
        Record value;
        std::string outcome;
    };
    const std::string text = "ValueError: Yanlış məlumat (x): mətn gözlənilir";
    const std::string number = "ValueError: Yanlış məlumat (x): rəqəm gözlənilir";
    const std::string huge = "ValueError: Yanlış məlumat (x): rəqəm həddən böyükdür";
    // The limit is spelled out here and in the cases of 2000 and 2001 characters, while misfits
    // uses the constant. A change of TEXT_MAX_CHARS therefore has to be repeated in this test.
    const std::string too_long =
        "ValueError: Yanlış məlumat (x): mətn çox uzundur (ən çoxu 2000 simvol)";
    // The cases come in pairs around each border: 2000 characters pass and 2001 do not, 1e15
    // passes and 1e16 does not. Null fits Text and Number, and empty text counts as a number, but
    // "12 manat" is refused for its tail and true is not taken as 1. A List is searched for long
    // text inside its items, whereas Any takes the same megabyte unchecked.
    const std::vector<Case> cases = {
        {ArgKind::Text, "Çörək", "ok"},
        {ArgKind::Text, 12, "ok"},
        {ArgKind::Text, nullptr, "ok"},
        {ArgKind::Text, text_of_length(2000), "ok"},
        {ArgKind::Text, text_of_length(2001), too_long},
        {ArgKind::Text, std::string(1 << 20, 'a'), too_long},
        {ArgKind::Text, Record{{"a", 1}}, text},
        {ArgKind::Text, Record::array(), text},
        {ArgKind::Text, Record::binary({1}), text},
        {ArgKind::Number, 12.5, "ok"},
        {ArgKind::Number, " 12,5 ", "ok"},
        {ArgKind::Number, "-3e2", "ok"},
        {ArgKind::Number, "", "ok"},
        {ArgKind::Number, nullptr, "ok"},
        {ArgKind::Number, 1e15, "ok"},
        {ArgKind::Number, 1e16, huge},
        {ArgKind::Number, "1e308", huge},
        {ArgKind::Number, -INFINITY, huge},
        {ArgKind::Number, "12 manat", number},
        {ArgKind::Number, "abc", number},
        {ArgKind::Number, true, number},
        {ArgKind::Number, Record::array({1}), number},
        {ArgKind::Flag, true, "ok"},
        {ArgKind::Flag, "1", "ok"},
        {ArgKind::Flag, Record::object(),
         "ValueError: Yanlış məlumat (x): bəli və ya xeyr gözlənilir"},
        {ArgKind::Ids, "p1", "ok"},
        {ArgKind::Ids, Record::array({"p1", 2}), "ok"},
        {ArgKind::Ids, Record::array({Record::array()}), text},
        {ArgKind::List, Record::array({Record::object()}), "ok"},
        {ArgKind::List, "p1", "ValueError: Yanlış məlumat (x): siyahı gözlənilir"},
        {ArgKind::List, Record::array({Record{{"name", std::string(1 << 20, 'a')}}}),
         "ValueError: Yanlış məlumat (x): mətn çox uzundur (ən çoxu 20000 simvol)"},
        {ArgKind::Record, Record{{"name", "Su"}}, "ok"},
        {ArgKind::Record, Record::array(),
         "ValueError: Yanlış məlumat (x): ad–dəyər yazısı gözlənilir"},
        {ArgKind::Bytes, Record::binary({0, 255}), "ok"},
        {ArgKind::Bytes, "raw", "ok"},
        {ArgKind::Bytes, 7, "ValueError: Yanlış məlumat (x): faylın baytları gözlənilir"},
        {ArgKind::Any, Record{{"a", Record::array({std::string(1 << 20, 'a')})}}, "ok"},
    };
    // The dump is cut to 60 bytes, since some values hold a megabyte of text.
    for (const Case& c : cases)
        EXPECT_EQ(outcome_of(c.kind, c.value), c.outcome) << c.value.dump().substr(0, 60);
}

// The sweeps below read a missing kind as Any, for which misfits is empty, so a parameter without
// a kind would be skipped in silence. This test makes it fail instead.
TEST(Arguments, EveryParameterOfEveryOperationHasAKind) {
    for (const auto& op : operation_table())
        for (const auto& p : op.params) EXPECT_TRUE(p.kind.has_value()) << op.name << "." << p.name;
    // The C++ type decides where it can; the name decides for plain records.
    EXPECT_EQ(find_operation("recent_received_ids")->params[0].kind, ArgKind::Number);
    EXPECT_EQ(find_operation("set_logo")->params[1].kind, ArgKind::Bytes);
    EXPECT_EQ(find_operation("add_sale")->params[0].kind, ArgKind::List);
    EXPECT_EQ(find_operation("set_meta")->params[1].kind, ArgKind::Any);
    EXPECT_EQ(find_operation("note_save")->params[0].kind, ArgKind::Record);
    EXPECT_EQ(find_operation("wish_add")->params[1].kind, ArgKind::Text);
}

// Over the LAN any argument may come as any kind of value. A value that does not fit its
// parameter is refused as bad input, whatever the operation, before anything runs.
class ArgumentCalls : public BreadAndWaterTest {};

TEST_F(ArgumentCalls, EveryOperationRefusesMisfitArgumentsAndChangesNothing) {
    // One snapshot serves the whole sweep: all calls are meant to be refused, so the rows must be
    // equal after the last one.
    const Record before = all_rows(*store);
    int calls = 0;
    for (const auto& op : operation_table()) {
        if (op.access == Access::ServerOnly) continue;
        for (size_t i = 0; i < op.params.size(); ++i) {
            for (const Record& bad : misfits(op.params[i].kind.value_or(ArgKind::Any))) {
                ++calls;
                const std::string where =
                    op.name + "." + op.params[i].name + " = " + bad.dump().substr(0, 40);
                try {
                    // Service operations are called as SERVICE and the others as ADMIN, so that
                    // the caller has the rights and the refusal comes from the argument. A refusal
                    // for rights would end in the last handler as a failure.
                    call_operation(*store, op.access == Access::Service ? SERVICE : ADMIN, op.name,
                                   args_with(op, i, bad), nullptr);
                    ADD_FAILURE() << where << ": accepted";
                } catch (const ValidationError& e) {
                    // rfind with position 0 returns 0 only when the message starts with the given
                    // text. As the text names the parameter, this also proves that the misfit was
                    // refused and not one of its plain neighbours.
                    EXPECT_EQ(std::string(e.what()).rfind(
                                  "Yanlış məlumat (" + op.params[i].name + "): ", 0),
                              0u)
                        << where << ": " << e.what();
                } catch (const std::exception& e) {
                    ADD_FAILURE() << where << ": " << type_name(e) << ": " << e.what();
                }
            }
        }
    }
    // Guards the loops themselves: an empty table or misfits returning nothing would otherwise let
    // the test pass without a call.
    EXPECT_GT(calls, 500);
    EXPECT_EQ(all_rows(*store), before);
}

namespace {

// A shop with a bit of everything the money operations touch: an open shift, a customer
// who owes 20, a standing sale, cash in the safe and a sold gift card.
class EdgeCalls : public BreadAndWaterTest {
  protected:
    void SetUp() override {
        BreadAndWaterTest::SetUp();
        // The shift and the customer come before the sale that refers to both. The ids s1, c1 and
        // sale1 and the card number are repeated in good_call, so they must be changed together.
        insert_shift(*store, "s1", {{"status", "open"}, {"opening_cash", 0}});
        insert_customer(*store, "c1", "Anar");
        // The sale on credit puts its total of 20 on c1, which is the debt the payment operations
        // work on.
        store->add_sale(Record::array({line(bread)}), 20, "Nisyə", "Kassir Bir", "kassir1", "s1",
                        {{"customer_id", "c1"}}, "sale1");
        store->safe_add("in", 100, "", "", "");
        insert_gift_card(*store, "M1001234567", 100, 100);
    }
    Record line(const std::string& pid) const {
        return {{"product_id", pid}, {"name", "Çörək"}, {"price", 0.7}, {"quantity", 1}};
    }
    // Calls that go through, for the operations whose refusals lie deep: each edge value
    // then meets the operation's own checks instead of the first refusal of a plain call.
    Record good_call(const std::string& op) const {
        const Record lines = Record::array({line(bread)});
        const std::map<std::string, Record> calls = {
            {"add_sale", Record::array({lines, 0.7, "Nəğd", "Kassir Bir", "kassir1", "s1"})},
            {"add_expense", Record::array({"İcarə", 10})},
            {"update_expense", Record::array({"e1", "İcarə", 10})},
            {"open_shift", Record::array({"kassir2", "Kassir İki", 10})},
            {"close_shift", Record::array({"s1", 10})},
            {"add_cash_in", Record::array({"s1", 5})},
            {"add_customer_payment", Record::array({"c1", 1})},
            {"set_customer_opening_debt", Record::array({"c1", 5})},
            {"set_customer_credit_limit", Record::array({"c1", 50})},
            {"set_customer_bonus", Record::array({"c1", 3})},
            {"safe_add", Record::array({"out", 5, "Bank"})},
            {"safe_from_shift", Record::array({"s1", 5})},
            {"reserve_create",
             Record::array({bread, 1, "Anar", "", 5, "Nəğd", "2025-03-10", "", nullptr, "s1"})},
            {"gift_create", Record::array({100})},
            {"gift_sell", Record::array({"M1001234567", "Nəğd", "", "", nullptr, "s1"})},
            {"add_product", Record::array({Record{{"name", "Yeni"}, {"price", 1}}})},
            {"update_product", Record::array({bread, Record{{"price", 1}}})},
            {"refund_sale", Record::array({"sale1", "Admin"})},
            {"partial_return", Record::array({"sale1", Record{{"0", 1}}, "Admin"})},
            {"seller_bonus_pay", Record::array({"Əli", "", 1})},
        };
        auto it = calls.find(op);
        // An operation without an entry gets a null record. Its size is 0, so edge_args keeps the
        // plain values for it.
        return it == calls.end() ? Record() : it->second;
    }
    // Lays the good call over the plain one but leaves position `at` alone. For safe_add with at =
    // 1 and -1e15 the call starts with "out", -1e15, "Bank"; parameters beyond the end of the good
    // call stay plain.
    Record edge_args(const ops::OpSpec& op, size_t at, const Record& value) const {
        Record args = args_with(op, at, value);
        const Record good = good_call(op.name);
        for (size_t i = 0; i < good.size() && i < args.size(); ++i)
            if (i != at) args[i] = good[i];
        return args;
    }
};

}  // namespace

// Values that fit their parameters but sit at the edges: each operation either runs or
// refuses for the user's reasons, and the database stays whole and its sums finite.
TEST_F(EdgeCalls, EveryOperationMeetsEdgeValuesWithAnswersOrRefusals) {
    // The calls share one store with no reset between them, so later operations run on whatever
    // earlier ones left. The state is checked once, after the sweep.
    for (const auto& op : operation_table()) {
        if (op.access == Access::ServerOnly || op.name == "backup") continue;
        for (size_t i = 0; i < op.params.size(); ++i)
            for (const Record& edge : edge_values(op.params[i].kind.value_or(ArgKind::Any)))
                EXPECT_EQ(call_kind(*store, op.name, edge_args(op, i, edge)), "ok")
                    << op.name << "." << op.params[i].name << " = " << edge.dump().substr(0, 40);
    }
    EXPECT_EQ(store->conn().scalar("PRAGMA integrity_check"), "ok");
    const Record stats = store->sales_stats();
    for (const auto& [key, value] : stats.items()) {
        if (value.is_number()) {
            EXPECT_TRUE(std::isfinite(value.get<double>())) << key;
        }
    }
    // TOTAL gives 0.0 for an empty table, where SUM would give null. The bound of 1e11 lies far
    // below the edge values, so a single stored 1e15 that nothing offsets breaks it.
    for (const char* sum :
         {"SELECT TOTAL(stock) FROM products", "SELECT TOTAL(total) FROM sales",
          "SELECT TOTAL(amount) FROM safe_moves", "SELECT TOTAL(amount) FROM customer_payments",
          "SELECT TOTAL(amount) FROM expenses"})
        EXPECT_LE(std::fabs(number_of(store->conn().scalar(sum))), 1e11) << sum;
    // Edge values also went in as customer ids, so a payment may not be left pointing at a
    // customer who does not exist.
    EXPECT_EQ(count("customer_payments WHERE customer_id NOT IN (SELECT id FROM customers)"), 0);
    // Opening the store again shows that the data left by the sweep can still be loaded, not just
    // used in the running store.
    reopen();
    EXPECT_TRUE(store->db_ok());
}
