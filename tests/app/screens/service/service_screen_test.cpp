// The technician's page with this computer's fiscal settings card: the card stays behind
// the fiscal settings password (a wrong or cancelled try leaves the locked note), shows
// once the lock opens and then without asking for the rest of the run; a user who is not
// the service login is sent to the sale screen, and an edition without a fiscal register
// has no fiscal section.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/screens/fiscal/fiscal_settings_card.h"
#include "app/screens/service/service_screen.h"
#include "app/screens/settings/messaging/messaging_card.h"
#include "store/installation.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"

namespace varokan::app {
namespace {

const char* const UNLOCK = "🔓  Parolu daxil et";

class ServiceWindow : public MainWindow {
  public:
    explicit ServiceWindow(const std::string& mode) : MainWindow(mode) {}
    void _navigate(const std::string& view) override { navigated.push_back(view); }
    std::vector<std::string> navigated;
};

class ServicePage : public varokan::testing::ShellFixture<ServiceWindow> {
  protected:
    ServicePage() : ShellFixture("1280x860") {}
    void SetUp() override {
        ShellFixture::SetUp();
        static const ServiceSecret lock = make_fiscal_lock("Nka-7");
        set_fiscal_lock(lock);
        open_own_store();
        window->set_signed_in_user(Record{{"username", "sv"},
                                         {"role", "Super"},
                                         {"full_name", "Servis"},
                                         {"service", true}});
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        window->shop_store()->set_meta("fiscal_ip", "192.168.1.50");
        window->shop_store()->set_meta("fiscal_pass", "aparat-sirri");
    }
    void TearDown() override {
        screen.reset();
        set_fiscal_lock({});
        ShellFixture::TearDown();
    }
    ServiceScreen& open_page() {
        screen.reset();
        if (host) host->destroy();
        host = window->make<ui::Frame>(Record{{"corner_radius", 0}});
        host->pack(Record{{"fill", "both"}, {"expand", true}});
        host->columnconfigure(0, Record{{"weight", 1}});
        host->rowconfigure(0, Record{{"weight", 1}});
        screen = std::make_unique<ServiceScreen>(*window);
        screen->build(host);
        loop::settle();
        return *screen;
    }
    FiscalSettingsCard* shown_card() {
        auto cards = varokan::testing::widgets_under<FiscalSettingsCard>(host);
        return cards.empty() ? nullptr : cards.front();
    }
    ui::Button* unlock_button() {
        for (ui::Button* b : varokan::testing::widgets_under<ui::Button>(host))
            if (b->cget("text") == UNLOCK) return b;
        return nullptr;
    }
    // Presses the locked note's button with `typed` as the answer to the password prompt.
    void try_password(std::optional<std::string> typed) {
        ui::Button* b = unlock_button();
        ASSERT_NE(b, nullptr);
        dialogs->values.push_back(std::move(typed));
        b->invoke();
        loop::settle();
    }

    varokan::testing::FakeDialogs* dialogs = nullptr;
    ui::Frame* host = nullptr;
    std::unique_ptr<ServiceScreen> screen;
};

TEST_F(ServicePage, TheFiscalCardShowsOnlyOnceTheLockOpensAndThenWithoutAskingAgain) {
    ServiceScreen& page = open_page();
    ASSERT_NE(page.fiscal_holder(), nullptr);
    EXPECT_EQ(shown_card(), nullptr);
    EXPECT_TRUE(dialogs->prompts.empty()) << "building the page asks nothing";
    EXPECT_FALSE(loop::screenshot("service_page_fiscal_locked", ".").empty());

    try_password(std::string("yanlış"));
    EXPECT_EQ(shown_card(), nullptr);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0], "warning|Vergi kassası|Parol səhvdir.");
    try_password(std::nullopt);
    EXPECT_EQ(shown_card(), nullptr);
    EXPECT_EQ(dialogs->prompts.size(), 2u);

    try_password(std::string("  Nka-7 "));
    FiscalSettingsCard* card = shown_card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(unlock_button(), nullptr) << "the locked note gave way to the card";
    // The register's password shows only as bullets; its entry holds it, nothing else does.
    ui::Entry* pass = card->controls().ents.at("fiscal_pass");
    EXPECT_EQ(pass->cget("show"), "•");
    for (ui::Label* l : varokan::testing::widgets_under<ui::Label>(host))
        EXPECT_EQ(l->cget("text").get<std::string>().find("aparat-sirri"), std::string::npos);
    loop::wait(200);
    EXPECT_FALSE(loop::screenshot("service_page_fiscal_card", ".").empty());

    // Opened again in the same run: the card at once, no prompt.
    open_page();
    EXPECT_NE(shown_card(), nullptr);
    EXPECT_EQ(dialogs->prompts.size(), 3u);
    EXPECT_TRUE(window->navigated.empty());
}

TEST_F(ServicePage, AnyoneButTheServiceLoginIsSentToTheSaleScreen) {
    window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}});
    ServiceScreen& page = open_page();
    EXPECT_EQ(window->navigated, std::vector<std::string>{"pos"});
    EXPECT_EQ(page.fiscal_holder(), nullptr);
    EXPECT_TRUE(varokan::testing::widgets_under<ui::Label>(host).empty());
}

TEST_F(ServicePage, AnEditionWithoutAFiscalRegisterHasNoFiscalSection) {
    make_window("restoran");
    window->replace_store(window->open_local_store("restoran"));
    window->set_signed_in_user(Record{{"username", "sv"}, {"role", "Super"}, {"service", true}});
    dialogs = &varokan::testing::install_fake_dialogs(*window);
    host = nullptr;
    ServiceScreen& page = open_page();
    EXPECT_EQ(page.fiscal_holder(), nullptr);
    EXPECT_EQ(unlock_button(), nullptr);
    EXPECT_EQ(shown_card(), nullptr);
}

// The retail technician's page carries the WhatsApp and birthday card, which saves for
// itself; the restaurant's page has none.
TEST_F(ServicePage, TheRetailPageCarriesTheWhatsAppCardAndTheRestaurantsNone) {
    ServiceScreen& page = open_page();
    ASSERT_NE(page.whatsapp, nullptr);
    EXPECT_TRUE(varokan::testing::shows_text(host, "WhatsApp"));
    page.whatsapp->wa_var.set("1");
    ASSERT_TRUE(page.whatsapp->save());
    EXPECT_EQ(window->shop_store()->get_meta("wa_enabled", ""), "1");
    EXPECT_EQ(window->shop_store()->get_meta("bday_enabled", ""), "0");

    make_window("restoran");
    window->replace_store(window->open_local_store("restoran"));
    window->set_signed_in_user(Record{{"username", "sv"}, {"role", "Super"}, {"service", true}});
    dialogs = &varokan::testing::install_fake_dialogs(*window);
    host = nullptr;
    EXPECT_EQ(open_page().whatsapp, nullptr);
}

}  // namespace
}  // namespace varokan::app
