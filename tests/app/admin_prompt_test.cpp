// The administrator's consent before a guarded action, asked through the window's
// context with its dialogs answered from the test's script.
#include "app/dialogs/admin_prompt.h"

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "store/data_store.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/user_record.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::app {
namespace {

using varokan::testing::user_record;

const char* const PROMPT_TAIL = "\n\nAdmin kartını oxudun və ya Admin kodunu yazın:";

class Admin : public testing::WindowFixture<MainWindow> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        dialogs = &testing::install_fake_dialogs(*window);
        window->replace_store(window->open_local_store("market"));
        window->set_signed_in_user(user_record("kassir1", "Kassir", "Kassir"));
    }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    // Asks for the action `kind`; a code prompt is answered with `typed` (none: closed).
    bool ask(const std::string& title, const std::string& text, const std::string& kind = "",
             std::optional<std::string> typed = std::nullopt) {
        dialogs->values = {typed};
        AdminPrompt prompt(*window, [this] { ++bells; });
        return prompt._admin_perm(title, text, nullptr, kind);
    }
    Texts wrong_code_rows(const std::string& title) {
        return testing::audit_details(db(), title + ": kod səhv");
    }
    testing::FakeDialogs* dialogs = nullptr;
    int bells = 0;
};

TEST_F(Admin, AnAdministratorOnlyConfirms) {
    db().set_pos_code("cartdel", "1111");
    for (const Record& u : {user_record("admin1", "Admin", "Admin"), user_record("SV", "Super")}) {
        window->set_signed_in_user(u);
        dialogs->questions.clear();
        dialogs->answer = false;
        EXPECT_FALSE(ask("Sil", "Silinsin?"));
        dialogs->answer = true;
        EXPECT_TRUE(ask("Sil", "Silinsin?", "cartdel"));
        EXPECT_EQ(dialogs->questions, (std::vector<std::string>{"Sil|Silinsin?", "Sil|Silinsin?"}));
        EXPECT_TRUE(dialogs->prompts.empty());
    }
}

TEST_F(Admin, NothingSetMeansOnlyAnAdministrator) {
    EXPECT_FALSE(ask("Vergi kassası — silmək", "Silinsin?", "return"));
    EXPECT_EQ(dialogs->messages,
              std::vector<std::string>{"warning|Vergi kassası — silmək|Admin kartı / kodu təyin "
                                       "olunmayıb — bunu yalnız Admin edə bilər."});
    EXPECT_TRUE(dialogs->prompts.empty());
}

TEST_F(Admin, ACodeAuthorisesOnlyTheActionItWasSetFor) {
    db().set_pos_code("cartdel", "1111");
    db().set_pos_code("credit", "2222");
    db().set_return_code("3333");
    const std::string card = text_of(db().new_admin_card());
    struct Case {
        std::string kind, typed;
        bool ok;
    } cases[] = {
        {"cartdel", "1111", true}, {"cartdel", "2222", false}, {"cartdel", "3333", false},
        {"cartdel", card, true},   {"credit", " 2222 ", true}, {"credit", "1111", false},
        {"return", "3333", true},  {"return", "1111", false},  {"return", card, true},
    };
    int wrong = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind + " " + c.typed);
        EXPECT_EQ(ask("Əməliyyat", "Davam edilsin?", c.kind, c.typed), c.ok);
        if (!c.ok) ++wrong;
        EXPECT_EQ(bells, wrong);
    }
    EXPECT_EQ(dialogs->prompts.back(), std::string("Əməliyyat|Davam edilsin?") + PROMPT_TAIL + "|");
    EXPECT_EQ(wrong_code_rows("Əməliyyat"), Texts(wrong, "kassir1"));
    // An action without a code of its own is not opened by a till code; with every kind
    // holding a code the card cannot be told apart, so only an administrator may.
    dialogs->prompts.clear();
    EXPECT_FALSE(ask("Vergi kassası — silmək", "Silinsin?"));
    EXPECT_TRUE(dialogs->prompts.empty());
    EXPECT_EQ(dialogs->messages.back(),
              "warning|Vergi kassası — silmək|Bunu yalnız Admin edə bilər.");
}

TEST_F(Admin, AnActionWithoutACodeOfItsOwnTakesTheCardOnly) {
    db().set_pos_code("cartdel", "1111");
    const std::string card = text_of(db().new_admin_card());
    EXPECT_FALSE(ask("Vergi kassası — silmək", "Silinsin?", "", "1111"));
    EXPECT_EQ(wrong_code_rows("Vergi kassası — silmək"), Texts{"kassir1"});
    EXPECT_TRUE(ask("Vergi kassası — silmək", "Silinsin?", "", card));
    // A kind whose code is not set takes the card as well, and nothing else.
    EXPECT_FALSE(ask("Nisyə", "Nisyə satılsın?", "credit", "1111"));
    EXPECT_TRUE(ask("Nisyə", "Nisyə satılsın?", "credit", card));
}

TEST_F(Admin, CancelWritesNothingAndTooManyWrongCodesLock) {
    db().set_pos_code("cartdel", "1111");
    EXPECT_FALSE(ask("Sil", "Silinsin?", "cartdel", std::nullopt));
    EXPECT_TRUE(wrong_code_rows("Sil").empty());
    EXPECT_EQ(bells, 0);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(ask("Sil", "Silinsin?", "cartdel", "0000"));
    EXPECT_EQ(wrong_code_rows("Sil").size(), 5u);
    // Locked now: even the right code is refused, with the store's message.
    dialogs->messages.clear();
    EXPECT_FALSE(ask("Sil", "Silinsin?", "cartdel", "1111"));
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_NE(dialogs->messages[0].find("Çox səhv cəhd"), std::string::npos);
}

}  // namespace
}  // namespace varokan::app
