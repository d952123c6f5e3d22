// The texts of remote help on the helped computer: the ID in groups of three, the name the
// host registers under, the message that carries the ID to support, the WhatsApp message,
// the consent countdown and the audit details. Pure functions; any thread.
#pragma once

#include <string>

namespace varokan::app::remote_help_texts {

inline constexpr const char* AUDIT_ACTION = "Uzaqdan kömək";

// The digits of `id` in groups of three from the left, joined by single blanks.
std::string pretty_id(const std::string& id);
// The shop's business name cut to its first 40 characters; "Varokan" when it is empty.
std::string host_name(const std::string& business_name);
// The text of the chat message that carries the ID to support; `edition` is the edition's
// title and version ("Market 3.4").
std::string chat_text(const std::string& id, const std::string& edition);
// The WhatsApp message to support with the whole business name.
std::string wa_text(const std::string& business_name, const std::string& id, const std::string& edition);
// The countdown line of the consent dialog with `left` seconds to go.
std::string countdown_text(int left);
// The audit details of an answer to the request of `name`.
std::string answer_details(bool accepted, const std::string& name);

}  // namespace varokan::app::remote_help_texts
