// Who may call the restaurant's operations from a terminal: the front office's work for the
// users whose screens include it, the catalogue and costing for theirs, the setup for
// administrators; and every writing operation of the restaurant's list has chosen its kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "restaurant/store/restoran_store.h"
#include "store/dispatch.h"
#include "store/errors.h"
#include "tests/restaurant/store/restoran_fixture.h"
#include "tests/store/writing_operations.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

const std::string DENIED = "İcazə yoxdur";

// A front-office cashier, an operator of the back office and an administrator, in the order
// of the answers in a case.
const Caller CASHIER{"kassa1", false};
const Caller OPERATOR{"oper1", false};
const Caller ADMIN_USER{"admin1", true};
const Caller* const USERS[] = {&CASHIER, &OPERATOR, &ADMIN_USER};

class RestaurantRights : public RestoranTest {
  protected:
    void SetUp() override {
        RestoranTest::SetUp();
        add_user("kassa1", "Kassir");
        add_user("oper1", "Operator");
    }
    // '+' the call passed the access check, '-' it was refused with "İcazə yoxdur".
    std::string answers(const std::string& op, const Record& args) {
        std::string out;
        for (const Caller* user : USERS) {
            char a = '+';
            try {
                call_operation(*store, *user, op, args, nullptr);
            } catch (const PermissionError& e) {
                if (e.what() == DENIED) a = '-';
            } catch (const std::exception&) {
            }
            out += a;
        }
        return out;
    }
};

TEST_F(RestaurantRights, TheFrontOfficeTheBackOfficeAndTheSetupEachKeepTheirOwn) {
    struct Case {
        const char* op;
        Record args;
        const char* want;  // cashier, operator, administrator
    };
    const Record none = Record::array();
    const Record nobody = Record::object();
    const Case cases[] = {
        {"rs_products", none, "+++"},
        {"rs_floor", none, "+++"},
        {"rs_recalc_costs", none, "+++"},
        {"rs_staff_login", Record::array({"0000"}), "+-+"},
        {"rs_open_fo_shift", Record::array({nobody}), "+-+"},
        {"rs_pay", Record::array({"yoxdur", nobody, "Nəğd"}), "+-+"},
        {"rs_split_order", Record::array({"yoxdur", none, nobody}), "+-+"},
        {"rs_pay_clashes", Record::array({nobody}), "+-+"},
        {"add_sale", Record::array({none, 0, "Nəğd"}), "+-+"},
        {"rs_save_product", Record::array({nobody}), "-++"},
        {"rs_make_goods", Record::array({none}), "-++"},
        {"rs_save_recipe", Record::array({"yoxdur", none}), "-++"},
        {"add_receipt", Record::array({none}), "-++"},
        {"update_product", Record::array({"yoxdur", nobody}), "-++"},
        {"add_customer", Record::array({"", ""}), "--+"},
        {"rs_save_hall", Record::array({"Zal"}), "--+"},
        {"rs_save_settings", Record::array({0, false}), "--+"},
        // The reports are their sections': the operator's screens include the stock report
        // only, and a cashier's (a waiter's) terminal reads none of them.
        {"rs_report_cash", Record::array({nullptr, nullptr}), "--+"},
        {"rs_report_sales", Record::array({nullptr, nullptr}), "--+"},
        {"rs_report_stock", Record::array({nullptr, nullptr}), "-++"},
        {"rs_stock_history", Record::array({"yoxdur", nullptr, nullptr}), "-++"},
    };
    for (const Case& c : cases) EXPECT_EQ(answers(c.op, c.args), c.want) << c.op;
}

TEST(RestaurantRightsList, NoWritingOperationIsLeftToAnyLoggedInUser) {
    // Reads whose names carry a writing word.
    const std::vector<std::string> reads = {"rs_open_order_of", "rs_pay_clashes"};
    for (const auto& op : restaurant::restaurant_operation_table()) {
        if (op.access != Access::Any || op.is_static || listed(reads, op.name)) continue;
        EXPECT_FALSE(has_writing_word(op.name))
            << op.name << " writes and any logged-in user may call it: give it its section or role";
    }
}

}  // namespace
