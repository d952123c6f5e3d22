#include "host_session.h"

#include <cmath>

#include "changed_rects.h"
#include "desk_log.h"
#include "desk_picture.h"

namespace varokan::remote_help {

namespace {

constexpr int kManualLevels[3] = {1, 3, 4};

int16_t desk_s16(const Bytes& d, size_t at) { return static_cast<int16_t>(desk_read_be16(d, at)); }

std::string desk_error_text(const std::exception& e) { return e.what(); }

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
    if (reader_thread_.joinable())
        reader_thread_.join();
    if (stats_thread_.joinable())
        stats_thread_.join();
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
        clip_last_ = desk_valid_utf8(f.data);
        if (tools_.clip_set)
            tools_.clip_set(clip_last_);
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
    alive_ = false;
    {
        std::lock_guard<std::mutex> lock(m_);
        inflight_ = 0;
    }
    cv_.notify_all();
    ch_->close();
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
