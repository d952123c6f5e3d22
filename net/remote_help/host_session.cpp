#include "host_session.h"

#include <cmath>
#include <cstdlib>

#include "changed_rects.h"
#include "desk_files.h"
#include "desk_log.h"
#include "desk_picture.h"

namespace varokan::remote_help {

namespace {

constexpr int kManualLevels[3] = {1, 3, 4};

int16_t desk_s16(const Bytes& d, size_t at) { return static_cast<int16_t>(desk_read_be16(d, at)); }

std::string desk_error_text(const std::exception& e) { return e.what(); }

// A value of a viewer's JSON counts as given unless it is absent, null, false, 0, an empty
// text, list or object.
bool desk_given(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return false;
    if (it->is_boolean())
        return it->get<bool>();
    if (it->is_number())
        return it->get<double>() != 0;
    return !it->empty() && !(it->is_string() && it->get<std::string>().empty());
}

// A given text value; "" for any other.
std::string desk_given_text(const nlohmann::json& j, const char* key) {
    return desk_given(j, key) && j[key].is_string() ? j[key].get<std::string>() : "";
}

// The batch id of an "f" or "P" as its key in the session's batches ("" when none is given).
std::string desk_batch_key(const nlohmann::json& j) {
    if (!desk_given(j, "batch"))
        return "";
    return j["batch"].is_string() ? j["batch"].get<std::string>() : j["batch"].dump();
}

// Invalid UTF-8 sequences replaced by U+FFFD.
std::string desk_valid_utf8(const std::string& text) {
    nlohmann::json j = text;
    return nlohmann::json::parse(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
        .get<std::string>();
}

}  // namespace

DeskInjectCounts& desk_inject_counts() {
    static DeskInjectCounts counts;
    return counts;
}

HostSession::HostSession(std::unique_ptr<Chan> ch, std::string name, FileCallback on_file,
                         HostSessionTools tools)
    : ch_(std::move(ch)), name_(std::move(name)), on_file_(std::move(on_file)), tools_(std::move(tools)) {
    if (!on_file_)
        on_file_ = [](const std::string&, const std::string&) {};
}

HostSession::~HostSession() {
    stop();
    if (files_thread_.joinable())
        files_thread_.join();
    if (reader_thread_.joinable())
        reader_thread_.join();
    if (stats_thread_.joinable())
        stats_thread_.join();
    if (clip_thread_.joinable())
        clip_thread_.join();
}

double HostSession::since_start() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

DeskSize HostSession::frame_size(int level, DeskSize view, int w, int h) {
    double fit = 1.0;
    if (view.first > 50 && view.second > 50)
        fit = std::min({1.0, static_cast<double>(view.first) / w, static_cast<double>(view.second) / h});
    double f = fit * kDeskLevels[level].scale;
    return {std::max(64, static_cast<int>(w * f)), std::max(48, static_cast<int>(h * f))};
}

void HostSession::send_info() {
    nlohmann::ordered_json o;
    o["w"] = size_w_.load();
    o["h"] = size_h_.load();
    o["fw"] = fw_.load();
    o["fh"] = fh_.load();
    o["name"] = name_;
    o["ver"] = kDeskVersion;
    ch_->send('I', desk_json_text(o));
}

void HostSession::run() {
    std::unique_ptr<platform::ScreenGrabber> grabber;
    try {
        grabber = tools_.make_grabber();
        if (tools_.make_injector)
            injector_ = tools_.make_injector();
        auto first = std::make_unique<platform::RgbImage>(grabber->grab(true));
        size_w_ = first->width;
        size_h_ = first->height;
        DeskSize fs = frame_size(level_, {view_w_, view_h_}, first->width, first->height);
        fw_ = fs.first;
        fh_ = fs.second;
        send_info();
        start_threads();
        std::unique_ptr<platform::RgbImage> prev;
        while (alive_) {
            auto t0 = std::chrono::steady_clock::now();
            if (!wait_for_room(prev))
                continue;
            platform::RgbImage img = first ? std::move(*first) : grabber->grab(since_start() - last_input_ > 1.5);
            first.reset();
            send_picture(img, prev);
            double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            std::this_thread::sleep_for(
                std::chrono::duration<double>(std::max(0.02, tools_.pass_seconds - spent)));
        }
    } catch (const std::exception& e) {
        if (alive_) {
            std::string text = desk_error_text(e);
            desk_log("HostSession xəta:", text);
            try {
                ch_->send('X', text.substr(0, 400));
            } catch (...) {
            }
        }
    }
    {
        std::lock_guard<std::mutex> lock(stop_lock_);
        alive_ = false;
    }
    if (grabber)
        grabber->close();
    ch_->close();
    if (reader_thread_.joinable())
        reader_thread_.join();
    cv_.notify_all();
    if (stats_thread_.joinable())
        stats_thread_.join();
    if (clip_thread_.joinable())
        clip_thread_.join();
    if (files_thread_.joinable())
        files_thread_.join();
}

bool HostSession::wait_for_room(std::unique_ptr<platform::RgbImage>& prev) {
    std::unique_lock<std::mutex> lock(m_);
    if (inflight_ < 2)
        return true;
    cv_.wait_for(lock, std::chrono::seconds(3));
    if (inflight_ < 2)
        return true;
    double oldest = sent_at_.empty() ? since_start() : sent_at_.front();
    if (since_start() - oldest > 8.0) {
        // The acknowledgement is taken as lost: the next picture goes whole.
        inflight_ = 0;
        sent_at_.clear();
        prev.reset();
    }
    return false;
}

void HostSession::send_picture(const platform::RgbImage& img, std::unique_ptr<platform::RgbImage>& prev) {
    if (force_.exchange(false))
        prev.reset();
    DeskSize fs = frame_size(level_, {view_w_, view_h_}, img.width, img.height);
    if (img.width != size_w_ || img.height != size_h_ || fs != DeskSize{fw_, fh_}) {
        size_w_ = img.width;
        size_h_ = img.height;
        fw_ = fs.first;
        fh_ = fs.second;
        send_info();
        prev.reset();
    }
    auto small = std::make_unique<platform::RgbImage>(
        fs == DeskSize{img.width, img.height} ? img : desk_resize(img, fs.first, fs.second));
    std::vector<DeskRect> rects = changed_rects(prev.get(), *small);
    if (rects.empty())
        return;
    int quality = kDeskLevels[level_].quality;
    for (const DeskRect& r : rects) {
        Bytes jpeg = desk_jpeg(*small, r, quality);
        bytes_ += static_cast<long>(jpeg.size());
        ch_->send('F', desk_be16(r.x) + desk_be16(r.y) + desk_be16(r.w) + desk_be16(r.h) + jpeg);
    }
    {
        std::lock_guard<std::mutex> lock(m_);
        ++inflight_;
        sent_at_.push_back(since_start());
    }
    ch_->send('E');
    ++frames_;
    prev = std::move(small);
}

void HostSession::on_ack() {
    {
        std::lock_guard<std::mutex> lock(m_);
        if (!sent_at_.empty()) {
            rtt_ = rtt_ * 0.7 + (since_start() - sent_at_.front()) * 0.3;
            sent_at_.pop_front();
        }
        inflight_ = std::max(0, inflight_ - 1);
        if (mode_ == 3) {
            int old = level_;
            if (rtt_ > 0.45 && level_ > 0)
                --level_;
            else if (rtt_ < 0.12 && level_ < 3)
                ++level_;
            if (level_ != old) {
                rtt_ = 0.25;
                force_ = true;
            }
        }
    }
    cv_.notify_all();
}

void HostSession::start_threads() {
    reader_thread_ = std::thread([this] { reader(); });
    stats_thread_ = std::thread([this] { stats_loop(); });
    if (tools_.clipboard)
        clip_thread_ = std::thread([this] { clip_watch(); });
}

void HostSession::stats_loop() {
    long b0 = 0;
    auto t0 = std::chrono::steady_clock::now();
    while (alive_) {
        {
            std::unique_lock<std::mutex> lock(m_);
            cv_.wait_for(lock, std::chrono::seconds(2), [this] { return !alive_; });
        }
        if (!alive_)
            return;
        auto now = std::chrono::steady_clock::now();
        double span = std::max(0.1, std::chrono::duration<double>(now - t0).count());
        long b = bytes_;
        double kbps = (b - b0) * 8.0 / 1000.0 / span;
        b0 = b;
        t0 = now;
        nlohmann::ordered_json o;
        o["rx"] = rx_.load();
        o["inj"] = desk_inject_counts().ok.load();
        o["err"] = desk_inject_counts().err.load();
        o["frames"] = frames_.load();
        {
            std::lock_guard<std::mutex> lock(m_);
            o["rtt"] = static_cast<long>(std::nearbyint(rtt_ * 1000));
        }
        o["kbps"] = static_cast<long>(std::nearbyint(kbps));
        o["lvl"] = level_.load();
        o["fw"] = fw_.load();
        o["fh"] = fh_.load();
        try {
            ch_->send('S', desk_json_text(o));
        } catch (...) {
            return;
        }
    }
}

void HostSession::inject_key(uint16_t vk, bool down) {
    DeskInjectCounts& c = desk_inject_counts();
    ++c.n;
    if (!injector_ || injector_->key(vk, down)) {
        ++c.ok;
        return;
    }
    c.err = -1;
    if (c.n - c.ok <= 3)
        desk_log("XTest alınmadı, xəta:", -1, "açar:", vk);
}

void HostSession::inject_mouse(const Bytes& d) {
    if (d.size() != 8)
        throw ConnectionError("səhv mesaj");
    int kind = static_cast<uint8_t>(d[0]), button = static_cast<uint8_t>(d[1]);
    last_input_ = since_start();
    DeskInjectCounts& c = desk_inject_counts();
    ++c.n;
    if (!injector_ ||
        injector_->mouse(kind, button, desk_s16(d, 2), desk_s16(d, 4), desk_s16(d, 6), size_w_, size_h_)) {
        ++c.ok;
        return;
    }
    c.err = -1;
    if (c.n - c.ok <= 3)
        desk_log("XTest alınmadı, xəta:", -1, "siçan:", kind);
}

void HostSession::handle(const Frame& f) {
    switch (f.kind) {
    case 'M':
        inject_mouse(f.data);
        break;
    case 'K':
        if (f.data.size() != 3)
            throw ConnectionError("səhv mesaj");
        last_input_ = since_start();
        inject_key(desk_read_be16(f.data, 0), f.data[2] != 0);
        break;
    case 'A':
        on_ack();
        break;
    case 'V':
        if (f.data.size() != 4)
            throw ConnectionError("səhv mesaj");
        view_w_ = desk_read_be16(f.data, 0);
        view_h_ = desk_read_be16(f.data, 2);
        break;
    case 'Q': {
        int c = f.data.empty() ? 3 : static_cast<uint8_t>(f.data[0]);
        mode_ = c;
        level_ = c == 3 ? 3 : (c >= 0 && c < 3 ? kManualLevels[c] : 3);
        force_ = true;
        break;
    }
    case 'R':
        force_ = true;
        break;
    case 'C':
        clip_from_viewer(desk_valid_utf8(f.data));
        break;
    case 'f':
        file_begins(f.data);
        break;
    case 'd':
        if (fin_)
            fin_->out.write(f.data.data(), static_cast<std::streamsize>(f.data.size()));
        break;
    case 'e':
        file_ends();
        break;
    case 'P':
        paste(f.data);
        break;
    case 'G':
        start_host_files();
        break;
    case 'X':
        alive_ = false;
        break;
    default:
        break;
    }
}

void HostSession::reader() {
    try {
        while (alive_) {
            Frame f = ch_->recv();
            ++rx_;
            handle(f);
        }
    } catch (const std::exception& e) {
        if (alive_)
            desk_log("HostSession oxuma:", desk_error_text(e));
    }
    fin_.reset();
    alive_ = false;
    {
        std::lock_guard<std::mutex> lock(m_);
        inflight_ = 0;
    }
    cv_.notify_all();
    ch_->close();
}

void HostSession::set_host_files(std::vector<std::filesystem::path> files) {
    std::lock_guard<std::mutex> lock(files_lock_);
    host_files_ = std::move(files);
}

std::vector<std::filesystem::path> HostSession::host_files() {
    std::lock_guard<std::mutex> lock(files_lock_);
    return host_files_;
}

void HostSession::clip_from_viewer(const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(clip_m_);
        clip_last_ = text;
    }
    if (tools_.clipboard && tools_.clipboard->set_text(text))
        note_own_clip_write();
}

void HostSession::note_own_clip_write() {
    try {
        uint32_t now = tools_.clipboard->seq();
        std::lock_guard<std::mutex> lock(clip_m_);
        clip_seq_mine_ = now;
    } catch (...) {
    }
}

void HostSession::clip_watch() {
    uint32_t last = 0;
    try {
        // Whatever the clipboard held when the session began is sent only once it changes.
        last = tools_.clipboard->seq();
    } catch (...) {
    }
    auto pause = std::chrono::duration<double>(tools_.clip_seconds);
    while (alive_) {
        {
            std::unique_lock<std::mutex> lock(m_);
            cv_.wait_for(lock, pause, [this] { return !alive_; });
        }
        if (!alive_)
            return;
        try {
            clip_watch_once(last);
        } catch (...) {
            // A clipboard that cannot be read or a closed channel: the change counts as
            // handled and the watch goes on until the session ends.
        }
    }
}

void HostSession::clip_watch_once(uint32_t& last) {
    platform::Clipboard& clipboard = *tools_.clipboard;
    uint32_t s = clipboard.seq();
    if (s == last)
        return;
    last = s;
    {
        std::lock_guard<std::mutex> lock(clip_m_);
        if (clip_seq_mine_ == s)
            return;  // this session's own write for the viewer
    }
    std::vector<std::filesystem::path> files = clipboard.files();
    if (!files.empty()) {
        nlohmann::ordered_json names = nlohmann::ordered_json::array();
        for (size_t i = 0; i < files.size() && i < 5; ++i)
            names.push_back(files[i].filename().string());
        nlohmann::ordered_json note;
        note["n"] = files.size();
        note["names"] = names;
        set_host_files(std::move(files));
        ch_->send('L', desk_json_text(note));
        return;
    }
    std::optional<std::string> text = clipboard.text();
    if (!text || text->empty())
        return;
    std::string valid = desk_valid_utf8(*text);
    size_t chars = 0;
    for (unsigned char c : valid)
        chars += (c & 0xC0) != 0x80;
    // A text this long is left out whole, never cut.
    if (chars >= 1000000)
        return;
    {
        std::lock_guard<std::mutex> lock(clip_m_);
        if (valid == clip_last_)
            return;
        clip_last_ = valid;
    }
    ch_->send('C', valid);
}

std::filesystem::path HostSession::batch_folder(const std::string& given) {
    std::string batch = given.empty()
                            ? std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                                 std::chrono::system_clock::now().time_since_epoch())
                                                 .count())
                            : given;
    auto it = batches_.find(given);
    if (it != batches_.end())
        return it->second;
    if (paste_root_.empty()) {
        // A private folder of this session, not a fixed name in the shared temporary folder
        // that another user could make first or read.
        std::string tmpl = (std::filesystem::temp_directory_path() / "varokan-komek-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            throw ConnectionError("müvəqqəti qovluq yaradılmadı");
        paste_root_ = tmpl;
    }
    std::filesystem::path folder = desk_safe_join(paste_root_, batch);
    std::filesystem::create_directories(folder);
    batches_[given] = folder;
    return folder;
}

void HostSession::file_begins(const Bytes& data) {
    nlohmann::json h = nlohmann::json::parse(data);
    if (!h.is_object())
        throw ConnectionError("səhv mesaj");
    std::string name = desk_given_text(h, "name"), rel = desk_given_text(h, "rel");
    std::string r = !rel.empty() ? rel : !name.empty() ? name : "fayl";
    bool paste = desk_given(h, "paste");
    auto in = std::make_unique<Incoming>();
    in->paste = paste;
    if (paste) {
        in->path = desk_safe_join(batch_folder(desk_batch_key(h)), r);
    } else {
        std::filesystem::path root = desk_desktop() / kDeskFileDirName;
        std::filesystem::create_directories(root);
        in->path = r.find_first_of("/\\") != std::string::npos ? desk_safe_join(root, r) : desk_unique_path(root, r);
    }
    std::filesystem::create_directories(in->path.parent_path());
    in->out.open(in->path, std::ios::binary | std::ios::trunc);
    if (!in->out)
        throw ConnectionError("fayl yazılmadı: " + in->path.filename().string());
    in->name = in->path.filename().string();
    fin_ = std::move(in);
}

void HostSession::file_ends() {
    if (!fin_)
        return;
    std::unique_ptr<Incoming> done = std::move(fin_);
    done->out.close();
    if (done->paste)
        return;
    nlohmann::ordered_json note;
    note["ok"] = true;
    note["name"] = done->name;
    ch_->send('n', desk_json_text(note));
    on_file_(done->name, done->path.string());
}

void HostSession::paste(const Bytes& data) {
    nlohmann::json p = nlohmann::json::parse(data);
    if (!p.is_object())
        throw ConnectionError("səhv mesaj");
    auto it = batches_.find(desk_batch_key(p));
    if (it == batches_.end())
        return;
    std::filesystem::path folder = it->second;
    batches_.erase(it);
    std::vector<std::filesystem::path> items;
    const nlohmann::json tops = p.contains("tops") && p["tops"].is_array() ? p["tops"] : nlohmann::json::array();
    for (const auto& top : tops)
        if (top.is_string()) {
            std::filesystem::path path = desk_safe_join(folder, top.get<std::string>());
            if (std::filesystem::exists(path))
                items.push_back(path);
        }
    if (items.empty() || !tools_.clipboard || !tools_.clipboard->set_files(items))
        return;
    note_own_clip_write();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    for (auto [vk, down] : {std::pair{17, true}, {86, true}, {86, false}, {17, false}})
        inject_key(static_cast<uint16_t>(vk), down);
    std::string count = std::to_string(items.size());
    nlohmann::ordered_json note;
    note["ok"] = true;
    note["name"] = count + " element yapışdırıldı";
    ch_->send('n', desk_json_text(note));
    // The batch stays in this session's private folder; no path goes out with the report.
    on_file_(count + " element (Ctrl+V)", "");
}

void HostSession::start_host_files() {
    if (sending_.exchange(true))
        return;  // a transfer runs: a second one would mix its frames into it
    if (files_thread_.joinable())
        files_thread_.join();
    std::vector<std::filesystem::path> files;
    {
        std::lock_guard<std::mutex> lock(files_lock_);
        files = host_files_;
    }
    files_thread_ = std::thread([this, files] {
        send_host_files(files);
        sending_ = false;
    });
}

void HostSession::send_host_files(std::vector<std::filesystem::path> files) {
    std::vector<DeskFileItem> items;
    try {
        items = desk_walk_items(files);
    } catch (...) {
        return;
    }
    try {
        for (const DeskFileItem& item : items) {
            if (!alive_)
                return;
            nlohmann::ordered_json g;
            g["rel"] = item.rel;
            g["size"] = item.size;
            g["total"] = items.size();
            ch_->send('g', desk_json_text(g));
            std::ifstream in(item.full, std::ios::binary);
            if (!in)
                throw std::runtime_error("fayl açılmadı: " + item.full.filename().string());
            Bytes chunk(131072, '\0');
            while (alive_) {
                in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
                std::streamsize n = in.gcount();
                if (n <= 0)
                    break;
                ch_->send('h', chunk.substr(0, static_cast<size_t>(n)));
            }
            ch_->send('j');
        }
        nlohmann::ordered_json k;
        k["n"] = items.size();
        ch_->send('k', desk_json_text(k));
    } catch (const std::exception& e) {
        desk_log("host faylları:", desk_error_text(e));
    }
}

void HostSession::stop() {
    {
        std::lock_guard<std::mutex> lock(stop_lock_);
        if (alive_.exchange(false)) {
            try {
                ch_->send('X');
            } catch (...) {
            }
        }
    }
    ch_->close();
    cv_.notify_all();
}

}  // namespace varokan::remote_help
