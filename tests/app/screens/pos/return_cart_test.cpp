// F9 at the till, the start of a return without a receipt: the empty cart, the fiscal
// register, the user's right (role, the two shop switches, the return code or Admin card
// with its wrong-code count and lock), the open shift, whether the payment dialog offers
// the discount choice; and the seller of the returned goods, from the till or the seller
// dialog. The payment dialog answers from the test and, unless a test says otherwise,
// cancels, so that reaching it shows the start handed over and nothing is written.
#include "app/look/colors.h"
#include "store/guarded_meta.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/option_menu.h"
#include "ui/window.h"

namespace varokan::app::pos_test {
namespace {

// The test dialogs record each message as one string, "kind|title|text", and the checks compare it
// whole, so these constants must match the program's wording to the letter, line breaks included.
const char* const NO_RIGHT =
    "warning|Qaytarma|Qaytarma üçün icazəniz yoxdur.\nAdmin icazə verə bilər: Parametrlər → "
    "Qaytarma.";
const char* const NO_CODE_SET = "warning|Qaytarma|Qaytarma kodu təyin olunmayıb (Parametrlər).";
const char* const NO_SHIFT = "warning|Növbə|Növbə bağlıdır. Qaytarma üçün növbə açın.";
// A recorded prompt has no kind in front, but a title, a text and a closing bar with nothing after
// it. The bar is part of the comparison.
const char* const CODE_PROMPT = "Qaytarma|Qaytarma kodunu yazın və ya Admin kartını oxudun:|";
// This is the name the audit rows are looked up by, not a dialog text. The message the cashier
// sees is worded differently ("Qaytarma kodu səhvdir ...").
const char* const WRONG_CODE = "Qaytarma kodu səhv";

class ReturnStart : public PosTest {
  protected:
    void SetUp() override {
        // The hook has to be set before the base SetUp runs, because pay() relies on the till
        // being a ScriptedPayTill.
        pos_test_till = make_scripted_pay_till;
        PosTest::SetUp();
        // The window gets a plain pointer; the desk itself belongs to this fixture.
        window->fake_desk = &desk;
        pay().answer = [](const PaymentRequest&) { return std::optional<PaymentResult>(); };
    }
    void TearDown() override {
        PosTest::TearDown();
        // The hook lives outside the fixture, so without this reset a later fixture in the same
        // program would still get the scripted till.
        pos_test_till = nullptr;
    }
    // A cast to a reference throws std::bad_cast when the till is of another type, so a wrong
    // setup fails at once instead of passing on a null pointer.
    ScriptedPayTill& pay() { return dynamic_cast<ScriptedPayTill&>(till()); }
    // The sale screen open with Süd 1 L and Çay in the cart.
    void pos_with_goods() {
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with a
        // shorter cart.
        open_pos();
        ASSERT_TRUE(till()._add_to_cart(milk));
        ASSERT_TRUE(till()._add_to_cart(tea));
    }
    // A cashier signed in with a shift of her own.
    void cashier_on_shift() {
        sign_in_cashier();
        // The shift is opened under the cashier's own username, with no opening cash.
        store().open_shift("kassir1", "Leyla Məmmədova", 0.0);
    }
    // Both values are stored as given, so a test can also write something other than "1", such as
    // "yes", "0" or an empty text.
    void shop_allows(const std::string& cashier_return, const std::string& with_code) {
        store().set_meta("cashier_return", cashier_return);
        store().set_meta("cashier_return_code", with_code);
    }
    // A request is recorded even though the scripted answer cancels the payment. Requests pile up
    // over several starts, so a test that loops must clear them before each one.
    bool handed_over() { return !pay().requests.empty(); }
    size_t sales() { return store().query_sales().size(); }
    std::string msg() { return text_of(page()->scan_msg); }

    varokan::testing::FakeDesk desk;
};

TEST_F(ReturnStart, AnEmptyCartOnlyFlashesTheAmberLine) {
    // With the shift open, the empty cart is the only thing that can stop this start.
    open_shift();
    open_pos();
    till()._return_cart();
    EXPECT_EQ(msg(), "Səbət boşdur — qaytarılacaq malı əvvəlcə səbətə əlavə edin");
    EXPECT_EQ(page()->scan_msg->cget("text_color").get<std::string>(), COLOR_AMBER);
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_FALSE(handed_over());

    till()._scan_error("Tapılmadı: 123", false);
    // The line is kept as it is shown and compared with itself later, so the test does not depend
    // on how _scan_error() words it.
    const std::string shown = msg();
    till()._return_cart();
    EXPECT_EQ(msg(), shown) << "a scan error on show is left alone";
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(ReturnStart, F9RunsTheReturnOnlyOnTheLiveSaleScreen) {
    open_shift();
    pos_with_goods();
    // The key goes through the window's own binding here, while the other tests call
    // _return_cart() directly.
    press_key(window->path(), "F9");
    EXPECT_EQ(pay().requests.size(), 1u);

    // The cart still holds its goods and the shift stays open on the history screen, so only the
    // change of screen can keep the count at 1.
    window->_navigate("history");
    loop::settle();
    press_key(window->path(), "F9");
    EXPECT_EQ(pay().requests.size(), 1u) << "F9 does nothing on another screen";
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(ReturnStart, ASwitchedOnFiscalRegisterRefusesEvenTheAdminWithoutAPrompt) {
    open_shift();
    store().set_meta("fiscal_on", "1");
    store().set_meta("fiscal_ip", "192.168.1.50");
    // Both switches are on, a code is set and a shift is open, so nothing but the fiscal register
    // is left to cause the refusal.
    shop_allows("1", "1");
    store().set_return_code("4521");
    pos_with_goods();
    till()._return_cart();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0],
              "warning|Qaytarma|Vergi kassası qoşuludur — çeksiz qaytarma (F9) vergi kassasından "
              "keçmir.\n\n"
              "Qaytarmanı çekdən edin: çekin barkodunu oxudun və ya Tarixçədən çeki tapıb «Qaytar» "
              "basın.");
    EXPECT_TRUE(dialogs->prompts.empty());
    EXPECT_FALSE(handed_over());
    EXPECT_EQ(till().cart().size(), 2u);
}

// Who gets past the access step, with which prompt, message and audit row.
TEST_F(ReturnStart, TheRightFollowsTheRoleTheSwitchesAndTheCode) {
    struct Case {
        std::string what;
        bool cashier;
        std::string cashier_return, with_code;
        bool code_set;
        // Rows that expect no prompt mostly leave this empty as well. The row with no code set
        // carries "4521" all the same: it must be refused before that answer is ever asked for.
        std::optional<std::string> typed;  // the prompt's answer (none: cancelled)
        bool prompted, passes;
        std::string message;  // "" none
        int wrong_rows;
    };
    // The role is decided first, then cashier_return, then with_code, and a switch counts as on
    // only when it holds exactly "1". So "yes" in the first switch refuses the cashier, while "0"
    // in the second lets her through without a prompt although a code is set.
    const std::vector<Case> cases = {
        {"admin, nothing allowed", false, "", "", false, std::nullopt, false, true, "", 0},
        {"admin, code asked of cashiers", false, "1", "1", true, std::nullopt, false, true, "", 0},
        {"cashier, not allowed", true, "", "1", true, std::nullopt, false, false, NO_RIGHT, 0},
        {"cashier, switch holds another value", true, "yes", "", false, std::nullopt, false, false,
         NO_RIGHT, 0},
        {"cashier, allowed without code", true, "1", "", false, std::nullopt, false, true, "", 0},
        {"cashier, code switch not 1", true, "1", "0", true, std::nullopt, false, true, "", 0},
        {"cashier, code asked but none set", true, "1", "1", false, std::string("4521"), false,
         false, NO_CODE_SET, 0},
        {"cashier, prompt cancelled", true, "1", "1", true, std::nullopt, true, false, "", 0},
        {"cashier, right code", true, "1", "1", true, std::string("4521"), true, true, "", 0},
        {"cashier, wrong code", true, "1", "1", true, std::string("1111"), true, false,
         "warning|Qaytarma|Qaytarma kodu səhvdir (4 cəhd qaldı)", 1},
        {"cashier, empty code", true, "1", "1", true, std::string(""), true, false,
         "warning|Qaytarma|Qaytarma kodu səhvdir (4 cəhd qaldı)", 1},
    };
    open_shift();
    // With a shift for the cashier besides the one opened above, no row can fail at the shift
    // step, and the result speaks for the access step alone.
    store().open_shift("kassir1", "Leyla Məmmədova", 0.0);
    pos_with_goods();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The user changes in place while the till and its cart stay, so a single cart of two
        // lines serves every row and must come out of each one untouched.
        window->set_signed_in_user(c.cashier ? Record{{"username", "kassir1"},
                                                     {"role", "Kassir"},
                                                     {"role_name", "Kassir"},
                                                     {"full_name", "Leyla Məmmədova"}}
                                            : Record{{"username", "admin1"},
                                                     {"role", "Admin"},
                                                     {"role_name", "Admin"},
                                                     {"full_name", "Aysel Quliyeva"}});
        shop_allows(c.cashier_return, c.with_code);
        // Storing an empty code is how a row gets "no code set".
        store().set_return_code(c.code_set ? "4521" : "");
        // The count of wrong codes outlives a round. Without this reset the empty code, coming
        // right after the wrong one, would be the second miss and leave 3 tries instead of 4.
        store().set_meta(code_fail_count_key("return"), "0");
        dialogs->messages.clear();
        dialogs->prompts.clear();
        dialogs->values = {c.typed};
        pay().requests.clear();
        // Audit rows pile up over the rounds, so each row of the table is judged by the difference
        // and not by the total.
        const size_t wrong_before = audit_rows(WRONG_CODE).size();

        till()._return_cart();

        EXPECT_EQ(dialogs->prompts, c.prompted ? Texts{CODE_PROMPT} : Texts{});
        EXPECT_EQ(dialogs->messages, c.message.empty() ? Texts{} : Texts{c.message});
        EXPECT_EQ(handed_over(), c.passes);
        const Records wrong = audit_rows(WRONG_CODE);
        // This is an ASSERT because back() below needs at least one row to exist.
        ASSERT_EQ(wrong.size() - wrong_before, static_cast<size_t>(c.wrong_rows));
        if (c.wrong_rows) {
            EXPECT_EQ(wrong.back()["details"], "F9 qaytarma");
        }
        EXPECT_EQ(till().cart().size(), 2u);
        EXPECT_EQ(sales(), 0u);
    }
}

TEST_F(ReturnStart, CancellingThePromptSaysNothingAndCountsNoWrongCode) {
    cashier_on_shift();
    shop_allows("1", "1");
    store().set_return_code("4521");
    pos_with_goods();
    dialogs->values = {std::nullopt};
    till()._return_cart();
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_TRUE(audit_rows(WRONG_CODE).empty());
    // After a cancelled prompt the focus goes back to the search entry, ready for the next scan.
    EXPECT_EQ(focus_asked(), page()->search_entry->entry_path());
    // The next wrong code is the first one counted.
    dialogs->values = {std::string("1")};
    till()._return_cart();
    // Five tries less this one leaves 4; a message with 3 would mean the cancelled prompt had been
    // counted.
    EXPECT_EQ(dialogs->messages, Texts{"warning|Qaytarma|Qaytarma kodu səhvdir (4 cəhd qaldı)"});
}

TEST_F(ReturnStart, FiveWrongCodesLockEveryStartAndEachIsAudited) {
    cashier_on_shift();
    shop_allows("1", "1");
    store().set_return_code("4521");
    pos_with_goods();
    for (int i = 0; i < 5; ++i) {
        // The answers are filled again for every start, one for each prompt.
        dialogs->values = {std::string("0000")};
        till()._return_cart();
    }
    // The fifth miss does not report 0 tries left but has a text of its own, which differs again
    // from the one shown to starts made during the lock.
    EXPECT_EQ(dialogs->messages.back(),
              "warning|Qaytarma|5 səhv cəhd — qaytarma 10 dəqiqəlik bloklandı");
    dialogs->messages.clear();
    dialogs->values = {std::string("4521")};
    till()._return_cart();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0],
              "warning|Qaytarma|Çox səhv cəhd — qaytarma 10 dəqiqəlik bloklanıb")
        << "even the right code is refused while locked";
    // Six starts have run by now, five with a wrong code and one with the right code during the
    // lock, and the total covers them all.
    EXPECT_EQ(audit_rows(WRONG_CODE).size(), 6u);
    EXPECT_FALSE(handed_over());
}

// No shift is opened here, so the right code passes the access step and the start then stops at
// the shift step. The answers run: "1" is wrong and leaves 4 tries, "4521" is right and clears the
// count, "2" is wrong and leaves 4 again. Without the clearing, the last message would say 3.
TEST_F(ReturnStart, ARightCodeWithoutAShiftStillResetsTheCountAndAsksAgainNextTime) {
    sign_in_cashier();
    shop_allows("1", "1");
    store().set_return_code("4521");
    pos_with_goods();
    dialogs->values = {std::string("1"), std::string("4521"), std::string("2")};
    till()._return_cart();
    till()._return_cart();
    EXPECT_EQ(dialogs->messages.back(), NO_SHIFT);
    till()._return_cart();
    EXPECT_EQ(dialogs->prompts.size(), 3u) << "the code is asked at every start";
    EXPECT_EQ(dialogs->messages.back(), "warning|Qaytarma|Qaytarma kodu səhvdir (4 cəhd qaldı)");
    EXPECT_FALSE(handed_over());
}

TEST_F(ReturnStart, AnAdminStillNeedsAnOpenShift) {
    // The goods go into the cart although no shift is open, so the start gets past the empty-cart
    // step and reaches the shift step.
    pos_with_goods();
    till()._return_cart();
    EXPECT_EQ(dialogs->messages, Texts{NO_SHIFT});
    EXPECT_FALSE(handed_over());
}

TEST_F(ReturnStart, TheDiscountChoiceIsOfferedOnlyWhenTheCartCarriesNoDiscount) {
    const Record ten{{"type", "percent"}, {"value", 10}};
    struct Case {
        std::string what;
        Record cart_rule, first_line_rule;
        bool offered;
        // Ten percent off 6.25 gives 5.625, expected as 5.62. Ten percent off Süd alone gives
        // 2.115, and with 3.90 that is 6.015, expected as 6.01. The half cent goes down in both.
        double total;  // Süd 2.35 + Çay 3.90, less the discount the cart carries
    };
    const std::vector<Case> cases = {
        {"no discount at all", nullptr, nullptr, true, 6.25},
        {"a cart discount", ten, nullptr, false, 5.62},
        {"one discounted line among two", nullptr, ten, false, 6.01},
    };
    open_shift();
    pos_with_goods();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both places are written in every round, null meaning no discount, so the rule of the row
        // before does not linger.
        till().cart().discount = discount_rule_of(c.cart_rule);
        till().cart().lines[0].disc = discount_rule_of(c.first_line_rule);
        pay().requests.clear();
        till()._return_cart();
        ASSERT_EQ(pay().requests.size(), 1u);
        const PaymentRequest& r = pay().requests[0];
        EXPECT_TRUE(r.is_return);
        // The request carries return_disc only when the choice is offered, so its mere presence is
        // what is checked.
        EXPECT_EQ(static_cast<bool>(r.return_disc), c.offered);
        EXPECT_FALSE(r.bonus);
        EXPECT_DOUBLE_EQ(r.total, c.total);
    }
}

// ----- The seller of the returned goods -----

class ReturnSeller : public ReturnStart {
  protected:
    void SetUp() override {
        ReturnStart::SetUp();
        // The sale screen is built only while a shift is open; without one, open_pos() would show
        // the shift-closed panel.
        open_shift();
    }
    static std::string tk(const ui::Words& words) { return ui::Tk::get().call(words); }
    // The open seller dialog; null when none.
    ui::Toplevel* seller_window() {
        for (ui::Toplevel* w : all<ui::Toplevel>(window.get()))
            if (w->exists() && w->title() == "Qaytarma — satıcı") return w;
        return nullptr;
    }
    // Asks the till for the seller; `act` runs 250 ms later while the dialog should be up.
    std::optional<std::string> ask(const std::function<void(ui::Toplevel*)>& act) {
        bool seen = false;
        // The timer has to be set before the call below, which holds this function until the
        // dialog closes. At 250 ms the dialog also has its grab, taken 100 ms after opening.
        ui::Tk::get().after(250, [&] {
            ui::Toplevel* w = seller_window();
            seen = w != nullptr;
            if (w) act(w);
        });
        const std::optional<std::string> got = till()._return_seller();
        loop::settle();
        EXPECT_TRUE(seen) << "the seller dialog opened";
        EXPECT_EQ(seller_window(), nullptr) << "and closed";
        return got;
    }
};

TEST_F(ReturnSeller, TheSellerChosenOnTheTillIsTakenWhileTheShopStillListsIt) {
    store().save_sellers(Record::array({"Leyla Həsənova", "Murad"}));
    open_pos();
    till()._pos_seller_choose("Murad");
    EXPECT_EQ(till()._return_seller(), "Murad");
    EXPECT_EQ(seller_window(), nullptr);
}

TEST_F(ReturnSeller, ASellerTakenOffTheListSinceIsAskedForAgain) {
    store().save_sellers(Record::array({"Leyla Həsənova", "Murad"}));
    open_pos();
    till()._pos_seller_choose("Murad");
    // The list changes behind the till's back, so the choice of "Murad" made on the screen is out
    // of date when the return asks for it.
    store().save_sellers(Record::array({"Leyla Həsənova", "Nigar"}));
    std::vector<std::string> offered;
    const auto got = ask([&](ui::Toplevel* w) {
        offered = till()._ret_seller_dlg.menu->values();
        till()._ret_seller_dlg.menu->set("Nigar");
        press_key(w->path(), "Return");
    });
    EXPECT_EQ(offered, (std::vector<std::string>{"Satıcı seçilməyib", "Leyla Həsənova", "Nigar"}));
    EXPECT_EQ(got, "Nigar");

    // With an empty list there is nobody to offer, so the call is made without ask(), which would
    // expect a dialog.
    store().save_sellers(Record::array());
    EXPECT_EQ(till()._return_seller(), "") << "no seller left to name";
}

TEST_F(ReturnSeller, AShopWithoutSellersGivesNoSellerWithoutADialog) {
    open_pos();
    // Without sellers the sale screen does not even set up its seller variable.
    EXPECT_FALSE(till().pos_seller_var);
    EXPECT_EQ(till()._return_seller(), "");
    EXPECT_EQ(seller_window(), nullptr);
}

TEST_F(ReturnSeller, TheDialogGivesTheChoiceOnEnterAndNoneOnEscapeOrTheCloseBox) {
    store().save_sellers(Record::array({"Leyla Həsənova", "Murad"}));
    open_pos();
    // The dialog opens on "Satıcı seçilməyib", and that entry comes back as an empty text, not as
    // its own words.
    EXPECT_EQ(ask([&](ui::Toplevel* w) { press_key(w->path(), "Return"); }), "")
        << "Enter straight away: no seller";
    EXPECT_EQ(ask([&](ui::Toplevel* w) {
                  till()._ret_seller_dlg.menu->set("Leyla Həsənova");
                  press_key(w->path(), "Return");
              }),
              "Leyla Həsənova");
    EXPECT_EQ(ask([&](ui::Toplevel* w) {
                  till()._ret_seller_dlg.menu->set("Murad");
                  press_key(w->path(), "Escape");
              }),
              std::nullopt);
    EXPECT_EQ(ask([&](ui::Toplevel* w) {
                  // Asked without a command, "wm protocol" returns the script bound to the close
                  // box; running that script does what a click on the box would do.
                  ui::Tk::get().eval_script(tk({"wm", "protocol", w->path(), "WM_DELETE_WINDOW"}));
              }),
              std::nullopt)
        << "the close box";
    // Four dialogs were closed above, two by Enter and two by cancelling, and each must ask for
    // the focus. Other steps may ask for it too, so this is a lower bound.
    EXPECT_GE(window->times_scheduled("_refocus_pos"), 4) << "the search entry gets the focus back";
}

TEST_F(ReturnSeller, TheDialogLooksAsItShould) {
    store().save_sellers(Record::array({"Leyla Həsənova", "Murad"}));
    open_pos();
    ask([&](ui::Toplevel* w) {
        // Tk gives the geometry as width x height + x + y. Cutting at the first plus leaves, for
        // example, "400x230", whose first four characters are the fixed width and the rest the
        // height.
        const std::string size = w->geometry().substr(0, w->geometry().find('+'));
        EXPECT_EQ(size.substr(0, 4), "400x");
        EXPECT_GE(std::stoi(size.substr(4)), 230) << "taller only when the texts wrap";
        EXPECT_EQ(tk({"wm", "resizable", w->path()}), "0 0");
        EXPECT_EQ(tk({"wm", "transient", w->path()}), window->path());
        EXPECT_EQ(till()._ret_seller_dlg.menu->get(), "Satıcı seçilməyib");
        EXPECT_EQ(text_of(till()._ret_seller_dlg.ok), "Davam (Enter)");
        EXPECT_EQ(ui::grab_current(), w->path()) << "the grab is taken 100 ms after opening";
        loop::screenshot("return_seller_dialog", w->path());
        // Without this key the dialog would stay open and ask() would never return.
        press_key(w->path(), "Escape");
    });
}

}  // namespace
}  // namespace varokan::app::pos_test
