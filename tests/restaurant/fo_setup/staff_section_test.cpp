// The staff section of the setup page: the list as the store gives it, and the staff
// dialog's save with the PIN typed twice, its refusals and what it keeps.
#include <gtest/gtest.h>

#include "restaurant/store/staff_session.h"
#include "tests/restaurant/fo_setup/fs_fixture.h"

namespace varokan::restaurant {
namespace {

// Checks the staff list and the staff dialog against the store. Tests open the dialog with
// dialog(), for a stored member or a new one, and put values through it with save(), which returns
// the refusal shown or "" once the dialog has closed. A refused dialog stays open and can be saved
// again, and several tests build on that. What was saved is then checked in the member's row, in
// the list and by a login with the new PIN.
class StaffSection : public FsTest {
  protected:
    fs::StaffList& list() { return page().staff(); }
    // Opens the dialog for the member `id` (none: a new member).
    fs::StaffDialog& dialog(const std::string& id = "") {
        // Stays null when no member has the id, and a null record opens the dialog for a new
        // member. A mistyped id therefore does not fail here.
        Record st = nullptr;
        for (const Record& r : rs().rs_staff())
            if (text_of(r["id"]) == id) st = r;
        list()._fs_staff_dialog(st);
        app::loop::settle();
        EXPECT_NE(list().dialog(), nullptr);
        return *list().dialog();
    }
    // Fills the dialog and saves it; the message line's text afterwards ("" once closed).
    std::string save(fs::StaffDialog& d, const std::string& name, const std::string& pin,
                     const std::string& repeat) {
        type(d.name, name);
        type(d.pin, pin);
        type(d.repeat, repeat);
        // A save that succeeds closes the dialog, so this second owner keeps `d` alive until its
        // message has been read. The window's path is noted for the same reason, to ask afterwards
        // whether the window still exists.
        auto keep = list().dialog();
        const std::string path = d.frame.win->path();
        d.save();
        app::loop::settle();
        return shown(path) ? text(d.msg) : "";
    }
    bool shown(const std::string& path) { return tk({"winfo", "exists", path}) == "1"; }
    // The names of the rows in the list, in screen order.
    Texts names() {
        Texts out;
        // A member's row is a frame with its name as the first child. Frames without children and
        // widgets of other kinds in the list are passed over.
        for (const auto& child : list().box()->children())
            if (child->kind() == "Frame" && !child->children().empty())
                out.push_back(text(child->children()[0].get()));
        return out;
    }
};

// By name alone Aygün would stand first; being inactive puts her below the four active members.
TEST_F(StaffSection, ListsActiveMembersFirstAndMarksTheInactive) {
    add_staff("Aygün Babayeva", "cashier", "5678", false);
    open_page();
    EXPECT_EQ(names(), (Texts{"Elvin Məmmədov", "Kamran Quliyev", "Nigar Əliyeva", "Rəşad Həsənov",
                              "Aygün Babayeva"}));
    const auto& rows = list().box()->children();
    ui::Widget* active_row = rows[0].get();
    // Other widgets stand between the rows, so the fifth member is at index 8 and not 4.
    ui::Widget* inactive_row = rows[8].get();
    EXPECT_EQ(text(active_row->children()[1].get()), "Ofisiant");
    EXPECT_EQ(text(inactive_row->children()[1].get()), "Kassir  ·  deaktiv");
    EXPECT_EQ(color(active_row->children()[0].get()), window->_text());
    EXPECT_EQ(color(inactive_row->children()[0].get()), window->_muted());
    EXPECT_NE(button_texts(*list().box()), Texts{});
    // The add button comes after the last member, inactive ones included.
    EXPECT_EQ(button_texts(*list().box()).back(), "+ İşçi");
}

TEST_F(StaffSection, EmptyListShowsItsNoteAboveTheAddButton) {
    no_staff();
    open_page();
    EXPECT_EQ(label_texts(*list().box()), Texts{"Hələ işçi yoxdur"});
    EXPECT_EQ(button_texts(*list().box()), Texts{"+ İşçi"});
}

TEST_F(StaffSection, SaveRefusalsShowInTheMessageLineAndKeepTheInput) {
    add_staff("Səbinə Rzayeva", "waiter", "4862");
    open_page();
    struct Case {
        const char* name;
        const char* pin;
        const char* repeat;
        const char* message;
    };
    // Kept in a variable of its own because the table holds only a pointer to its text, which has
    // to last as long as the cases.
    const std::string length = "PIN " + std::to_string(RS_PIN_LEN) + " rəqəmdən ibarət olmalıdır";
    // Each row breaks one rule. The two PIN fields are compared exactly, so a trailing space is
    // enough to differ. "56a8" has the right length and is refused for its letter with the same
    // message as the short "567". "4862" belongs to the member added above.
    const Case cases[] = {
        {"Leyla", "5678", "", "PIN-lər eyni deyil"},
        {"Leyla", "5678", "5678 ", "PIN-lər eyni deyil"},
        {"Leyla", "", "", "PIN yazın"},
        {"   ", "5678", "5678", "Adı yazın"},
        {"Leyla", "567", "567", length.c_str()},
        {"Leyla", "56a8", "56a8", length.c_str()},
        {"Leyla", "7777", "7777", "Bu PIN çox asandır — başqasını seçin"},
        {"Leyla", "1234", "1234", "Bu PIN çox asandır — başqasını seçin"},
        {"Leyla", "4862", "4862", "Bu PIN artıq başqa işçiyə aiddir"},
    };
    const int64_t before = scalar("SELECT COUNT(*) FROM rs_staff").get<int64_t>();
    // One dialog serves all the cases, so each refusal must leave it open and usable for the next.
    fs::StaffDialog& d = dialog();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "|" + c.pin + "|" + c.repeat);
        EXPECT_EQ(save(d, c.name, c.pin, c.repeat), c.message);
        // The fields keep what was typed, even the name made of spaces, so the user can correct
        // it.
        EXPECT_EQ(d.name->get(), c.name);
        EXPECT_EQ(d.pin->get(), c.pin);
        EXPECT_EQ(color(d.msg), BRICK);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM rs_staff").get<int64_t>(), before);
}

TEST_F(StaffSection, NewMemberIsSavedActiveWithTheChosenRole) {
    open_page();
    fs::StaffDialog& d = dialog();
    // A new member has no active switch in the dialog and is stored as active.
    EXPECT_EQ(d.active, nullptr);
    EXPECT_EQ(d.role->get(), "Ofisiant");
    EXPECT_EQ(text_of(d.pin->cget("show")), "•");
    EXPECT_EQ(text_of(d.repeat->cget("show")), "•");
    d.role->set("Menecer");
    EXPECT_EQ(save(d, "Leyla Həsənli", "5678", "5678"), "");
    const Record row = one("SELECT * FROM rs_staff WHERE name = ?", {"Leyla Həsənli"});
    // The dialog shows the role in Azerbaijani, while the store keeps its own word for it:
    // "Menecer" becomes "manager".
    EXPECT_EQ(text_of(row["role"]), "manager");
    EXPECT_EQ(row["active"].get<int64_t>(), 1);
    // Logging in with the PIN proves that it was stored in a form the login can check.
    EXPECT_EQ(text_of(rs().rs_staff_login("5678")["name"]), "Leyla Həsənli");
    // The list is drawn again with the new member in its place.
    const Texts shown = names();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Leyla Həsənli"), shown.end());
    // The PIN is kept nowhere in the clear.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM audit_log WHERE details LIKE '%5678%'").get<int64_t>(),
              0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM rs_staff WHERE pin_hash LIKE '%5678%' OR "
                     "pin_salt = '5678'")
                  .get<int64_t>(),
              0);
}

TEST_F(StaffSection, EditingWithoutAPinKeepsItAndTheSwitchDeactivates) {
    open_page();
    fs::StaffDialog& d = dialog(waiter);
    EXPECT_EQ(d.name->get(), "Nigar Əliyeva");
    ASSERT_NE(d.active, nullptr);
    EXPECT_TRUE(d.active->get());
    EXPECT_EQ(d.role->get(), "Ofisiant");
    d.role->set("Kassir");
    d.active->deselect();
    // Both PIN fields may stay empty for a member who is already stored; for a new one the same
    // input is refused with "PIN yazın".
    EXPECT_EQ(save(d, "Nigar Əliyeva-Quliyeva", "", ""), "");
    const Record row = staff_row(waiter);
    EXPECT_EQ(text_of(row["role"]), "cashier");
    EXPECT_EQ(row["active"].get<int64_t>(), 0);
    EXPECT_EQ(names().back(), "Nigar Əliyeva-Quliyeva");
    // Active again only with a PIN typed again (it is checked against the others').
    fs::StaffDialog& again = dialog(waiter);
    EXPECT_FALSE(again.active->get());
    again.active->select();
    // The refusal leaves the dialog open with the switch still on, so the next line only has to
    // add the PIN.
    EXPECT_EQ(save(again, "Nigar Əliyeva", "", ""), "İşçini yenidən aktiv etmək üçün PIN yazın");
    EXPECT_EQ(save(again, "Nigar Əliyeva", "5829", "5829"), "");
    EXPECT_EQ(text_of(rs().rs_staff_login("5829")["id"]), waiter);
}

// A member who left comes back only with a PIN no other active member holds; the dialog
// shows the store's answer.
TEST_F(StaffSection, ReactivatingAMemberWhosePinIsTakenIsRefused) {
    // Both members are given 5678, one inactive and the other active. The first save is refused
    // for its missing PIN, the second because 5678 now belongs to the active member, even though
    // it was this member's own before.
    const std::string gone = add_staff("Tural Nəbiyev", "waiter", "5678", false);
    add_staff("Səbinə Rzayeva", "waiter", "5678");
    open_page();
    fs::StaffDialog& d = dialog(gone);
    d.active->select();
    EXPECT_EQ(save(d, "Tural Nəbiyev", "", ""), "İşçini yenidən aktiv etmək üçün PIN yazın");
    EXPECT_EQ(save(d, "Tural Nəbiyev", "5678", "5678"), "Bu PIN artıq başqa işçiyə aiddir");
    EXPECT_EQ(staff_row(gone)["active"].get<int64_t>(), 0);
}

TEST_F(StaffSection, EnterWalksNamePinRepeatAndSaves) {
    open_page();
    fs::StaffDialog& d = dialog();
    type(d.name, "Orxan Əliyev");
    type(d.pin, "5829");
    type(d.repeat, "5829");
    // The third Enter closes the dialog while its fields are still in use here, so it is kept
    // alive as in save().
    auto keep = list().dialog();
    const std::string path = d.frame.win->path();
    auto enter = [&](ui::Entry* e) {
        // Tk delivers key events to the widget that has the focus, so the focus is forced to the
        // field first, even if the window itself is not in front.
        e->focus_force();
        app::loop::settle();
        tk({"event", "generate", e->entry_path(), "<Return>"});
        app::loop::settle();
    };
    enter(d.name);
    EXPECT_EQ(tk({"focus"}), d.pin->entry_path());
    enter(d.pin);
    EXPECT_EQ(tk({"focus"}), d.repeat->entry_path());
    enter(d.repeat);
    EXPECT_FALSE(shown(path));
    EXPECT_EQ(text_of(rs().rs_staff_login("5829")["name"]), "Orxan Əliyev");
}

TEST_F(StaffSection, NamesWithTclCharactersShowAsText) {
    // Run as Tcl, "[destroy .]" would close the main window, which is why the test ends by asking
    // whether "." still exists. The name has to come through unchanged both in the list and in the
    // dialog's entry.
    const std::string odd = "[destroy .] $x {y}";
    add_staff(odd, "waiter", "5829");
    open_page();
    const Texts shown = names();
    EXPECT_NE(std::find(shown.begin(), shown.end(), odd), shown.end());
    fs::StaffDialog& d =
        dialog(text_of(one("SELECT id FROM rs_staff WHERE name = ?", {odd})["id"]));
    EXPECT_EQ(d.name->get(), odd);
    EXPECT_EQ(tk({"winfo", "exists", "."}), "1");
}

}  // namespace
}  // namespace varokan::restaurant
