// The front office's layer and state: entering and leaving it (the three roads back), its
// single timer, the offline guard and banner text, and the PIN pad's share of the keys.
#include <gtest/gtest.h>

#include "restaurant/front_office/pin_screen.h"
#include "store/clock.h"
#include "tests/restaurant/front_office/fo_fixture.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/window.h"
#include "tests/app/event_loop.h"

namespace varokan::restaurant {
namespace {

using FoLayer = FoTest;

// The Tk timers pending now.
Texts pending_timers() {
    Texts out;
    std::string ids = ui::Tk::get().call({"after", "info"});
    size_t at = 0;
    // Tcl answers with one list separated by spaces, such as "after#3 after#7"; an empty answer
    // skips the loop and gives an empty result.
    while (at < ids.size()) {
        const size_t end = ids.find(' ', at);
        out.push_back(ids.substr(at, end - at));
        // The last id has no space after it, so end is npos and the substr above runs to the end
        // of the string. The loop must stop before at moves on, because npos + 1 wraps round to 0
        // and would read the list from the start again.
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

// Compares whole ids, so "after#1" is not taken for "after#12", as a substring search in Tk's raw
// answer would do.
bool pending(const std::string& id) {
    for (const std::string& t : pending_timers())
        if (t == id) return true;
    return false;
}

// Signs in twice once the layer is up. The first PIN gives the staff record and makes "fo:" plus
// the staff id the store's actor; a PIN the store does not accept gives null.
TEST_F(FoLayer, EnteringCoversTheWholeWindowAndAPinSignsInThroughTheStore) {
    sign_in("Admin", "home");
    enter();
    ui::Widget* layer = fo().layer();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(fo()._fo_alive());
    EXPECT_EQ(fo()._fo_view, "pin");
    EXPECT_FALSE(fo()._fo_from_login);
    EXPECT_EQ(layer->width(), window->width());
    EXPECT_EQ(layer->height(), window->height());
    EXPECT_EQ(window->current_view, "home") << "the back office stays underneath as it was";

    const Record staff = login(WAITER_PIN);
    ASSERT_TRUE(staff.is_object());
    EXPECT_EQ(text_of(staff["id"]), waiter);
    EXPECT_EQ(text_of(staff["role"]), "waiter");
    EXPECT_EQ(text_of(fo()._fo_staff["name"]), "Nigar Əliyeva");
    EXPECT_EQ(rs().actor_username(), "fo:" + waiter);
    EXPECT_TRUE(login("9999").is_null());
    EXPECT_EQ(rows("SELECT id FROM rs_tables WHERE hall_id = ?", {hall}).size(), 4u);
}

TEST_F(FoLayer, EnteringAgainReplacesTheLayerKeepsTheHallAndSignsTheStaffOut) {
    sign_in("Admin", "home");
    enter_as(WAITER_PIN);
    // The path is copied as text because the second enter() destroys this layer, and a kept widget
    // pointer could not be asked for it afterwards.
    const std::string first = fo().layer()->path();
    fo()._fo_hall = hall;
    enter();
    ASSERT_NE(fo().layer(), nullptr);
    EXPECT_NE(fo().layer()->path(), first);
    EXPECT_FALSE(tk({"winfo", "exists", first}) == "1");
    EXPECT_EQ(fo()._fo_hall, hall);
    EXPECT_TRUE(fo()._fo_staff.is_null());
    EXPECT_EQ(count_sessions(), 0) << "the staff member's PIN session ends with the sign-out";
}

// ----- The road back -----

TEST_F(FoLayer, LeftFromTheLoginPanelUncoversThePanelWithNobodySignedIn) {
    window->show_login_panel();
    app::loop::settle();
    // enter(true) records the login panel as the way in. The exit then leaves that panel standing,
    // with neither a signed-in user nor an actor in the store, although a manager's PIN was
    // accepted in between.
    enter(true);
    EXPECT_TRUE(fo()._fo_from_login);
    login(MANAGER_PIN);
    fo()._fo_exit();
    app::loop::settle();
    EXPECT_FALSE(fo()._fo_alive());
    EXPECT_EQ(fo()._fo_view, "");
    EXPECT_TRUE(fo()._fo_staff.is_null());
    ASSERT_NE(window->login_frame, nullptr);
    EXPECT_TRUE(window->login_frame->exists());
    EXPECT_TRUE(window->signed_in_user().is_null());
    EXPECT_EQ(rs().actor_username(), "");
    EXPECT_EQ(rs().actor_full_name(), "");
}

TEST_F(FoLayer, LeftFromTheBackOfficeRebuildsTheViewUnderneathForItsUser) {
    sign_in("Kassir", "home");
    enter_as(WAITER_PIN);
    // What lay under the layer is gone: leaving must build the view again.
    while (!window->content->children().empty()) window->content->children().back()->destroy();
    fo()._fo_exit();
    app::loop::settle();
    EXPECT_FALSE(fo()._fo_alive());
    EXPECT_EQ(window->current_view, "home");
    EXPECT_FALSE(window->content->children().empty()) << "the home screen is built again";
    EXPECT_EQ(rs().actor_username(), "u1");
    EXPECT_EQ(rs().actor_full_name(), "Aysel Quliyeva");
    EXPECT_TRUE(window->signed_in_user().is_object());
}

TEST_F(FoLayer, LeftByAUserWhoMayOpenOnlyTheFrontOfficeShowsTheLoginPanelSignedOut) {
    window->shop_store()->save_role("Ofisiant", "Kassir", Record::array({"frontoffice"}), nullptr);
    window->set_signed_in_user(Record{
           {"username", "o1"}, {"role", "Kassir"}, {"role_name", "Ofisiant"}, {"full_name", "Orxan"}});
    // Guards the premise: with the front office as the sole allowed view there is no back-office
    // screen to return to, so the exit below has to end at the login panel and sign the user out.
    ASSERT_EQ(window->_allowed_views(), Texts{"frontoffice"});
    enter_as(WAITER_PIN);
    fo()._fo_exit();
    app::loop::settle();
    EXPECT_FALSE(fo()._fo_alive());
    EXPECT_TRUE(window->signed_in_user().is_null());
    ASSERT_NE(window->login_frame, nullptr);
    EXPECT_EQ(rs().actor_username(), "");
}

TEST_F(FoLayer, LeavingReleasesTheOrderLockAndStopsTheTimer) {
    sign_in("Admin", "home");
    enter_as(WAITER_PIN);
    const std::string oid = open_bill(tables[0]);
    fo()._fo_order(oid);
    ASSERT_EQ(fo()._fo_view, "order");
    // Opening the order screen sets lock_at on the bill; without this check the null expected
    // after the exit would prove nothing.
    ASSERT_FALSE(scalar("SELECT lock_at FROM rs_orders WHERE id = ?", {oid}).is_null());
    // The id is copied before leaving, since the exit empties _fo_job and the check against Tk's
    // own list needs the old value.
    const std::string job = fo()._fo_job;
    fo()._fo_exit();
    EXPECT_FALSE(pending(job));
    EXPECT_EQ(fo()._fo_job, "");
    EXPECT_TRUE(scalar("SELECT lock_at FROM rs_orders WHERE id = ?", {oid}).is_null());
}

// ----- The single timer -----

TEST_F(FoLayer, OneTimerAtMostIsPendingWhoeverArmsIt) {
    enter();
    int runs = 0;
    fo()._fo_arm(60000, [&] { ++runs; });
    const std::string first = fo()._fo_job;
    fo()._fo_arm(60000, [&] { ++runs; });
    const std::string second = fo()._fo_job;
    EXPECT_NE(first, second);
    EXPECT_FALSE(pending(first)) << "arming again replaces the pending timer";
    EXPECT_TRUE(pending(second));

    // A timer that re-arms itself from its own callback leaves exactly one pending.
    std::function<void()> tick = [&] {
        ++runs;
        if (runs < 3) fo()._fo_arm(1, tick);
    };
    // This call arms the first run. runs goes to 1 and then 2, arming again both times, and at 3
    // nothing more is armed. tick refers to itself and to runs by reference, so both must stay
    // alive until the last timer has fired, which run_until waits for.
    fo()._fo_arm(1, tick);
    ASSERT_TRUE(run_until([&] { return runs == 3; }));
    EXPECT_EQ(fo()._fo_job, "") << "a timer that ran and armed nothing leaves the slot empty";
    EXPECT_FALSE(pending(second));

    fo()._fo_arm(60000, [] {});
    const std::string third = fo()._fo_job;
    fo()._fo_clear();
    EXPECT_FALSE(pending(third)) << "clearing the layer stops its timer";
    EXPECT_EQ(fo()._fo_job, "");
    fo()._fo_cancel_job();  // an empty slot: nothing happens
    fo()._fo_job = "after#999999";
    fo()._fo_cancel_job();  // an unknown timer: ignored, the slot is emptied
    EXPECT_EQ(fo()._fo_job, "");
}

TEST_F(FoLayer, ClearingEmptiesTheLayerAndResetsItsGrid) {
    enter();
    ui::Widget* layer = fo().layer();
    // In Tk the weights and minimum sizes belong to the container, not to the widgets gridded in
    // it, so destroying the children leaves them behind. Without an explicit reset the next screen
    // built in the layer would inherit a stretched row 1 and column 2.
    layer->rowconfigure(1, Record{{"weight", 3}, {"minsize", 40}});
    layer->columnconfigure(2, Record{{"weight", 2}});
    layer->make<ui::Frame>()->grid(Record{{"row", 1}, {"column", 2}});
    fo()._fo_clear();
    EXPECT_TRUE(layer->children().empty());
    EXPECT_EQ(tk({"grid", "rowconfigure", layer->path(), "1", "-weight"}), "0");
    EXPECT_EQ(tk({"grid", "rowconfigure", layer->path(), "1", "-minsize"}), "0");
    EXPECT_EQ(tk({"grid", "columnconfigure", layer->path(), "2", "-weight"}), "0");
}

// ----- Offline -----

TEST_F(FoLayer, TheOfflineGuardRefusesOnlyWhileOffline) {
    enter();
    EXPECT_FALSE(fo()._fo_offline());
    EXPECT_FALSE(fo()._fo_offline_block("Hesabı bölmək"));
    EXPECT_TRUE(dialogs().messages.empty());
    window->offline = true;
    EXPECT_TRUE(fo()._fo_offline());
    EXPECT_TRUE(fo()._fo_offline_block("Stolu köçürmək / birləşdirmək"));
    ASSERT_EQ(dialogs().messages.size(), 1u);
    // Recorded messages read kind|title|text. The action passed to the guard opens the sentence,
    // so a caller must hand over a phrase that fits there.
    EXPECT_EQ(dialogs().messages[0],
              "info|Oflayn rejim|Stolu köçürmək / birləşdirmək oflayn rejimdə bağlıdır — "
              "serverlə əlaqə qayıdanda edin.");
}

TEST_F(FoLayer, TheOfflineBannerTextIsMadeOfItsPieces) {
    const std::string head = "📴  OFLAYN — serverlə əlaqə yoxdur";
    const std::string works = ".  Front office işləyir";
    const auto since = local_time(2025, 3, 1, 9, 5, 0);
    const struct {
        const char* name;
        bool since;
        // The first number counts the operations waiting to be sent, the second the failed ones,
        // and a zero leaves its piece out: {3, 0} adds the waiting piece alone, {5, 2} adds both.
        std::pair<int64_t, int64_t> pending;
        std::string text;
    } cases[] = {
        {"nothing known", false, {0, 0}, head + works},
        {"since a time", true, {0, 0}, head + " (09:05-dən)" + works},
        {"waiting", false, {3, 0}, head + works + " • 3 əməliyyat göndəriləcək"},
        {"everything",
         true,
         {5, 2},
         head + " (09:05-dən)" + works + " • 5 əməliyyat göndəriləcək • ⚠ 2 xəta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window->offline = true;
        window->offline_since = c.since ? std::optional(since) : std::nullopt;
        window->pending = c.pending;
        EXPECT_EQ(window->_offline_text(), c.text);
    }
}

// ----- Keys -----

TEST_F(FoLayer, OnlyThePinScreenTakesDigitsBackSpaceAndEscapeTypedInTheMainWindow) {
    enter();
    auto* dialog = window->make<ui::Toplevel>();
    // Calls the key handler directly with a hand-made event, so the table checks its decision
    // alone, without Tk's bindings or focus. The next test takes the real route.
    auto key = [&](const std::string& widget, const std::string& keysym, const std::string& text) {
        ui::Event e;
        e.widget = widget;
        e.keysym = keysym;
        e.text = text;
        return window->_pos_global_key(e);
    };
    const std::string main = fo().layer()->path();
    const struct {
        const char* name;
        std::string view, widget, keysym, text;
        bool used;
    } cases[] = {
        {"a digit on the PIN screen", "pin", main, "7", "7", true},
        {"BackSpace on the PIN screen", "pin", main, "BackSpace", "\b", true},
        {"Escape on the PIN screen", "pin", main, "Escape", "\x1b", true},
        {"a letter on the PIN screen", "pin", main, "a", "a", false},
        {"a digit in a dialog", "pin", dialog->path(), "7", "7", false},
        {"a digit from a window that cannot be told", "pin", ".gone.away", "7", "7", false},
        {"a digit on the floor", "floor", main, "7", "7", false},
        {"a digit on the order screen", "order", main, "7", "7", false},
        {"Escape on the floor", "floor", main, "Escape", "\x1b", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting the name is enough to switch the case: no floor or order screen is built, and
        // the handler is expected to decide by _fo_view and by the window that the event's widget
        // belongs to.
        fo()._fo_view = c.view;
        const app::KeyAnswer answer = key(c.widget, c.keysym, c.text);
        // An empty answer means the handler did not take the key. Break stops Tk from passing a
        // taken key on to further bindings.
        EXPECT_EQ(answer.has_value(), c.used);
        if (c.used) {
            EXPECT_EQ(*answer, ui::Flow::Break);
        }
    }
    // The table ended on the floor view. Going back to "pin" first means the refusal below comes
    // from leaving, not from a view that takes no digits anyway.
    fo()._fo_view = "pin";
    fo()._fo_exit();
    EXPECT_FALSE(key(main, "7", "7").has_value()) << "no layer, no PIN pad";
}

TEST_F(FoLayer, KeysPressedInTheWindowReachThePinPadAndGoNoFurther) {
    window->global_keys()._bind_global_keys();  // as start-up installs them
    enter();
    ASSERT_EQ(fo()._fo_view, "pin");
    const std::string pad = fo().layer()->path();
    auto press_key = [&](const std::string& widget, const std::string& keysym) {
        // The KeyPress- prefix matters for digits: Tk reads a bare <1> as mouse button 1, not as
        // the key.
        tk({"event", "generate", widget, "<KeyPress-" + keysym + ">"});
        app::loop::settle();
    };
    // The PIN grows to 1, then 12, falls back to 1 and ends as 17, so the result also shows that
    // BackSpace drops just the last digit.
    for (const char* k : {"1", "2", "BackSpace", "7"}) press_key(pad, k);
    EXPECT_EQ(fo().pin_screen()._fo_pin, "17");
    press_key(pad, "Escape");
    EXPECT_EQ(fo().pin_screen()._fo_pin, "") << "Escape clears the typed digits";
    EXPECT_TRUE(fo()._fo_alive()) << "and nothing else";

    // A digit typed into a dialog over the PIN screen belongs to the dialog.
    auto* dialog = window->make<ui::Toplevel>();
    auto* entry = dialog->make<ui::Entry>();
    entry->pack();
    app::loop::settle();
    // Tk hands a key to the window that has the focus.
    app::loop::give_focus(entry->entry_path());
    app::loop::settle();
    press_key(entry->entry_path(), "5");
    EXPECT_EQ(entry->get(), "5");
    EXPECT_EQ(fo().pin_screen()._fo_pin, "");
    dialog->destroy();

    // Off the PIN screen the handler leaves every key alone.
    login(WAITER_PIN);
    fo()._fo_floor();
    app::loop::settle();
    // The global binding is still installed after the sign-in, so it is the current view that has
    // to keep this digit out of the PIN.
    press_key(fo().layer()->path(), "3");
    EXPECT_EQ(fo().pin_screen()._fo_pin, "");
    EXPECT_EQ(fo()._fo_view, "floor");
}

}  // namespace
}  // namespace varokan::restaurant
