// Files and folders of the viewer's computer sent to the host in one batch: for each file a
// header, its content in pieces of at most 128 KiB and an end; in paste mode the batch's
// top-level names at the end, so that the host pastes them.
#include <chrono>
#include <fstream>

#include "desk_files.h"
#include "viewer.h"

namespace varokan::remote_help {

namespace {

constexpr size_t kViewerChunk = 131072;

// The base name after trailing separators are dropped ("Menu\" and "Menu/" are "Menu").
std::string viewer_top_name(const std::filesystem::path& path) {
    std::string text = path.string();
    while (!text.empty() && (text.back() == '/' || text.back() == '\\'))
        text.pop_back();
    size_t cut = text.find_last_of("/\\");
    return cut == std::string::npos ? text : text.substr(cut + 1);
}

}  // namespace

uintmax_t Viewer::send_files(const std::vector<std::filesystem::path>& paths, bool paste,
                             const Progress& progress) {
    if (sending_.exchange(true))
        throw ConnectionError("Əvvəlki göndərmə hələ bitməyib — bir az gözləyin.");
    uintmax_t done = 0;
    try {
        send_items(paths, paste, progress, done);
    } catch (...) {
        sending_ = false;
        throw;
    }
    sending_ = false;
    return done;
}

uintmax_t Viewer::send_file(const std::filesystem::path& path, const Progress& progress) {
    return send_files({path}, false, progress);
}

void Viewer::send_items(const std::vector<std::filesystem::path>& paths, bool paste,
                        const Progress& progress, uintmax_t& done) {
    std::vector<DeskFileItem> items = desk_walk_items(paths);
    std::string batch = std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count());
    uintmax_t total = 0;
    for (const auto& item : items)
        total += item.size;
    if (total == 0)
        total = 1;
    Bytes chunk(kViewerChunk, '\0');
    for (const auto& item : items) {
        if (!alive_)
            return;
        std::string name = item.full.filename().string();
        nlohmann::ordered_json head;
        head["name"] = name;
        head["rel"] = item.rel;
        head["size"] = item.size;
        head["batch"] = batch;
        head["paste"] = paste;
        send_frame('f', desk_json_text(head));
        std::ifstream in(item.full, std::ios::binary);
        if (!in)
            throw std::runtime_error("fayl açılmadı: " + name);
        while (alive_) {
            in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            std::streamsize n = in.gcount();
            if (n <= 0) {
                if (in.bad())
                    throw std::runtime_error("fayl oxunmadı: " + name);
                break;
            }
            send_frame('d', chunk.substr(0, static_cast<size_t>(n)));
            done += static_cast<uintmax_t>(n);
            if (progress)
                progress(done, total, name);
            if (in.eof())
                break;
        }
        if (!alive_)
            return;
        send_frame('e');
    }
    if (!paste)
        return;
    nlohmann::ordered_json tops = nlohmann::ordered_json::array();
    for (const auto& p : paths)
        tops.push_back(viewer_top_name(p));
    nlohmann::ordered_json last;
    last["batch"] = batch;
    last["tops"] = tops;
    send_frame('P', desk_json_text(last));
}

}  // namespace varokan::remote_help
