// The roles editor as the restaurant window opens it: the waiter role made once, the window
// titled and worded as rights, and the restaurant's own sections offered.
#include "restaurant/screens/roles/rs_roles_editor.h"
#include "restaurant/screens/roles/rs_wording.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/restaurant/rs_window_fixture.h"
#include "ui/check_box.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::restaurant {
namespace {

TEST(RightsWording, RoleWordsBecomeRightWordsWithTheirSuffixes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Rollar", "Hüquqlar"},
        {"⚙  Rollar və icazələr", "⚙  Hüquqlar və icazələr"},
        {"Rolun adı", "Hüququn adı"},
        {"✓  Rolu yarat", "✓  Hüququ yarat"},
        {"＋  Yeni rol", "＋  Yeni hüquq"},
        {"hansı rola bərabərdir", "hansı hüquqa bərabərdir"},
        {"əsas rolu Admin olan rollar", "əsas hüququ Admin olan hüquqlar"},
        // An ending the table does not list leaves the whole word as it is.
        {"əsas rolu Admin olan rollarda", "əsas hüququ Admin olan rollarda"},
        {"Parol, kontrol", "Parol, kontrol"},  // "rol" inside a word stays
        {"Standarta qaytar", "Standarta qaytar"},
        {"", ""},
    };
    for (const auto& [text, worded] : cases) EXPECT_EQ(_rs_huquq(text), worded) << text;
}

class RsRolesEditor : public RsWindowTest {
  protected:
    void TearDown() override {
        if (editor) editor->close();
        editor.reset();
        RsWindowTest::TearDown();
    }
    void open() {
        editor = open_rs_roles_editor(*window, [this] { ++closes; });
        app::loop::settle();
    }
    std::shared_ptr<app::RolesEditor> editor;
    int closes = 0;
};

TEST_F(RsRolesEditor, AWaiterRoleIsMadeOnceAndTheWindowSpeaksOfRights) {
    sign_in("Admin");
    open();
    ASSERT_NE(editor, nullptr);
    StoreInterface& store = *window->shop_store();
    EXPECT_EQ(store.role_base(RS_WAITER_ROLE), "Kassir");
    EXPECT_EQ(store.role_views(RS_WAITER_ROLE), Record::array({"frontoffice"}));
    EXPECT_EQ(editor->window()->title(), RS_ROLES_TITLE);
    const Texts labels = label_texts(*editor->window());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "⚙  Hüquqlar və icazələr"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Hüququn adı"), labels.end());
    const Texts buttons = button_texts(*editor->window());
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "＋  Yeni hüquq"), buttons.end());
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "Ofisiant  ★"), buttons.end());
    // The restaurant's own sections are offered.
    Texts offered;
    for (const auto& [view, box] : editor->panel().sections) offered.push_back(view);
    EXPECT_EQ(offered, *app::lookup(window->edition().ROLE_VIEWS, "Admin"));

    // An Admin's change of the waiter's sections survives the next opening.
    ASSERT_TRUE(store.save_role(RS_WAITER_ROLE, "Kassir", Record::array({"frontoffice", "home"}),
                                RS_WAITER_ROLE)
                    .is_null());
    editor->close();
    EXPECT_EQ(closes, 1);
    open();
    EXPECT_EQ(store.role_views(RS_WAITER_ROLE), Record::array({"frontoffice", "home"}));
}

TEST_F(RsRolesEditor, NoAdministratorNoWindowAndNothingStored) {
    // The store acts for a real cashier, who may not make rights: the waiter right is
    // asked for and refused, and the refusal is not shown.
    StoreInterface& store = *window->shop_store();
    ASSERT_TRUE(store.add_user("kassa1", "1234", "Kassir", "Kassa Bir").is_null());
    store.set_actor("kassa1", "Kassa Bir");
    sign_in("Kassir");
    open();
    EXPECT_TRUE(warnings().empty());
    EXPECT_EQ(editor, nullptr);
    EXPECT_EQ(window->shop_store()->all_roles(), Record::array({"Admin", "Operator", "Kassir"}));
}

// ----- Pictures -----

class RsRolesEditorPictures : public RsRolesEditor {};

TEST_F(RsRolesEditorPictures, LightAndDark) {
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        sign_in("Admin");
        open();
        ASSERT_NE(editor, nullptr);
        app::loop::wait(200);
        app::loop::screenshot(std::string("rs_roles_editor_") + mode, editor->window()->path());
        editor->close();
        editor.reset();
    }
}

}  // namespace
}  // namespace varokan::restaurant
