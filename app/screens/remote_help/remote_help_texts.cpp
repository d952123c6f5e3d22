/*
 * Builds the strings that remote help shows, sends and writes to the audit, each from its
 * arguments alone. The chat and WhatsApp messages both run the ID through pretty_id, so callers
 * pass it ungrouped.
 */
#include "app/screens/remote_help/remote_help_texts.h"

#include "net/remote_help/desk_setup.h"
#include "store/text_fold.h"

namespace varokan::app::remote_help_texts {

std::string pretty_id(const std::string& id) { return remote_help::desk_pretty_id(id); }

std::string host_name(const std::string& business_name) {
    return business_name.empty() ? "Varokan" : cut_chars(business_name, 40);
}

std::string chat_text(const std::string& id, const std::string& edition) {
    return "🖥 Uzaqdan kömək istəyi — VR ID: " + pretty_id(id) + " (" + edition + ")";
}

std::string wa_text(const std::string& business_name, const std::string& id, const std::string& edition) {
    const std::string shown = pretty_id(id);
    // When the grouped ID is empty the sentence still reads whole, with a dash in its place;
    // chat_text puts nothing there.
    return "Salam! " + business_name + " — uzaqdan kömək lazımdır. VR ID: " + (shown.empty() ? "—" : shown) +
           " • " + edition;
}

std::string countdown_text(int left) { return std::to_string(left) + " saniyə sonra avtomatik rədd ediləcək"; }

std::string answer_details(bool accepted, const std::string& name) {
    return std::string(accepted ? "qoşulma qəbul edildi" : "qoşulma rədd edildi") + " • " + name;
}

}  // namespace varokan::app::remote_help_texts
