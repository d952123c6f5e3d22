// The extra-rights dialog on the real window: what it shows of the user, which boxes start
// ticked, what a save stores and journals, and that closing without saving stores nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/screens/users/extra_rights.h"
#include "store/data_store.h"
#include "store/roles.h"
#include "store/screen_sections.h"
#include "tests/app/event_loop.h"
#include "tests/app/window_fixture.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

using ui::Tk;

// The four keys stand in the order of the dialog's rows: 0 is recv_edit, 1 product_edit, 2
// discount_edit and 3 seller_bonus_pay. The tests below address the boxes by these row numbers.
const char* const RECV = "recv_edit";
const char* const PRODUCT = "product_edit";
const char* const DISCOUNT = "discount_edit";
const char* const BONUS = "seller_bonus_pay";

// Runs the dialog on the main window with a real local store, as a signed-in administrator. Tests
// open it for one cashier, click boxes and then compare the stored rights, the keys given to the
// save callback and the journal.
class ExtraRightsDialog : public testing::WindowFixture<MainWindow> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        window->geometry("1100x700+0+0");
        window->replace_store(window->open_local_store("market"));
        window->set_signed_in_user(
            Record{{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Administrator"}});
        db().set_actor("admin1", "Administrator");
        // The role must exist before the user below can be given it. It is built on "Kassir", so
        // the dialog has two names it could show.
        ASSERT_TRUE(db().save_role("Baş kassir", "Kassir", nullptr).is_null());
        ASSERT_TRUE(db().add_user("kassir1", "4567", "Baş kassir", "Kassir Bir").is_null());
        // Drops the rows written while setting up, so that the tests can compare the whole journal
        // with what the dialog wrote.
        db().conn().run("DELETE FROM audit_log");
        // Stands in for the caller: the count shows whether a save was reported, and the keys show
        // what was handed over.
        dialog = std::make_unique<ExtraRights>(*window, [this](const Texts& keys) {
            ++saves;
            saved_keys = keys;
        });
    }
    void TearDown() override {
        // The dialog holds a reference to the window, so it must go before the base takes the
        // window down.
        dialog.reset();
        WindowFixture::TearDown();
    }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    // Returns a reference to the dialog's own parts, not a copy. After a close or another opening
    // it shows the new state, and widget pointers taken from it earlier are stale.
    ExtraRights::Parts& open(const std::string& login) {
        dialog->_user_perms_dialog(login);
        loop::wait(200);
        return dialog->_dlg;
    }
    // Reads the rights from the store each time, so it shows what was saved and not what the
    // dialog holds.
    Texts stored() { return text_items(db().user_perms("kassir1")); }
    // Collects the keys in row order, whatever order the store had them in.
    Texts ticked() {
        Texts out;
        for (const auto& [key, box] : dialog->_dlg.vars_)
            if (box->get()) out.push_back(key);
        return out;
    }
    // One "action | details" text for each row, so a comparison covers the number of rows as well
    // as their wording.
    Texts journal() {
        Texts out;
        for (const Record& r : db().list_audit())
            out.push_back(text_of(r["action"]) + " | " + text_of(r["details"]));
        return out;
    }

    std::string text(ui::Widget* w) { return text_of(w->cget("text")); }
    std::unique_ptr<ExtraRights> dialog;
    int saves = 0;
    Texts saved_keys;
};

TEST_F(ExtraRightsDialog, OpensWithTheStoredRoleAndRightsAndSavesTheTickedOnesInTableOrder) {
    // A key the program no longer knows shows no box and goes with the next save.
    db().set_meta("user_perms", R"({"kassir1": ["seller_bonus_pay", "old_right", "recv_edit"]})");
    ExtraRights::Parts& d = open("kassir1");
    ASSERT_NE(d.win, nullptr);
    EXPECT_EQ(Tk::get().call({"wm", "title", d.win->path()}), "Hüquqlar");
    EXPECT_EQ(Tk::get().call({"wm", "resizable", d.win->path()}), "0 0");
    EXPECT_EQ(text(d.heading), "🔐  Kassir Bir");
    EXPECT_EQ(text(d.role_line), "Rol: Baş kassir  •  Admin-in əlavə icazələri");  // not its base
    EXPECT_EQ(text(d.cancel), "Ləğv et");
    EXPECT_EQ(text(d.ok), "✓  Yadda saxla");
    const Texts labels = {"Qaiməni düzəltmək / ləğv etmək", "Malın qiymətini dəyişmək / malı silmək",
                          "Mal kartında \"Endirimdə iştirak edir\" (aksiya) seçmək",
                          "Satıcı bonusunu «ödənildi» etmək (sıfırlamaq)"};
    ASSERT_EQ(d.vars_.size(), labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
        ui::CheckBox* box = d.vars_[i].second;
        EXPECT_EQ(text(box), labels[i]);
        // The window is wide enough for every right's whole text.
        EXPECT_GE(std::stoi(Tk::get().call({"winfo", "width", box->path()})),
                  std::stoi(Tk::get().call({"winfo", "reqwidth", box->path()})))
            << labels[i];
    }
    // The store had the bonus right before the receiving one; the boxes follow the table's order,
    // and the unknown key is not among them.
    EXPECT_EQ(ticked(), (Texts{RECV, BONUS}));
    EXPECT_EQ(Tk::get().call({"grab", "current"}), d.win->path());  // the main window waits

    d.vars_[2].second->toggle();  // discount_edit, ticked after the last one
    d.ok->invoke();
    loop::settle();
    // Closing clears the pointer, which is how the tests tell that the dialog is gone.
    EXPECT_EQ(dialog->_dlg.win, nullptr);
    // The clicked right lands between the two old ones, by its row and not by the time of the
    // click, and "old_right" is dropped.
    EXPECT_EQ(stored(), (Texts{RECV, DISCOUNT, BONUS}));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(saved_keys, (Texts{RECV, DISCOUNT, BONUS}));
    // The journal names the rights by their labels, in the same order as the stored keys, and one
    // save makes one row.
    EXPECT_EQ(journal(), Texts{"Hüquqlar dəyişdi | kassir1: " + labels[0] + ", " + labels[2] +
                               ", " + labels[3]});
}

TEST_F(ExtraRightsDialog, EverySaveStoresTheWholeListAndJournalsIt) {
    // In the last case rows 3 and 0 are clicked in that order, yet RECV is stored before BONUS.
    // The third clicks all four ticked boxes, which clears them and is journaled as "yoxdur".
    const struct {
        Texts before;
        std::vector<int> flip;  // boxes clicked, by row
        Texts after;
        std::string details;
    } cases[] = {
        {{}, {}, {}, "kassir1: yoxdur"},  // nothing given, nothing ticked: still saved
        {{PRODUCT}, {}, {PRODUCT}, "kassir1: Malın qiymətini dəyişmək / malı silmək"},
        {{RECV, PRODUCT, DISCOUNT, BONUS}, {0, 1, 2, 3}, {}, "kassir1: yoxdur"},
        {{}, {3, 0}, {RECV, BONUS},
         "kassir1: Qaiməni düzəltmək / ləğv etmək, Satıcı bonusunu «ödənildi» etmək (sıfırlamaq)"},
    };
    for (const auto& c : cases) {
        db().set_user_perms("kassir1", Record(c.before));
        // Comes after the rights are set, so that only what the dialog writes is left to compare.
        db().conn().run("DELETE FROM audit_log");
        ExtraRights::Parts& d = open("kassir1");
        ASSERT_NE(d.win, nullptr);
        EXPECT_EQ(ticked(), c.before);
        for (int row : c.flip) d.vars_[row].second->toggle();
        d.ok->invoke();
        loop::settle();
        EXPECT_EQ(stored(), c.after) << c.details;
        EXPECT_EQ(saved_keys, c.after) << c.details;
        EXPECT_EQ(journal(), Texts{"Hüquqlar dəyişdi | " + c.details});
    }
    // One save for each case, including the two in which no box was clicked.
    EXPECT_EQ(saves, 4);
}

TEST_F(ExtraRightsDialog, ClosingWithoutSavingStoresNothingAndAnUnknownLoginOpensNothing) {
    db().set_user_perms("kassir1", Record(Texts{PRODUCT}));
    db().conn().run("DELETE FROM audit_log");
    // Both ways out have to behave alike: the cancel button and the window's close box.
    for (const bool by_close_box : {false, true}) {
        ExtraRights::Parts& d = open("kassir1");
        ASSERT_NE(d.win, nullptr);
        // Turns the one stored right into the three others, so an unwanted save would change the
        // stored list.
        for (auto& [key, box] : d.vars_) box->toggle();
        // Called without a script, "wm protocol" returns the command bound to the close box, and
        // evaluating it has the effect of a click there.
        if (by_close_box)  // as the window manager would press it
            Tk::get().eval_script(Tk::get().call({"wm", "protocol", d.win->path(), "WM_DELETE_WINDOW"}));
        else
            d.cancel->invoke();
        loop::settle();
        EXPECT_EQ(dialog->_dlg.win, nullptr) << by_close_box;
        EXPECT_EQ(stored(), Texts{PRODUCT}) << by_close_box;
    }
    // The earlier dialog has been closed and its pointer cleared, so a null here means that the
    // unknown login opened none.
    EXPECT_EQ(open("nobody").win, nullptr);
    // Looks at the window's children as well, in case a dialog was created without being recorded
    // in the parts.
    EXPECT_EQ(Tk::get().call({"winfo", "children", window->path()}).find("toplevel"),
              std::string::npos);
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(saves, 0);
}

}  // namespace
}  // namespace varokan::app
