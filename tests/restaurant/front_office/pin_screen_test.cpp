// The staff PIN screen: what it shows, the keys, wrong and good PINs, the store's lock after
// wrong PINs, the not-set-up notice, and pictures of the pad.
#include "restaurant/front_office/pin_screen.h"

#include <gtest/gtest.h>

#include <regex>

#include "restaurant/front_office/front_office.h"
#include "tests/restaurant/front_office/fo_fixture.h"
#include "tests/restaurant/looks.h"
#include "ui/entry.h"
#include "ui/window.h"
#include "tests/app/event_loop.h"

namespace varokan::restaurant {
namespace {

// The shared front office (hall "Zal", Nigar with PIN 1111 among the staff, shop "Çinar").
class PinScreenTest : public FoTest {
  protected:
    fo::PinScreen& pin() { return fo().pin_screen(); }
    ui::Widget& layer() { return *fo().layer(); }

    void keys(const std::string& sequence) {
        for (const char c : sequence) fo()._fo_pin_key(std::string(1, c));
        app::loop::settle();
    }
    std::string dots() { return text_of(pin()._fo_dots()->cget("text")); }
    std::string message() { return text_of(pin()._fo_pin_msg()->cget("text")); }
    std::string message_colour() { return text_of(pin()._fo_pin_msg()->cget("text_color")); }
    // Waits out the screen's pause after wrong PINs.
    void wait_pause() {
        run_until([&] { return !pin().paused(); }, 3000, 5);
    }
    void empty_setup() {
        sql("DELETE FROM rs_halls");
        sql("DELETE FROM rs_staff");
    }
    // Signs in a back-office user of `role` as `sign_in` does, as the stored user "aysel"
    // with the password PASSWORD.
    static constexpr const char* PASSWORD = "Gizli söz 7";
    void sign_in_with_password(const std::string& role) {
        if (window->shop_store()->get_user("aysel").is_null()) {
            const Record problem =
                window->shop_store()->add_user("aysel", PASSWORD, role, "Aysel Quliyeva");
            ASSERT_TRUE(problem.is_null()) << problem.dump();
        }
        sign_in(role);
        varokan::testing::set_user_field(*window, "username", "aysel");
    }
    // Presses `text` on the layer while `typed` answers the password question (none closes
    // it); the question as asked is then in `asked`.
    void press_with_password(const std::string& text, const std::optional<std::string>& typed) {
        answer_questions({typed});
        press(layer(), text);
    }
};

const std::string HOLLOW = "○   ○   ○   ○";

TEST_F(PinScreenTest, ShowsBrandBackClockPromptDotsAndPad) {
    enter(true);
    EXPECT_EQ(fo()._fo_view, "pin");
    EXPECT_TRUE(fo()._fo_staff.is_null());
    const Texts labels = label_texts(layer());
    ASSERT_EQ(labels.size(), 6u);
    EXPECT_EQ(labels[0], "●");
    EXPECT_EQ(labels[1], "  Çinar   ·   Front office");
    EXPECT_TRUE(std::regex_match(labels[2], std::regex("([01][0-9]|2[0-3]):[0-5][0-9]")))
        << labels[2];
    EXPECT_EQ(labels[3], "PIN kodunuzu daxil edin");
    EXPECT_EQ(labels[4], HOLLOW);
    EXPECT_EQ(labels[5], "");
    EXPECT_EQ(button_texts(layer()), (Texts{"←  Giriş ekranı", "1", "2", "3", "4", "5", "6", "7",
                                            "8", "9", "C", "0", "⌫"}));
    // The clock is the layer's one timer.
    EXPECT_FALSE(fo()._fo_job.empty());
    EXPECT_NE(tk({"after", "info", fo()._fo_job}), "");
}

TEST_F(PinScreenTest, BackButtonAndBrandFollowWhoIsSignedInAndTheShopsName) {
    // User data is shown as text and never run.
    window->settings["business_name"] = "Çinar [exit 3] $x";
    sign_in_with_password("Admin");
    enter();
    EXPECT_NE(find(layer(), "Label", "  Çinar [exit 3] $x   ·   Front office"), nullptr);
    press_with_password("←  Back office", PASSWORD);
    EXPECT_FALSE(fo()._fo_alive());

    window->set_signed_in_user(nullptr);
    window->settings["business_name"] = "";
    enter();
    EXPECT_NE(find(layer(), "Label", "  Restoran   ·   Front office"), nullptr);
    EXPECT_NE(find(layer(), "Button", "←  Giriş ekranı"), nullptr);
}

TEST_F(PinScreenTest, KeysEditThePinAndTheDots) {
    enter(true);
    struct Case {
        const char* keys;
        const char* pin;
        const char* dots;
    };
    const Case cases[] = {
        {"", "", "○   ○   ○   ○"},       {"⌫", "", "○   ○   ○   ○"},
        {"C", "", "○   ○   ○   ○"},      {"1", "1", "●   ○   ○   ○"},
        {"12", "12", "●   ●   ○   ○"},   {"123⌫", "12", "●   ●   ○   ○"},
        {"12C", "", "○   ○   ○   ○"},    {"12x", "12", "●   ●   ○   ○"},
        {"123", "123", "●   ●   ●   ○"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        fo()._fo_pin_key("C");
        // "⌫" is one key of several bytes: fed as a whole.
        std::string rest = c.keys;
        for (size_t at = rest.find("⌫"); at != std::string::npos; at = rest.find("⌫")) {
            keys(rest.substr(0, at));
            fo()._fo_pin_key("⌫");
            rest = rest.substr(at + std::string("⌫").size());
        }
        keys(rest);
        EXPECT_EQ(pin()._fo_pin, c.pin);
        EXPECT_EQ(dots(), c.dots);
    }
}

TEST_F(PinScreenTest, KeysTypedInTheMainWindowFeedThePadAndADialogKeepsItsOwn) {
    window->global_keys()._bind_global_keys();
    enter(true);
    const std::string target = layer().path();
    auto type = [&](const std::string& widget, const std::string& keysym) {
        app::loop::give_focus(widget);
        tk({"event", "generate", widget, "<KeyPress>", "-keysym", keysym});
        app::loop::settle();
    };
    type(target, "1");
    type(target, "2");
    EXPECT_EQ(dots(), "●   ●   ○   ○");
    type(target, "BackSpace");
    EXPECT_EQ(pin()._fo_pin, "1");
    type(target, "Escape");
    EXPECT_EQ(pin()._fo_pin, "");
    type(target, "Return");  // no confirm key
    EXPECT_EQ(pin()._fo_pin, "");
    // A key typed in a dialog window does not reach the pad.
    auto* dialog = window->make<ui::Toplevel>();
    app::loop::settle();
    type(dialog->path(), "5");
    EXPECT_EQ(pin()._fo_pin, "");
    dialog->destroy();
    // Keyboard and pad feed the same PIN: two typed, two pressed.
    type(target, "1");
    type(target, "1");
    press(layer(), "1");
    press(layer(), "1");
    EXPECT_EQ(fo()._fo_view, "floor");
    EXPECT_EQ(fo()._fo_staff["id"], waiter);
}

TEST_F(PinScreenTest, AWrongPinIsToldAndTheNextKeyStartsAfresh) {
    enter(true);
    ui::Widget* one = find(layer(), "Button", "1");
    const int pad_top = one->root_y();
    keys("123");
    fo()._fo_pin_key("⌫");
    keys("4");
    EXPECT_EQ(pin()._fo_pin, "124");
    keys("9");  // the fourth digit tries "1249" at once
    EXPECT_EQ(pin()._fo_pin, "");
    EXPECT_EQ(dots(), HOLLOW);
    EXPECT_EQ(message(), "PIN səhvdir");
    EXPECT_EQ(message_colour(), BRICK);
    EXPECT_EQ(fo()._fo_view, "pin");
    EXPECT_EQ(one->root_y(), pad_top) << "the empty message line kept its place";
    keys("1");
    EXPECT_EQ(dots(), "●   ○   ○   ○");
    EXPECT_EQ(message(), "");
}

TEST_F(PinScreenTest, AGoodPinSignsTheStaffMemberInAndOpensTheFloor) {
    enter(true);
    keys(WAITER_PIN);
    const std::string id = waiter;
    EXPECT_EQ(fo()._fo_staff["id"], id);
    EXPECT_EQ(fo()._fo_staff["name"], "Nigar Əliyeva");
    EXPECT_EQ(rs().actor_username(), "fo:" + id);
    EXPECT_EQ(rs().actor_full_name(), "Nigar Əliyeva");
    EXPECT_EQ(fo()._fo_view, "floor");
    // Keys that come after the floor is shown are ignored.
    keys("1");
    EXPECT_EQ(pin()._fo_pin, "");
    // Showing the screen again signs nobody in and leaves the actor as it was.
    fo()._fo_pin_screen();
    EXPECT_TRUE(fo()._fo_staff.is_null());
    EXPECT_EQ(rs().actor_username(), "fo:" + id);
    EXPECT_EQ(dots(), HOLLOW);
}

TEST_F(PinScreenTest, WrongPinsPauseTheKeysAndThenTheStoreLocksTheLogin) {
    enter(true);
    keys("9999");
    keys("9999");
    EXPECT_FALSE(pin().paused());
    keys("9999");  // the third wrong PIN in a row
    EXPECT_TRUE(pin().paused());
    keys("1");
    EXPECT_EQ(pin()._fo_pin, "");  // ignored while paused
    EXPECT_EQ(message(), "PIN səhvdir");
    wait_pause();
    keys("9999");
    wait_pause();
    keys("9999");  // the fifth: the store locks this terminal
    EXPECT_EQ(message(), "Çox səhv cəhd: 10 dəqiqə sonra yenidən yoxlayın");
    EXPECT_EQ(message_colour(), BRICK);
    EXPECT_EQ(dots(), HOLLOW);
    // Not even the right PIN opens it now.
    wait_pause();
    keys("1111");
    EXPECT_EQ(fo()._fo_view, "pin");
    EXPECT_NE(message().find("Çox səhv cəhd"), std::string::npos);
}

TEST_F(PinScreenTest, NotSetUpNoticeWithoutActiveStaffOrHalls) {
    struct Case {
        const char* what;
        bool hall, active_staff, inactive_staff;
    };
    const Case cases[] = {{"nothing", false, false, false},
                          {"only inactive staff", true, false, true},
                          {"staff but no hall", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        empty_setup();
        if (c.hall) add_hall("Zal");
        if (c.active_staff) add_staff("Aysel", "waiter", "1111");
        if (c.inactive_staff) add_staff("Köhnə", "manager", "2222", false);
        enter(true);
        EXPECT_NE(find(layer(), "Label", "Front office hələ qurulmayıb"), nullptr);
        EXPECT_EQ(find(layer(), "Label", "PIN kodunuzu daxil edin"), nullptr);
        EXPECT_EQ(button_texts(layer()), (Texts{"←  Giriş ekranı"}));  // no pad, no setup
        EXPECT_FALSE(fo()._fo_job.empty());                            // the clock still ticks
        keys("1111");                                                  // nothing to type into
        EXPECT_EQ(fo()._fo_view, "pin");
        EXPECT_EQ(pin()._fo_pin, "");
    }
    // A hall without tables is set up enough.
    empty_setup();
    add_hall("Zal");
    add_staff("Aysel", "waiter", "1111");
    enter(true);
    EXPECT_NE(find(layer(), "Label", "PIN kodunuzu daxil edin"), nullptr);
}

TEST_F(PinScreenTest, SetUpButtonOnlyForAUserWhoMayOpenTheSetup) {
    empty_setup();
    sign_in("Kassir");
    enter();
    EXPECT_EQ(find(layer(), "Button", "Qurmağa keç"), nullptr);
    sign_in_with_password("Admin");
    enter();
    app::loop::wait(100);
    app::loop::screenshot("fo_pin_not_set_up");
    // The set-up is a back-office screen: its road asks the password like the back button.
    press_with_password("Qurmağa keç", "yanlış");
    EXPECT_TRUE(fo()._fo_alive());
    EXPECT_NE(window->current_view, "fo_setup");
    press_with_password("Qurmağa keç", PASSWORD);
    EXPECT_FALSE(fo()._fo_alive());
    EXPECT_EQ(window->current_view, "fo_setup");
}

TEST_F(PinScreenTest, TheRoadBackToTheBackOfficeAsksTheSignedInUsersPassword) {
    sign_in_with_password("Admin");
    enter();
    // Whoever stands at the PIN screen: a staff member who signed in and locked the layer
    // again leaves the actor on them.
    login(WAITER_PIN);
    fo()._fo_pin_screen();
    const struct {
        std::optional<std::string> typed;
        Texts messages;
    } refused[] = {
        {std::nullopt, {}},
        {"", {}},
        {"gizli söz 7", {"warning|Back office|Şifrə yanlışdır"}},
        {std::string(PASSWORD) + "x", {"warning|Back office|Şifrə yanlışdır"}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed.value_or("closed"));
        dialogs().messages.clear();
        press_with_password("←  Back office", c.typed);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, "Back office");
        EXPECT_EQ(asked[0].mask, "•");
        EXPECT_NE(std::find(asked[0].labels.begin(), asked[0].labels.end(),
                            "Aysel Quliyeva — back office-ə qayıtmaq üçün şifrənizi yazın"),
                  asked[0].labels.end());
        EXPECT_EQ(dialogs().messages, c.messages);
        EXPECT_TRUE(fo()._fo_alive());
        EXPECT_EQ(fo()._fo_view, "pin");
        EXPECT_EQ(rs().actor_username(), "fo:" + waiter) << "the back office was not given back";
    }

    // A picture of the question over the PIN screen, then the right password.
    bool pictured = false;
    ui::Tk::get().after(400, [this, &pictured] {
        const ZidezizaDev::RsAskDialog d = window->_rs_ask_dlg;
        if (!d.win) return;
        d.entry->insert("end", "Gizli");
        app::loop::screenshot("fo_back_office_password", "");
        pictured = true;
        d.win->destroy();
    });
    press(layer(), "←  Back office");
    EXPECT_TRUE(pictured);
    EXPECT_TRUE(fo()._fo_alive());
    dialogs().messages.clear();
    press_with_password("←  Back office", PASSWORD);
    EXPECT_TRUE(dialogs().messages.empty());
    EXPECT_FALSE(fo()._fo_alive());
    EXPECT_EQ(window->current_view, "home");
    EXPECT_EQ(text_of(window->signed_in_user().at("username")), "aysel");
    EXPECT_EQ(rs().actor_username(), "aysel");
}

TEST_F(PinScreenTest, WithoutABackOfficeToGoBackToNoPasswordIsAsked) {
    // Nobody signed in: the login panel is uncovered. A user who may open nothing but the
    // front office is signed out at the login panel.
    int questions = 0;
    const auto close_questions = [this, &questions] {
        ui::Tk::get().after(300, [this, &questions] {
            if (!window->_rs_ask_dlg.win) return;
            ++questions;
            window->_rs_ask_dlg.win->destroy();
        });
    };
    enter(true);
    close_questions();
    press(layer(), "←  Giriş ekranı");
    EXPECT_FALSE(fo()._fo_alive());
    sign_in_with_password("Kassir");
    window->allowed = Texts{"frontoffice"};
    enter();
    close_questions();
    press(layer(), "←  Back office");
    EXPECT_FALSE(fo()._fo_alive());
    EXPECT_TRUE(window->signed_in_user().is_null());
    app::loop::wait(400);
    EXPECT_EQ(questions, 0);
}

TEST_F(PinScreenTest, LeavingTheScreenStopsTheClock) {
    enter(true);
    const std::string job = fo()._fo_job;
    ASSERT_FALSE(job.empty());
    fo()._fo_floor();
    EXPECT_EQ(tk({"after", "info"}).find(job), std::string::npos);
    EXPECT_EQ(pin().clock(), nullptr);
}

class PinScreenPictures : public PinScreenTest, public ::testing::WithParamInterface<Shot> {};

TEST_P(PinScreenPictures, PadAfterAWrongPinFitsTheWindow) {
    ui::set_appearance_mode(GetParam().mode);
    window->set_scaling(GetParam().scaling);
    const double s = GetParam().scaling;
    window->geometry("1200x750+0+0");  // logical pixels: a larger screen when scaled
    app::loop::wait(100);
    enter(true);
    keys("12");
    // Two digits typed and the message line in use, to see both in one picture.
    pin()._fo_pin_msg()->configure(Record{{"text", "PIN səhvdir"}, {"text_color", BRICK}});
    app::loop::wait(200);
    const std::string tail = GetParam().tail();
    app::loop::screenshot("fo_pin" + tail);
    // The pad and the back button lie inside the window.
    ui::Widget* one = find(layer(), "Button", "1");
    ui::Widget* back = find(layer(), "Button", "⌫");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_GE(one->root_y(), window->root_y());
    EXPECT_LE(back->root_y() + back->height(), window->root_y() + window->height());
    EXPECT_GE(one->width(), static_cast<int>(96 * s) - 1);
    ui::Widget* exit = find(layer(), "Button", "←  Giriş ekranı");
    ASSERT_NE(exit, nullptr);
    EXPECT_LE(exit->root_x() + exit->width(), window->root_x() + window->width());
}

INSTANTIATE_TEST_SUITE_P(Looks, PinScreenPictures, ::testing::ValuesIn(shots()), shot_name);

}  // namespace
}  // namespace varokan::restaurant
