// The role cards' description line with the retail tables and the restaurant's waiter rule.
#include "app/screens/users/role_info.h"

#include <gtest/gtest.h>

#include "app/edition.h"
#include "tests/store/store_fixture.h"

namespace varokan::app {
namespace {

class RoleInfo : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open();
        edition = retail_edition();
    }
    std::string info(const std::string& role) {
        return _role_info(*store, edition, retail_role_descriptions(), role);
    }
    void put_role(const std::string& name, const std::string& base, const Record& views) {
        // Stored as the roles editor leaves it; an empty list is kept as it is.
        Record cfg = store->roles_config();
        cfg[name] = Record{{"base", base}, {"views", views}};
        store->set_meta("roles_config", cfg.dump());
    }
    Edition edition;
};

TEST_F(RoleInfo, DescribedRolesCustomRolesAndTheTitleCount) {
    put_role("Kassir", "Kassir", Record::array({"history", "pos"}));
    put_role("Operator", "Operator", Record::array());
    put_role("Satıcı", "Operator", nullptr);
    put_role("Altı", "Kassir",
             Record::array({"pos", "history", "shifts", "receiving", "whmove", "suppliers"}));
    put_role("Yeddi", "Kassir",
             Record::array({"pos", "history", "shifts", "receiving", "whmove", "suppliers",
                            "expenses"}));
    put_role("Boş", "Admin", Record::array({"nowhere"}));
    put_role("Hədiyyə", "Kassir", Record::array({"gift_cards"}));
    const std::pair<const char*, const char*> cases[] = {
        {"Admin", "Bütün bölmələr, qaytarma, istifadəçilər, limitsiz endirim"},
        // stored sections, in the Admin row's order, no prefix for a base role
        {"Kassir", "POS Kassa, Satış Tarixçəsi"},
        // a stored empty list is not "never set": the base role's standard sections
        {"Operator",
         "POS Kassa, Satış Tarixçəsi, Növbələr, Mal Qəbulu, Anbar → Mağaza, Firmalar və daha 7"},
        {"Satıcı",
         "Operator hüquqları • POS Kassa, Satış Tarixçəsi, Növbələr, Mal Qəbulu, Anbar → Mağaza, "
         "Firmalar və daha 7"},
        {"Altı",
         "Kassir hüquqları • POS Kassa, Satış Tarixçəsi, Növbələr, Mal Qəbulu, Anbar → Mağaza, "
         "Firmalar"},
        {"Yeddi",
         "Kassir hüquqları • POS Kassa, Satış Tarixçəsi, Növbələr, Mal Qəbulu, Anbar → Mağaza, "
         "Firmalar və daha 1"},
        {"Boş", "Admin hüquqları • "},
        {"Hədiyyə", "Kassir hüquqları • Hədiyyə kartları"},
        {"Naməlum", "Kassir hüquqları • POS Kassa, Satış Tarixçəsi, Növbələr"},
    };
    for (const auto& [role, line] : cases) EXPECT_EQ(info(role), line) << role;
    // A section the edition gives no title shows its view id.
    std::erase_if(edition.VIEW_LABELS, [](const auto& row) { return row.first == "gift_cards"; });
    EXPECT_EQ(info("Hədiyyə"), "Kassir hüquqları • gift_cards");
}

TEST_F(RoleInfo, ARoleAlwaysDescribedKeepsItsTextOnceItsSectionsAreSet) {
    const TextTable texts = {{"Ofisiant", "Yalnız zal"}, {"Kassir", "Kassa"}};
    const RoleDescriptions described{&texts, {"Ofisiant"}};
    put_role("Ofisiant", "Kassir", Record::array({"pos"}));
    put_role("Kassir", "Kassir", Record::array({"pos"}));
    EXPECT_EQ(_role_info(*store, edition, described, "Ofisiant"), "Yalnız zal");
    EXPECT_EQ(_role_info(*store, edition, described, "Kassir"), "POS Kassa");
}

}  // namespace
}  // namespace varokan::app
