/*
 * Fetches a chat attachment and puts it on disk. The sent name is reduced to a bare file name and
 * turned into an unused path; the download then sorts the reply into error text or file bytes, and
 * only bytes reach save. Both the path search and the check for runnable files split names with
 * chat_extension, so a change there affects both. No mutable state is shared between calls.
 */
#include "net/chat_download.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "net/bounded_post.h"
#include "net/maker_site.h"
#include "net/panel_ping.h"
#include "net/support_chat.h"
#include "store/text_fold.h"

namespace varokan::net {

namespace fs = std::filesystem;

std::string chat_suggested_name(const Record& message) {
    std::string name;
    if (message.is_object() && message.contains("file") && message["file"].is_object())
        name = text_of(message["file"].value("name", Record("")));
    // Cuts after the last slash, backslash or colon, so both Unix and Windows paths lose their
    // folders. A name that ends in a separator leaves nothing and becomes "fayl" below.
    const std::size_t cut = name.find_last_of("/\\:");
    if (cut != std::string::npos) name = name.substr(cut + 1);
    std::string clean;
    // Bytes are compared unsigned, so UTF-8 letters (0x80 and up) stay while control characters
    // go.
    for (unsigned char c : name)
        if (c >= 0x20 && c != 0x7F) clean += static_cast<char>(c);
    if (clean.empty() || clean == "." || clean == "..") return "fayl";
    return clean;
}

std::string chat_extension(const std::string& name) {
    const std::size_t dot = name.find_last_of('.');
    // ".bashrc" and "..." have no extension here; "a.tar.gz" gives ".gz".
    if (dot == std::string::npos || name.find_first_not_of('.') > dot) return {};
    return name.substr(dot);
}

std::string chat_fresh_path(const std::string& folder, const std::string& name) {
    const std::string ext = chat_extension(name);
    // The number goes before the extension so the file type survives: "a.pdf" taken gives "a
    // (2).pdf".
    const std::string stem = name.substr(0, name.size() - ext.size());
    std::error_code ec;
    for (int n = 1;; ++n) {
        const std::string candidate = n == 1 ? name : stem + " (" + std::to_string(n) + ")" + ext;
        const fs::path p = fs::path(folder) / candidate;
        // symlink_status looks at the link itself, so a link to a missing file also counts as
        // taken.
        if (!fs::exists(fs::symlink_status(p, ec))) return p.string();
    }
}

namespace {

// The non-empty "error" of a JSON object body; none for any other body.
std::optional<std::string> json_error_of(const std::string& body) {
    try {
        const Record r = panel_reply_of(body);
        if (!r.is_object()) return std::nullopt;
        const std::string e = r.contains("error") ? text_of(r["error"]) : "";
        return e.empty() ? std::nullopt : std::optional<std::string>(e);
    } catch (const std::exception&) {
        // An unreadable body is not a failure of its own: the caller falls back to its general
        // message.
        return std::nullopt;
    }
}

std::string save(const std::string& bytes, const std::string& target) {
    // The temporary file lies beside the target, so the rename stays in one folder and puts the
    // complete file in place in one step.
    const std::string temp = target + ".yuklenir";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return std::string("Fayl yazılmadı: ") + std::strerror(errno);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a full disk can show only now; the stream is checked
        // again before the rename.
        out.close();
        if (!out) {
            std::remove(temp.c_str());
            return std::string("Fayl yazılmadı: ") + std::strerror(errno);
        }
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        // The reason is copied first because remove can change errno.
        const std::string why = std::strerror(errno);
        std::remove(temp.c_str());
        return "Fayl yazılmadı: " + why;
    }
    return {};
}

}  // namespace

std::string chat_file_download(const Record& request, const std::string& agent, const std::string& target) {
    static const std::string OFFLINE = "İnternet yoxdur və ya sayt cavab vermir";
    try {
        const BoundedReply r =
            bounded_post(CHAT_URL(), panel_ping_body(request), agent, CHAT_FILE_TIMEOUT_S, CHAT_FILE_MAX);
        if (r.outcome == BoundedReply::Outcome::TooBig) return "Fayl 60 MB-dan böyükdür — saxlanılmadı.";
        if (r.outcome == BoundedReply::Outcome::Failed) return OFFLINE;
        if (r.status < 200 || r.status >= 300) return json_error_of(r.body).value_or("Xəta " + std::to_string(r.status));
        // A JSON reply counts as an error report even with a 2xx status and is never saved as the
        // file.
        if (r.content_type.find("json") != std::string::npos) return json_error_of(r.body).value_or("Fayl alınmadı");
        return save(r.body, target);
    } catch (const std::exception& e) {
        return std::string("Yüklənmədi: ") + e.what();
    }
}

bool chat_file_may_run(const std::string& path) {
    static const std::set<std::string> RUNNABLE = {
        ".desktop", ".sh", ".bash", ".zsh", ".csh", ".ksh", ".fish", ".py", ".pyw", ".pl", ".rb",
        ".php", ".js", ".jar", ".run", ".bin", ".appimage", ".exe", ".msi", ".bat", ".cmd", ".com",
        ".vbs", ".ps1", ".deb", ".rpm", ".flatpakref", ".elf", ".out", ".command"};
    std::string ext = chat_extension(fs::path(path).filename().string());
    // "Setup.EXE" must match ".exe".
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (RUNNABLE.count(ext)) return true;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return true;  // unknown: the safe answer
    return (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

}  // namespace varokan::net
