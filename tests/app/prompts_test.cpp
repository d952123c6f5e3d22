// The value prompt and the code prompt: what each way of ending them gives back, the
// initial text, the hiding of a code, their size and the administrator's code asked
// through the real prompt.
#include <gtest/gtest.h>

#include <cmath>

#include "app/dialogs/admin_prompt.h"
#include "app/main_window.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "tests/app/dialog_window.h"
#include "tests/store/store_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"

namespace varokan::app {
namespace {

using kit_testing::DialogKitTest;
using kit_testing::DialogWindowTest;

class Prompt : public DialogKitTest {
  protected:
    DialogKit::PromptDialog& d() { return kit->_prompt_dlg; }
    // Schedules `steps` for the prompt that the test opens next.
    void then(std::function<void()> steps) {
        while_open(
            steps, [this] { return d().win != nullptr; }, [this] { d().win->destroy(); }, 300);
    }
    std::optional<std::string> value(std::function<void()> steps, const std::string& initial = "") {
        then(steps);
        return dialogs->ask_value("Seyf", "Məbləğ (₼):", initial);
    }
    // Types `text` into the prompt's entry key by key, as the keyboard would.
    void type(const std::string& keysyms) {
        for (char c : keysyms) key(d().entry->entry_path(), std::string(1, c));
    }
    void put(const std::string& text) {
        d().entry->erase("0", "end");
        d().entry->insert("0", text);
    }
};

TEST_F(Prompt, ConfirmingGivesTheTextExactlyAndEveryOtherWayGivesNone) {
    struct Case {
        std::string name, typed;
        std::function<void(DialogKit::PromptDialog&)> end;
        std::optional<std::string> answer;
    };
    const std::vector<Case> cases = {
        {"Enter", "125,50",
         [](DialogKit::PromptDialog& p) { key(p.entry->entry_path(), "Return"); }, "125,50"},
        {"Təsdiq", "  40 ", [](DialogKit::PromptDialog& p) { p.ok->invoke(); }, "  40 "},
        {"Təsdiq on an empty entry", "", [](DialogKit::PromptDialog& p) { p.ok->invoke(); }, ""},
        {"Ləğv et", "99", [](DialogKit::PromptDialog& p) { p.cancel->invoke(); }, std::nullopt},
        {"Escape", "99", [](DialogKit::PromptDialog& p) { key(p.entry->entry_path(), "Escape"); },
         std::nullopt},
        {"the close box", "99", [](DialogKit::PromptDialog& p) { close_box(p.win->path()); },
         std::nullopt},
        {"text that Tcl would run", "[exit] $x {",
         [](DialogKit::PromptDialog& p) { p.ok->invoke(); }, "[exit] $x {"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = value([&] {
            put(c.typed);
            c.end(d());
        });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(d().win, nullptr);
    }
}

TEST_F(Prompt, TheInitialTextIsSelectedSoThatTypingReplacesIt) {
    // Confirmed at once: the initial text unchanged.
    EXPECT_EQ(value([this] { d().ok->invoke(); }, "250.00"), "250.00");
    // The first typed character replaces all of it.
    const auto typed = value(
        [this] {
            EXPECT_EQ(d().entry->get(), "250.00");
            EXPECT_EQ(tk({d().entry->entry_path(), "selection", "present"}), "1");
            type("75");
            key(d().entry->entry_path(), "Return");
        },
        "250.00");
    EXPECT_EQ(typed, "75");
    // Typing, then Escape: the typed text is dropped.
    EXPECT_EQ(value(
                  [this] {
                      type("9");
                      key(d().entry->entry_path(), "Escape");
                  },
                  "250.00"),
              std::nullopt);
}

TEST_F(Prompt, TheWindowIsModalFocusedAndLaidOutAsOneColumn) {
    value([this] {
        EXPECT_EQ(ui::grab_current(), d().win->path());
        // Where the prompt sent the keyboard (the X server's focus event can come late).
        EXPECT_EQ(tk({"focus", "-lastfor", d().win->path()}), d().entry->entry_path());
        EXPECT_EQ(tk({"wm", "title", d().win->path()}), "Seyf");
        EXPECT_EQ(tk({"wm", "transient", d().win->path()}), ".");
        EXPECT_EQ(d().prompt->cget("text"), "Məbləğ (₼):");
        EXPECT_EQ(d().prompt->cget("wraplength"), 320);
        EXPECT_EQ(d().entry->cget("width"), 260);
        EXPECT_EQ(d().entry->cget("height"), 38);
        EXPECT_EQ(d().cancel->cget("text"), "Ləğv et");
        EXPECT_EQ(d().cancel->cget("fg_color"), look._bg());
        EXPECT_EQ(d().ok->cget("text"), "Təsdiq");
        EXPECT_EQ(d().ok->cget("fg_color"), COLOR_EMERALD);
        // The cancel button at the left, the confirm button at the right.
        EXPECT_LT(screen_rect(d().cancel->path()).x, screen_rect(d().ok->path()).x);
        // 380 across and never under 190 high.
        const Rect r = screen_rect(d().win->path());
        EXPECT_EQ(r.w, 380);
        EXPECT_EQ(r.h, std::max(190, tk_int({"winfo", "reqheight", d().win->path()}) + 10));
        put("1250,75");
        shoot(d().win->path(), "value_prompt");
        d().cancel->invoke();
    });
}

TEST_F(Prompt, ALongPromptMakesTheWindowTallerAndWraps) {
    const std::string text =
        "Müştərinin kredit limiti.\nBoş qoysanız limit olmayacaq; mövcud borc dəyişməyəcək və "
        "növbəti nisyə satışlarında bu məbləğ yoxlanacaq.";
    then([this] {
        const int req = tk_int({"winfo", "reqheight", d().win->path()});
        EXPECT_GT(req + 10, 190);
        EXPECT_EQ(screen_rect(d().win->path()).h, req + 10);
        d().ok->invoke();
    });
    EXPECT_EQ(dialogs->ask_value("Kredit limiti", text), "");
}

TEST_F(Prompt, AtEveryScalingThePromptFitsItsContent) {
    for (double f : {1.0, 1.25, 1.5}) {
        SCOPED_TRACE(f);
        window->set_scaling(f);
        value([this, f] {
            const Rect r = screen_rect(d().win->path());
            const int req = tk_int({"winfo", "reqheight", d().win->path()});
            const int logical = std::max(190, static_cast<int>(std::ceil(req / f)) + 10);
            EXPECT_EQ(r.w, std::lround(380 * f));
            EXPECT_EQ(r.h, std::lround(logical * f));
            // Its buttons lie wholly inside it.
            const Rect ok = screen_rect(d().ok->path());
            EXPECT_LE(ok.y + ok.h, r.y + r.h);
            if (f == 1.5) shoot(d().win->path(), "value_prompt_150");
            d().cancel->invoke();
        });
    }
}

TEST_F(Prompt, TheCodePromptHidesTheCodeAndGivesTheRealCharacters) {
    then([this] {
        const std::string inner = d().entry->entry_path();
        EXPECT_EQ(tk({inner, "cget", "-show"}), "•");
        EXPECT_EQ(d().entry->get(), "4321");
        // Not even the selection that other programs may read gives the code away.
        EXPECT_EQ(tk({"selection", "get"}), "••••");
        type("98");
        shoot(d().win->path(), "code_prompt");
        key(inner, "Return");
    });
    EXPECT_EQ(dialogs->ask_secret("Admin təsdiqi", "Admin kodunu yazın:", "•", "4321"), "98");
    // With an empty hiding character the prompt shows the text.
    then([this] {
        EXPECT_EQ(tk({d().entry->entry_path(), "cget", "-show"}), "");
        d().ok->invoke();
    });
    EXPECT_EQ(dialogs->ask_secret("Kateqoriya", "Yeni ad:", "", "İçkilər"), "İçkilər");
}

TEST_F(Prompt, APromptAskedFromAnotherPromptsCallerLeavesTheOuterOneDrivable) {
    std::optional<std::string> inner;
    then([this, &inner] {
        ui::Toplevel* outer = d().win;
        then([this] {
            put("ikinci");
            d().ok->invoke();
        });
        inner = dialogs->ask_value("İkinci", "Ad:");
        EXPECT_EQ(d().win, outer);
        put("birinci");
        d().ok->invoke();
    });
    EXPECT_EQ(dialogs->ask_value("Birinci", "Ad:"), "birinci");
    EXPECT_EQ(inner, "ikinci");
}

// The administrator's code asked of a cashier goes through the real code prompt.
class AdminCodePrompt : public DialogWindowTest {
  protected:
    void SetUp() override {
        varokan::testing::init_store_module(true);
        set_data_dir(dir.path().string());
        DialogWindowTest::SetUp();
        window->replace_store(window->open_local_store("market"));
        dynamic_cast<DataStore&>(*window->shop_store()).set_pos_code("credit", "2222");
        window->set_signed_in_user(Record{{"username", "kassir1"},
                                         {"full_name", "Kassir"},
                                         {"role", "Kassir"},
                                         {"role_name", "Kassir"},
                                         {"must_change", false}});
    }
    bool ask_with(const std::string& code) {
        while_open(
            [this, code] {
                DialogKit::PromptDialog& d = window->kits().dialog_kit()._prompt_dlg;
                EXPECT_EQ(tk({d.entry->entry_path(), "cget", "-show"}), "•");
                d.entry->insert("0", code);
                key(d.entry->entry_path(), "Return");
            },
            [this] { return window->kits().dialog_kit()._prompt_dlg.win != nullptr; },
            [this] { window->kits().dialog_kit()._prompt_dlg.win->destroy(); }, 300);
        return AdminPrompt(*window)._admin_perm("Nisyə satış", "Bu satış nisyədir.", nullptr,
                                                "credit");
    }
    varokan::testing::TempDir dir;
};

TEST_F(AdminCodePrompt, TheRightCodeAuthorisesAndAWrongOneDoesNot) {
    EXPECT_TRUE(ask_with("2222"));
    EXPECT_FALSE(ask_with("1111"));
}

}  // namespace
}  // namespace varokan::app
