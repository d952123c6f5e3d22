// The product screen's category tools in the retail window, started from the screen's own
// buttons and folder menu: the discount and bonus rule of a category (saved, refused, the
// journal row with the stored percents, the till's rules renewed), new and renamed
// categories (a rename onto an existing name joins the two, the filter and open folder
// follow), and the merge of similarly spelled categories (the rule moves with the goods).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/kits/search_menu.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/main_window.h"
#include "app/screens/product_groups/category_names.h"
#include "app/screens/product_groups/category_rule_dialog.h"
#include "app/screens/product_groups/similar_categories_dialog.h"
#include "app/screens/products/product_windows.h"
#include "app/screens/products/products_screen.h"
#include "app/till_port.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "tests/app/event_loop.h"
#include "tests/app/screens/products/product_menu_clicks.h"
#include "tests/app/scripted_shell_fixture.h"
#include "tests/app/views_window.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/radio_button.h"
#include "ui/variable.h"

namespace varokan::app {
namespace {

// Works the category tools through a real window and checks what each action leaves behind. The
// fixture limits the window to the dashboard and products views, hands it a recording till and
// stores four goods, with the look-alike categories "Meyvə" and "Meyve" among them. A test queues
// the replies for the scripted prompts and questions first, then presses a button or menu entry
// and lets the event loop settle. It then compares the stored rules and products, the audit_log
// rows, the recorded messages and the rules passed to the till. The percent and name helpers are
// tested without a window.
class GroupsWindow : public varokan::testing::ViewsWindow {
  public:
    explicit GroupsWindow(const std::string& mode) : ViewsWindow(mode) { allowed = {"dashboard", "products"}; }
};

// A till that notes the rules it is handed.
class RulesTill final : public TillPort {
  public:
    bool _pos_alive() const override { return false; }
    void _focus_search() override {}
    void _flash(const std::string&, const std::string&) override {}
    void _recv_flash(const std::string&, const std::string&, int) override {}
    // Calls are appended instead of replacing the last one, so a test can check the count (one
    // after a save, none after a refusal) as well as the latest rules with back().
    void _set_cat_rules(const Record& r) override { rules.push_back(r); }
    TillState& till_state() override { return till_; }
    std::vector<Record> rules;

  private:
    TillState till_;
};

class CategoryTools : public varokan::testing::ScriptedShellFixture<GroupsWindow> {
  protected:
    CategoryTools() : ScriptedShellFixture("1366x768") {}
    // The base SetUp must run first, because the window it provides is used straight after it.
    void SetUp() override {
        ScriptedShellFixture::SetUp();
        auto t = std::make_unique<RulesTill>();
        // The raw pointer is taken before the move, since the window owns the till from then on.
        // The fixture only borrows it and must not delete it.
        till = t.get();
        window->set_till(std::move(t));
        // "Meyvə" gets two goods and "Meyve" one, so the first outweighs the second when a merge
        // orders the spellings. "Süd" has no look-alike until a test adds "süd".
        apple = add("Alma", "Meyvə");
        pear = add("Armud", "Meyvə");
        plum = add("Gavalı", "Meyve");
        milk = add("Süd 1L", "Süd");
        loop::settle();
    }
    // A failed ASSERT can leave a dialog open, so both kinds are closed here while the window
    // still exists to look them up. The hooks are then reset so that the next test starts with
    // fresh ones, and the base teardown comes last.
    void TearDown() override {
        if (auto* d = open_category_rule_dialog(*window)) d->close();
        if (auto* d = open_similar_categories_dialog(*window)) d->close();
        loop::settle();
        product_windows() = ProductWindows{};
        ScriptedShellFixture::TearDown();
    }
    // The cast to a reference throws std::bad_cast if the window holds another kind of store, so a
    // wrong setup fails at once.
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    std::string add(const std::string& name, const std::string& category) {
        return db().add_product(Record{{"name", name}, {"price", 2.0}, {"category", category}});
    }
    ProductsScreen& open() {
        window->_navigate("products");
        loop::settle();
        return dynamic_cast<ProductsScreen&>(*window->current_screen());
    }
    // Looks up the current screen on each call. A merge replaces the screen object, so a reference
    // kept from open() must not be used after one.
    ProductsScreen& screen() { return dynamic_cast<ProductsScreen&>(*window->current_screen()); }
    // The folder view and the row menu of folder `cat`; runs the entry `label`.
    void folder_menu(ProductsScreen& s, const std::string& cat, const std::string& label) {
        if (s._pr_view != VIEW_CATS) {
            // Reads the script bound to the "cat" heading and runs it, as a click on that heading
            // would. This is skipped when the folder view is already shown.
            ui::Tk::get().call({s.pr_tree->call("heading", {"cat", "-command"})});
            loop::settle();
        }
        // A folder's row id is "cat::" plus the category name, so cat has to be the exact stored
        // spelling.
        varokan::testing::right_click(s, "cat::" + cat);
        varokan::testing::choose(s, label);
    }
    // Matches only at the start of the label and gives nullptr when no button fits. A test can
    // therefore include the count, as in "(2)", or leave it out to check that the button is gone
    // whatever its count.
    ui::Button* head_button(ProductsScreen& s, const std::string& prefix) {
        for (const auto& [label, b] : s.buttons)
            if (label.rfind(prefix, 0) == 0) return b;
        return nullptr;
    }
    CategoryRuleDialog& rule_dialog(const std::string& cat) {
        folder_menu(open(), cat, "％  Endirim və bonus…");
        CategoryRuleDialog* d = open_category_rule_dialog(*window);
        EXPECT_NE(d, nullptr);
        // Waits 30 ms beyond the dialog's GRAB_MS so that what it schedules for that moment is
        // over before a test types or moves the focus.
        loop::wait(CategoryRuleDialog::GRAB_MS + 30);
        return *d;
    }
    // Erases first, because the rule dialog opens with the stored percents already in its entries
    // and the new text would otherwise be added to them.
    static void type(ui::Entry* e, const std::string& text) {
        e->erase("0", "end");
        e->insert("0", text);
    }
    // The newest journal rows of `action`, newest first, as their details.
    Texts audit(const std::string& action) {
        Texts out;
        for (const Record& r : db().conn().query("SELECT details FROM audit_log WHERE action = ? ORDER BY id DESC",
                                                 {action}))
            out.push_back(text_of(r["details"]));
        return out;
    }
    // The rules are keyed by exact category spelling. A category without a rule gives null through
    // member(), which is how the tests check that a rule is absent.
    Record stored_rules() { return db().cat_rules(); }
    // Asks the products table itself, so the result does not depend on what the screen currently
    // shows.
    std::string category_of(const std::string& id) {
        return text_of(db().conn().scalar("SELECT category FROM products WHERE id = ?", {id}));
    }
    // The list starts with "Bütün kateqoriyalar", the entry for no filter, so expected values need
    // it ahead of the real categories.
    Texts menu_values(ProductsScreen& s) {
        Texts out;
        for (const Record& v : s.pr_cat_menu->cget("values")) out.push_back(text_of(v));
        return out;
    }

    RulesTill* till = nullptr;
    std::string apple, pear, plum, milk;
};

// ----- The rule -----

TEST(CategoryRuleTexts, PercentsAreReadAsTheDialogTellsAndRefusedPlainly) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Blank text and a lone "%" read as 0, and a comma is a decimal point, so "12,5" gives 12.5.
    // Range is not judged at this step: -3 and 100.01 come back as numbers. Grouped digits, "inf"
    // and a currency sign give no value.
    const Case cases[] = {
        {"", 0.0},     {"  ", 0.0},   {"%", 0.0},      {"12,5", 12.5}, {" 10% ", 10.0}, {"%7", 7.0},
        {"-3", -3.0},  {"abc", {}},   {"1 000", {}},   {"1.000,5", {}}, {"inf", {}},    {"5₼", {}},
        {"100.01", 100.01},
    };
    for (const Case& c : cases) EXPECT_EQ(read_percent(c.text), c.value) << c.text;
    // The range text and the number text pass through unchanged, while the one about no chosen
    // category is replaced by the general request to write the percent in digits.
    EXPECT_EQ(rule_refusal_text("Endirim 0–100%, bonus 0–50% ola bilər"), "Endirim 0–100%, bonus 0–50% ola bilər");
    EXPECT_EQ(rule_refusal_text("Faizi rəqəmlə yazın"), "Faizi rəqəmlə yazın");
    EXPECT_EQ(rule_refusal_text("Kateqoriya seçilməyib"), "Faizi rəqəmlə yazın.");
    // A zero percent is shown as an empty entry and 10.0 as "10". Since read_percent turns empty
    // text back into 0, an untouched entry saves the value it stood for.
    const Record rule{{"disc", 12.5}, {"bonus", 0.0}};
    EXPECT_EQ(rule_entry_text(rule, "disc"), "12.5");
    EXPECT_EQ(rule_entry_text(rule, "bonus"), "");
    EXPECT_EQ(rule_entry_text(Record{{"disc", 10.0}}, "disc"), "10");
    EXPECT_EQ(rule_entry_text(nullptr, "disc"), "");
}

TEST_F(CategoryTools, RuleDialogSavesWhatTheStoreKeepsAndRefusesTheRest) {
    struct Case {
        const char* disc;
        const char* bonus;
        Record stored;        // the category's rule afterwards; null: none
        const char* outcome;  // the journal's details, or the warning
    };
    // The limits themselves are accepted (100 and 50), while 100.01 and 60 fall outside. 12.3456
    // is stored as 12.35, and two empty entries leave no rule at all instead of a rule of zeros.
    const Case cases[] = {
        {"", "", nullptr, "Meyvə: endirim 0%, bonus 0%"},
        {"12,5", " 3% ", Record{{"disc", 12.5}, {"bonus", 3.0}}, "Meyvə: endirim 12.5%, bonus 3%"},
        // The journal shows what is stored, not the digits typed.
        {" 12.3456 ", "", Record{{"disc", 12.35}, {"bonus", 0.0}}, "Meyvə: endirim 12.35%, bonus 0%"},
        {"100", "50", Record{{"disc", 100.0}, {"bonus", 50.0}}, "Meyvə: endirim 100%, bonus 50%"},
        {"100.01", "0", nullptr, "Endirim 0–100%, bonus 0–50% ola bilər"},
        {"10", "60", nullptr, "Endirim 0–100%, bonus 0–50% ola bilər"},
        {"-1", "", nullptr, "Endirim 0–100%, bonus 0–50% ola bilər"},
        {"on", "5", nullptr, "Faizi rəqəmlə yazın."},
        {"5", "1 0", nullptr, "Faizi rəqəmlə yazın."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.disc) + " / " + c.bonus);
        // Setting both percents to 0 removes the rule, so each case starts without one and a null
        // afterwards shows that a refused save stored nothing.
        db().set_cat_rule("Meyvə", 0, 0);
        dialogs->messages.clear();
        till->rules.clear();
        // Journal rows pile up over the cases, so the check is made against the count at this
        // point and not against a fixed number.
        const size_t journal = audit("Kateqoriya endirim/bonus").size();
        CategoryRuleDialog& d = rule_dialog("Meyvə");
        type(d.disc, c.disc);
        type(d.bonus, c.bonus);
        d.save_button->invoke();
        loop::settle();
        EXPECT_EQ(member(stored_rules(), "Meyvə"), c.stored);
        // An accepted outcome is a journal text beginning with "Meyvə:", and a warning does not
        // begin that way. A new case must keep to this, because the prefix alone decides which
        // branch checks it.
        const bool refused = std::string(c.outcome).find("Meyvə:") != 0;
        if (refused) {
            EXPECT_EQ(dialogs->messages, Texts{std::string("warning|Kateqoriya|") + c.outcome});
            EXPECT_EQ(audit("Kateqoriya endirim/bonus").size(), journal);
            // The dialog stays with what was typed.
            ASSERT_EQ(open_category_rule_dialog(*window), &d);
            EXPECT_EQ(d.disc->get(), c.disc);
            EXPECT_TRUE(till->rules.empty());
            // A refused dialog stays open, so it is closed here before the next case opens its
            // own.
            d.close();
            loop::settle();
        } else {
            EXPECT_TRUE(dialogs->messages.empty());
            EXPECT_EQ(audit("Kateqoriya endirim/bonus").at(0), c.outcome);
            EXPECT_EQ(audit("Kateqoriya endirim/bonus").size(), journal + 1);
            EXPECT_EQ(open_category_rule_dialog(*window), nullptr);
            // The till applies the new rule from its next line on.
            ASSERT_EQ(till->rules.size(), 1u);
            // In the first case c.stored is null: removing a rule must reach the till too, as a
            // set of rules without "Meyvə".
            EXPECT_EQ(member(till->rules[0], "Meyvə"), c.stored);
        }
    }
}

TEST_F(CategoryTools, RuleDialogOpensWithTheStoredRuleAndAnswersItsKeys) {
    db().set_cat_rule("Meyvə", 10, 0);
    CategoryRuleDialog& d = rule_dialog("Meyvə");
    EXPECT_EQ(ui::Tk::get().call({"wm", "title", d.path()}), "Kateqoriya — endirim və bonus");
    EXPECT_EQ(text_of(d.header->cget("text")), "📁  Meyvə");
    EXPECT_EQ(d.disc->get(), "10");
    EXPECT_EQ(d.bonus->get(), "");
    EXPECT_EQ(ui::Tk::get().call({"focus"}), d.disc->entry_path());
    loop::screenshot("category_rule_dialog", d.path());

    // The keypad's Enter does nothing; the main Enter saves from the bonus entry.
    type(d.bonus, "4");
    // Tk delivers generated key events to the widget that has the focus, so without it the key
    // presses below would prove nothing.
    ASSERT_TRUE(loop::give_focus(d.bonus->entry_path()));
    ui::Tk::get().call({"event", "generate", d.bonus->entry_path(), "<KeyPress>", "-keysym", "KP_Enter"});
    loop::settle();
    ASSERT_EQ(open_category_rule_dialog(*window), &d);
    ui::Tk::get().call({"event", "generate", d.bonus->entry_path(), "<KeyPress>", "-keysym", "Return"});
    loop::settle();
    EXPECT_EQ(open_category_rule_dialog(*window), nullptr);
    // Only the bonus was typed. The discount of 10 comes from the prefilled entry, since a save
    // writes both percents.
    EXPECT_EQ(member(stored_rules(), "Meyvə"), (Record{{"disc", 10.0}, {"bonus", 4.0}}));

    // Escape stores nothing and writes no journal row.
    const size_t journal = audit("Kateqoriya endirim/bonus").size();
    CategoryRuleDialog& again = rule_dialog("Meyvə");
    // Saving an emptied discount would store 0, so the 10 still found at the end shows that Escape
    // did not save.
    type(again.disc, "");
    ASSERT_TRUE(loop::give_focus(again.disc->entry_path()));
    ui::Tk::get().call({"event", "generate", again.disc->entry_path(), "<KeyPress>", "-keysym", "Escape"});
    loop::settle();
    EXPECT_EQ(open_category_rule_dialog(*window), nullptr);
    EXPECT_EQ(audit("Kateqoriya endirim/bonus").size(), journal);
    EXPECT_EQ(member(stored_rules(), "Meyvə"), (Record{{"disc", 10.0}, {"bonus", 4.0}}));
}

// ----- New and renamed categories -----

TEST_F(CategoryTools, NewCategoryIsStoredTrimmedAndOfferedInTheFilter) {
    ProductsScreen& s = open();
    ui::Button* add_button = head_button(s, "＋  Kateqoriya");
    ASSERT_NE(add_button, nullptr);
    struct Case {
        std::optional<std::string> typed;
        std::string message;  // "" for none
    };
    // A closed prompt and an empty reply pass silently, but a reply of blanks is warned about.
    // Length is bounded at 40: that many letters are accepted and 41 refused. "meyvə" collides
    // with "Meyvə" because letter case is ignored.
    const Case cases[] = {
        {std::nullopt, ""},
        {"", ""},
        {"   ", "warning|Kateqoriya|Kateqoriyanın adı 1–40 simvol olmalıdır"},
        {std::string(41, 'q'), "warning|Kateqoriya|Kateqoriyanın adı 1–40 simvol olmalıdır"},
        {"meyvə", "warning|Kateqoriya|Bu kateqoriya artıq var"},
        {" Çay ", "info|Kateqoriya|\"Çay\" kateqoriyası yaradıldı."},
        {std::string(40, 'q'), "info|Kateqoriya|\"" + std::string(40, 'q') + "\" kateqoriyası yaradıldı."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.value_or("(closed)"));
        dialogs->messages.clear();
        dialogs->values = {c.typed};
        add_button->invoke();
        loop::settle();
        EXPECT_EQ(dialogs->prompts.back(), "Yeni kateqoriya|Kateqoriyanın adı:|");
        EXPECT_EQ(dialogs->messages, c.message.empty() ? Texts{} : Texts{c.message});
    }
    // The order follows the Azerbaijani alphabet, where q stands before m and e before ə. The
    // refused names are absent.
    EXPECT_EQ(menu_values(s), (Texts{"Bütün kateqoriyalar", "Çay", std::string(40, 'q'), "Meyve", "Meyvə", "Süd"}));
    EXPECT_EQ(audit("Kateqoriya yaradıldı"), (Texts{std::string(40, 'q'), "Çay"}));
}

TEST_F(CategoryTools, RenameOntoAnExistingNameJoinsTheTwoOnYes) {
    // Only the category that will disappear has a rule, so the join has to carry it over to
    // "Meyvə".
    db().set_cat_rule("Meyve", 5, 0);
    ProductsScreen& s = open();
    const std::string question =
        "Kateqoriya|«Meyvə» kateqoriyası artıq var.\n«Meyve» malları ona keçsin (iki kateqoriya birləşsin)?";
    // No: nothing changes.
    dialogs->values = {std::string(" meyvə ")};
    dialogs->answers = {false};
    folder_menu(s, "Meyve", "✎  Adını dəyiş…    F2");
    EXPECT_EQ(dialogs->prompts.back(), "Kateqoriyanın adı|«Meyve» kateqoriyasının yeni adı:|Meyve");
    // The typed " meyvə " appears in the question as "Meyvə": the reply is trimmed and matched
    // without regard to case, and the stored spelling is the one used.
    EXPECT_EQ(dialogs->questions, Texts{question});
    EXPECT_EQ(category_of(plum), "Meyve");

    // Yes: the goods go to the existing spelling, and so does the rule it lacked.
    dialogs->values = {std::string("meyvə")};
    dialogs->answers = {true};
    folder_menu(screen(), "Meyve", "✎  Adını dəyiş…    F2");
    EXPECT_EQ(dialogs->questions.size(), 2u);
    EXPECT_EQ(category_of(plum), "Meyvə");
    EXPECT_EQ(member(stored_rules(), "Meyvə"), (Record{{"disc", 5.0}, {"bonus", 0.0}}));
    // The rule is moved and not copied, so nothing stays under the old name.
    EXPECT_TRUE(member(stored_rules(), "Meyve").is_null());
    EXPECT_EQ(member(till->rules.back(), "Meyvə"), (Record{{"disc", 5.0}, {"bonus", 0.0}}));
    EXPECT_EQ(menu_values(screen()), (Texts{"Bütün kateqoriyalar", "Meyvə", "Süd"}));
    EXPECT_EQ(audit("Kateqoriyanın adı dəyişdi").at(0), "Meyve → Meyvə (1 mal)");
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(CategoryTools, RenameKeepsTheFilterAndTheOpenFolderOnTheCategory) {
    ProductsScreen& s = open();
    // The open folder and the filter both remember the category by name, so a rename has to update
    // each of them. Both are set to "Süd" before the renames start.
    folder_menu(s, "Süd", "📂  Aç");
    s.pr_cat->set("Süd");
    s._products_refresh();
    loop::settle();
    // Unchanged, closed, or too long: nothing happens.
    for (const std::optional<std::string>& typed :
         {std::optional<std::string>(" Süd "), std::optional<std::string>(), std::optional<std::string>("  "),
          std::optional<std::string>(std::string(41, 'x'))}) {
        dialogs->values = {typed};
        folder_menu(screen(), "Süd", "✎  Adını dəyiş…    F2");
        EXPECT_EQ(category_of(milk), "Süd");
    }
    // The messages are not cleared between the four replies, so this single warning belongs to the
    // 41 letters. Unlike the prompt for a new category, a rename answered with blanks gives no
    // message.
    EXPECT_EQ(dialogs->messages, Texts{"warning|Kateqoriya|Kateqoriyanın adı 1–40 simvol olmalıdır"});
    EXPECT_EQ(screen().pr_cat->get(), "Süd");

    dialogs->values = {std::string("Süd məhsulları")};
    folder_menu(screen(), "Süd", "✎  Adını dəyiş…    F2");
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_EQ(category_of(milk), "Süd məhsulları");
    EXPECT_EQ(screen().pr_cat->get(), "Süd məhsulları");
    // The set holds just the new name. A leftover "Süd" would mean the old folder was still
    // remembered as open.
    EXPECT_EQ(screen()._pr_open, (std::set<std::string>{"Süd məhsulları"}));
    EXPECT_EQ(screen().pr_tree->items(""), Texts{"cat::Süd məhsulları"});
    EXPECT_EQ(screen().pr_tree->items("cat::Süd məhsulları"), Texts{milk});
}

TEST(SameNameCategory, LetterCaseAsideTheFirstOtherName) {
    const Texts cats{"süd", "Süd", "SÜD", "Meyvə"};
    // The category being renamed is skipped, so of the names equal to "Süd" apart from case the
    // answer is "Süd", the first one that is not "süd" itself.
    EXPECT_EQ(same_name_category(cats, "süd", "Süd"), "Süd");
    // With no other match a change of letter case alone is a plain rename and joins nothing.
    EXPECT_EQ(same_name_category({"süd", "Meyvə"}, "süd", "Süd"), std::nullopt);
    EXPECT_EQ(same_name_category(cats, "Meyve", "MEYVƏ"), "Meyvə");
    // "Meyve" does not match "Meyvə" here, as e and ə are different letters. The merge tool is
    // looser and puts the two in one group.
    EXPECT_EQ(same_name_category(cats, "Meyve", "Meyve"), std::nullopt);
}

// ----- Merging -----

TEST_F(CategoryTools, MergeMovesTheGoodsAndTheRuleIntoTheChosenName) {
    add("Ərik", "MEYVƏ");
    add("Qatıq", "süd");
    // The rule sits on a spelling that will be merged away, so finding it under "Meyvə" later
    // proves that it moved with the goods.
    db().set_cat_rule("Meyve", 7, 2);
    ProductsScreen& s = open();
    // The number in the label counts groups of similar names, not categories: three spellings of
    // one and two of the other make 2.
    ui::Button* similar = head_button(s, "⚠  Oxşar kateqoriyalar (2)");
    ASSERT_NE(similar, nullptr);
    similar->invoke();
    loop::wait(SimilarCategoriesDialog::GRAB_MS + 30);
    SimilarCategoriesDialog* d = open_similar_categories_dialog(*window);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(ui::Tk::get().call({"wm", "title", d->path()}), "Oxşar kateqoriyalar");
    ASSERT_EQ(d->choices.size(), 2u);
    Texts labels;
    for (ui::RadioButton* r : d->choices[0]) labels.push_back(text_of(r->cget("text")));
    // Most goods first, then in the order of the category list.
    EXPECT_EQ(labels, (Texts{"Meyvə   (2 mal)", "Meyve   (1 mal)", "MEYVƏ   (1 mal)"}));
    // Each group opens ticked with its first spelling chosen, so pressing merge at once joins
    // everything into the most used names.
    EXPECT_TRUE(d->choices[0][0]->selected());
    EXPECT_TRUE(d->ticks[0]->get());
    loop::screenshot("similar_categories_dialog", d->path());

    // The second group stays as it is; the first goes into the name chosen last.
    d->ticks[1]->toggle();
    d->choices[0][1]->invoke();
    d->choices[0][0]->invoke();
    d->merge_button->invoke();
    loop::settle();
    EXPECT_EQ(open_similar_categories_dialog(*window), nullptr);
    // Only goods whose category changed are counted: one from "Meyve" and one from "MEYVƏ". The
    // two already in "Meyvə" are left out.
    EXPECT_EQ(dialogs->messages, Texts{"info|Kateqoriyalar|1 qrup birləşdirildi, 2 malın kateqoriyası dəyişdi."});
    EXPECT_EQ(category_of(plum), "Meyvə");
    EXPECT_EQ(member(stored_rules(), "Meyvə"), (Record{{"disc", 7.0}, {"bonus", 2.0}}));
    EXPECT_EQ(member(till->rules.back(), "Meyvə"), (Record{{"disc", 7.0}, {"bonus", 2.0}}));
    EXPECT_EQ(audit("Kateqoriyalar birləşdirildi"), Texts{"Meyve, MEYVƏ → Meyvə (2 mal)"});
    // The screen is built anew: one group is left.
    EXPECT_NE(&screen(), &s);
    EXPECT_NE(head_button(screen(), "⚠  Oxşar kateqoriyalar (1)"), nullptr);

    // Nothing ticked: nothing merged, still reported.
    dialogs->messages.clear();
    head_button(screen(), "⚠  Oxşar kateqoriyalar (1)")->invoke();
    loop::settle();
    d = open_similar_categories_dialog(*window);
    ASSERT_NE(d, nullptr);
    // The remaining group starts ticked, so one toggle leaves nothing to merge.
    d->ticks[0]->toggle();
    d->merge_button->invoke();
    loop::settle();
    EXPECT_EQ(dialogs->messages, Texts{"info|Kateqoriyalar|0 qrup birləşdirildi, 0 malın kateqoriyası dəyişdi."});
    EXPECT_NE(head_button(screen(), "⚠  Oxşar kateqoriyalar (1)"), nullptr);

    // "Bağla" merges nothing; with every group merged the button goes.
    head_button(screen(), "⚠  Oxşar kateqoriyalar (1)")->invoke();
    loop::settle();
    open_similar_categories_dialog(*window)->close_button->invoke();
    loop::settle();
    EXPECT_EQ(open_similar_categories_dialog(*window), nullptr);
    head_button(screen(), "⚠  Oxşar kateqoriyalar (1)")->invoke();
    loop::settle();
    open_similar_categories_dialog(*window)->merge_button->invoke();
    loop::settle();
    EXPECT_EQ(db().product_categories(), (Texts{"Meyvə", "Süd"}));
    // The prefix is given without a count, so a button for any number of groups would be found.
    EXPECT_EQ(head_button(screen(), "⚠  Oxşar kateqoriyalar"), nullptr);

    // Asked without a group, the hook only says so.
    dialogs->messages.clear();
    // No button is left to press, so the hook is called directly.
    product_windows().merge_categories();
    EXPECT_EQ(dialogs->messages, Texts{"info|Kateqoriyalar|Oxşar kateqoriya yoxdur."});
    EXPECT_EQ(open_similar_categories_dialog(*window), nullptr);
}

TEST_F(CategoryTools, AGroupThatFailsStopsTheMergeAndKeepsTheDialog) {
    add("Qatıq", "süd");
    db().set_cat_rule("Meyve", 7, 0);
    product_windows().merge_categories();
    loop::settle();
    SimilarCategoriesDialog* d = open_similar_categories_dialog(*window);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->rows.size(), 2u);
    // The store fails on the second group: the first stays merged.
    db().conn().run("CREATE TRIGGER no_merge BEFORE UPDATE ON products WHEN OLD.category IN ('Süd', 'süd') BEGIN "
                    "SELECT RAISE(ABORT, 'disk dolu'); END");
    // do_merge() is called directly so that the store's exception reaches the test instead of
    // passing through the button's event handling.
    EXPECT_THROW(d->do_merge(), std::exception);
    loop::settle();
    EXPECT_EQ(open_similar_categories_dialog(*window), d);
    EXPECT_TRUE(dialogs->messages.empty());
    // Each group is stored on its own, so the failure of the second does not undo the first.
    EXPECT_EQ(category_of(plum), "Meyvə");
    EXPECT_EQ(category_of(milk), "Süd");
    // The till must still receive the rule moved by the first group, even though the merge ended
    // in an exception. Otherwise it would go on with rules that no longer match the store.
    EXPECT_EQ(member(till->rules.back(), "Meyvə"), (Record{{"disc", 7.0}, {"bonus", 0.0}}));
}

}  // namespace
}  // namespace varokan::app
