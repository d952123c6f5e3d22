// The viewer's receive loop: the host's frames applied to the framebuffer, acknowledged at
// once, its information, statistics, clipboard and notices handed on, its copied files
// written into the folder of received files.
#include <filesystem>

#include "desk_files.h"
#include "desk_log.h"
#include "desk_picture.h"
#include "platform/browser.h"
#include "store/text_fold.h"
#include "viewer.h"
#include "viewer_picture.h"

namespace varokan::remote_help {

namespace {

constexpr const char* kViewerEndText = "Sessiya bitdi.";

}  // namespace

namespace {

// A JSON object, or nothing for a payload that is no JSON object.
std::optional<nlohmann::json> viewer_object(const Bytes& data) {
    nlohmann::json j = nlohmann::json::parse(data, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return std::nullopt;
    return j;
}

std::string viewer_json_text(const nlohmann::json& j, const char* key, const std::string& fallback) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return fallback;
    std::string text = it->is_string() ? it->get<std::string>() : it->dump();
    return text.empty() ? fallback : text;
}

}  // namespace

void Viewer::run() {
    std::string why = kViewerEndText;
    std::shared_ptr<Chan> ch = ch_;
    try {
        while (alive_ && ch) {
            Frame f = ch->recv();
            if (f.kind == 'X') {
                why = "Qarşı tərəf sessiyanı bitirdi.";
                if (!f.data.empty())
                    why += "  (" + valid_utf8(f.data) + ")";
                break;
            }
            handle(f);
        }
    } catch (const std::exception& e) {
        if (alive_) {
            why = "Bağlantı kəsildi: " + cut_chars(e.what(), 200);
            desk_log("Viewer xəta:", why);
        }
    }
    alive_ = false;
    if (ch)
        ch->close();
    fin_.reset();
    on_end(why);
}

void Viewer::handle(const Frame& f) {
    switch (f.kind) {
    case 'I':
        take_info(f.data);
        break;
    case 'F':
        take_strip(f.data);
        break;
    case 'E':
        // First, so that the host's count of pictures on the way never waits for the window.
        if (std::shared_ptr<Chan> ch = ch_)
            ch->send('A');
        ++frames_;
        on_frame();
        break;
    case 'S':
        if (auto j = viewer_object(f.data)) {
            std::lock_guard<std::mutex> hold(info_lock_);
            stats_ = *j;
        }
        break;
    case 'C':
        on_clip(valid_utf8(f.data));
        break;
    case 'n':
        if (auto j = viewer_object(f.data))
            on_note("✓ Fayl göndərildi: " + viewer_json_text(*j, "name", ""));
        break;
    case 'L':
        if (auto j = viewer_object(f.data))
            on_hostfiles(*j);
        break;
    case 'g':
        host_file_begins(f.data);
        break;
    case 'h':
        host_file_data(f.data);
        break;
    case 'j':
        host_file_ends();
        break;
    case 'k':
        host_batch_ends();
        break;
    default:
        break;
    }
}

void Viewer::take_info(const Bytes& data) {
    nlohmann::json j = nlohmann::json::parse(data);
    if (!j.is_object() || !j.contains("w") || !j.contains("h"))
        throw ConnectionError("səhv sessiya məlumatı");
    if (!j.contains("fw") || j["fw"].is_null())
        j["fw"] = j["w"];
    if (!j.contains("fh") || j["fh"].is_null())
        j["fh"] = j["h"];
    if (!j["fw"].is_number_integer() || !j["fh"].is_number_integer())
        throw ConnectionError("səhv kadr ölçüsü");
    long fw = j["fw"].get<long>(), fh = j["fh"].get<long>();
    if (fw < 1 || fh < 1 || fw > kViewerMaxSide || fh > kViewerMaxSide)
        throw ConnectionError("səhv kadr ölçüsü");
    platform::RgbImage fresh(static_cast<int>(fw), static_cast<int>(fh));
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (fb_)
            fresh = desk_resize(*fb_, fresh.width, fresh.height);
        fb_ = std::make_unique<platform::RgbImage>(std::move(fresh));
    }
    {
        std::lock_guard<std::mutex> hold(info_lock_);
        info_ = j;
    }
    on_info(j);
}

void Viewer::take_strip(const Bytes& data) {
    if (data.size() < 8)
        throw ConnectionError("səhv kadr");
    int x = desk_read_be16(data, 0), y = desk_read_be16(data, 2);
    platform::RgbImage strip = viewer_unjpeg(data, 8);
    std::lock_guard<std::mutex> hold(lock_);
    if (fb_)
        viewer_paste(*fb_, strip, x, y);
}

std::filesystem::path Viewer::received_dir() const {
    return config_.received_dir.empty() ? desk_desktop() / kDeskFileDirName : config_.received_dir;
}

void Viewer::host_file_begins(const Bytes& data) {
    nlohmann::json meta = nlohmann::json::parse(data);
    if (!meta.is_object())
        throw ConnectionError("səhv fayl məlumatı");
    std::filesystem::path folder = received_dir();
    std::string rel = viewer_json_text(meta, "rel", "fayl");
    std::filesystem::path target = rel.find_first_of("/\\") != std::string::npos ? desk_safe_join(folder, rel)
                                                                                   : desk_unique_path(folder, rel);
    std::filesystem::create_directories(target.parent_path());
    fin_.reset();  // a file the host never ended stays as far as it was written
    auto in = std::make_unique<Incoming>();
    in->out.open(target, std::ios::binary | std::ios::trunc);
    if (!in->out)
        throw ConnectionError("fayl yazılmadı: " + target.filename().string());
    in->path = target;
    fin_ = std::move(in);
    on_note("⬇ " + target.filename().string() + " (" + std::to_string(got_.size() + 1) + "/" +
            viewer_json_text(meta, "total", "1") + ")");
}

void Viewer::host_file_data(const Bytes& data) {
    if (!fin_)
        return;
    fin_->out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!fin_->out)
        throw ConnectionError("fayl yazılmadı: " + fin_->path.filename().string());
}

void Viewer::host_file_ends() {
    if (!fin_)
        return;
    fin_->out.close();
    got_.push_back(fin_->path);
    fin_.reset();
}

void Viewer::host_batch_ends() {
    size_t n = got_.size();
    got_.clear();
    on_note("✓ " + std::to_string(n) + " fayl alındı — Masaüstü → «" + kDeskFileDirName + "»");
    std::filesystem::path folder = received_dir();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return;
    try {
        if (config_.open_folder)
            config_.open_folder(folder);
        else
            platform::open_local_folder(std::filesystem::absolute(folder).string());
    } catch (...) {
    }
}

}  // namespace varokan::remote_help
