#include "net/lan_link.h"

#include <gtest/gtest.h>

#include <vector>

namespace varokan::net {
namespace {

TEST(LanLink, PortsAndWords) {
    EXPECT_EQ(DEFAULT_PORT, 8765);
    EXPECT_EQ(disc_port(DEFAULT_PORT), 8766);
    EXPECT_EQ(disc_port(9000), 9001);
    EXPECT_STREQ(DISC_MAGIC, "VRDISC1");
    EXPECT_STREQ(CONFIG_NAME, "network.json");
    EXPECT_EQ(LOCAL_META.size(), 36u);
}

// The A4 price tags' printer and size belong to the computer that prints, as the label
// printer does: a client prints while its server is away.
TEST(LanLink, ThePrintersOfOneComputerStayOnIt) {
    for (const char* key : {"a4_printer", "a4_tag_size", "label_printer", "label_w", "label_h"})
        EXPECT_TRUE(LOCAL_META.count(key)) << key;
    EXPECT_FALSE(LOCAL_META.count("label_name_font"));  // the look of the labels is the shop's
}

// Each computer talks to its own scale: its address, SDK and DIGI program folders and what
// it last sent stay on it, so a folder chosen on another computer never picks this one's.
TEST(LanLink, TheScaleSettingsOfOneComputerStayOnIt) {
    for (const char* key : {"scale_ip", "scale_sdk_dir", "scale_digi_dir", "scale_sent", "scale_brand",
                            "scale_export_dir", "scale_work_dir"})
        EXPECT_TRUE(LOCAL_META.count(key)) << key;
    EXPECT_FALSE(LOCAL_META.count("hide_scale_btn"));  // the switch is the shop's
}

TEST(LanLink, NoNameStandsInTwoSets) {
    const std::vector<const NameSet*> sets = {&OFFLINE_READS, &OFFLINE_LOCAL, &OFFLINE_QUEUE,
                                              &QUEUED_AS_USER, &EXPORT_METHODS, &IMPORT_METHODS};
    for (size_t i = 0; i < sets.size(); ++i) {
        for (const auto& name : *sets[i]) {
            EXPECT_FALSE(is_server_only(name)) << name;
            for (size_t j = i + 1; j < sets.size(); ++j) EXPECT_EQ(sets[j]->count(name), 0u) << name;
        }
    }
    for (const auto& name : OFFLINE_LOCAL_STATIC) EXPECT_EQ(OFFLINE_LOCAL.count(name), 1u) << name;
}

TEST(LanLink, ServerOnlyAndAttributes) {
    for (const char* n : {"close", "copy_backup_extra", "restore_backup", "wipe", "set_actor"})
        EXPECT_TRUE(is_server_only(n)) << n;
    EXPECT_FALSE(is_server_only("get_meta"));
    for (const char* n : {"db_ok", "import_report", "mode", "product_type"})
        EXPECT_TRUE(is_remote_attr(n)) << n;
    EXPECT_FALSE(is_remote_attr("products"));
    EXPECT_FALSE(is_remote_attr("conn"));
}

}  // namespace
}  // namespace varokan::net
