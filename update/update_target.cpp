/*
 * Merges the announcement, the site's release and the server's version into one target record,
 * then decides how an Admin hears of it. upd_target weighs the sources against the running
 * version; update_notice takes such a target from its host, compares it with the stored
 * "version|date" mark, and opens the news popup, the panel or a plain box.
 */
#include "update/update_target.h"

#include <exception>

#include "store/version_order.h"

namespace varokan::update {

namespace {

// A stored JSON text as an object; anything else (empty, unreadable, not an object) as {}.
Record stored_object(const std::string& text) {
    const Record parsed = Record::parse(text.empty() ? "{}" : text, nullptr, false);
    return parsed.is_object() ? parsed : Record::object();
}

// Strictly newer: an equal version gives false, and so does an empty one.
bool newer(const std::string& v, const std::string& than) {
    return !v.empty() && version_lower(than, v);
}

// The release's id is set: neither missing, empty nor 0.
bool id_set(const Record& release) { return truth_of(member(release, "id")); }

}  // namespace

Record upd_target(const TargetSources& s) {
    Record release = stored_object(s.update_release);
    const bool release_ok = id_set(release) && newer(field(release, "version"), s.mine);
    if (!release_ok) release = nullptr;

    Record target = nullptr;
    const Record info = stored_object(s.update_info);
    if (newer(field(info, "version"), s.mine)) target = info;

    if (release_ok) {
        const std::string rv = field(release, "version");
        // A tie goes to the release: with both at 2.1 the target takes the release's notes and an
        // empty url, while an announcement of 2.2 stays.
        if (target.is_null() || !version_lower(rv, field(target, "version")))
            target = Record{{"version", rv}, {"message", field(release, "notes")}, {"url", ""}};
    }
    if (s.server_version && newer(*s.server_version, s.mine)) {
        if (target.is_null())
            target = Record{{"version", *s.server_version}, {"message", ""}, {"url", ""}};
        // Set even when another source already gave the target, whose version then stays: with 2.0
        // running, an announced 3.0 and a server at 2.5 leave 3.0 with the flag.
        target["server_newer"] = true;
    }
    // Added to every target, as null when no release was accepted, because update_notice reads it
    // with at(), which throws on a missing key.
    if (!target.is_null()) target["release"] = release;
    return target;
}

std::string notice_text(const Record& target, const std::string& running,
                        const std::string& contact) {
    std::string text = "Varokan-nun yeni versiyası var: " + field(target, "version") +
                       " (sizdə " + running + ").\n\n";
    const std::string message = field(target, "message");
    if (!message.empty()) text += message + "\n\n";
    const std::string url = field(target, "url");
    if (!url.empty()) text += "Yükləmək üçün: " + url + "\n\n";
    return text + contact;
}

void update_notice(NoticeHost& host) {
    if (!host.is_admin()) return;
    const Record target = host.target();
    const std::string today = host.today();
    // The mark holds version and date together, so a newer version appearing the same day is
    // announced again, as is the same version the next day.
    if (target.is_null() || host.shown() == field(target, "version") + "|" + today) {
        host.news_popup();
        return;
    }
    try {
        host.set_shown(field(target, "version") + "|" + today);
    } catch (const std::exception&) {
        // Not kept: the notice is simply given again at the next ping.
    }
    const Record& release = target.at("release");
    if (!release.is_null() || target.value("server_newer", false)) {
        host.news_mark_popped();
        host.news_prefetch_then_panel();
        return;
    }
    host.info(NOTICE_TITLE, notice_text(target, host.running(), host.contact_text()));
}

}  // namespace varokan::update
