#include "viewer.h"

#include <algorithm>
#include <cmath>

#include "desk_host.h"
#include "store/text_fold.h"

namespace varokan::remote_help {

namespace {

// Longest name the host is shown, in characters.
constexpr size_t kViewerNameChars = 40;

long viewer_clamp(double v, long lo, long hi) {
    if (std::isnan(v))
        return 0;
    double t = std::trunc(v);
    return t < lo ? lo : t > hi ? hi : static_cast<long>(t);
}

Bytes viewer_s16(double v) { return desk_be16(static_cast<uint16_t>(static_cast<int16_t>(viewer_clamp(v, -32768, 32767)))); }

Bytes viewer_byte(int v) {
    if (v < 0 || v > 255)
        throw std::out_of_range("bayt həddindən kənardır");
    return Bytes(1, static_cast<char>(v));
}

// A number of the session information, `fallback` when missing, null, zero or no number.
double viewer_number(const nlohmann::json& info, const char* key, double fallback) {
    auto it = info.find(key);
    if (it == info.end() || !it->is_number())
        return fallback;
    double v = it->get<double>();
    return v == 0 ? fallback : v;
}

}  // namespace

std::string viewer_refusal_text(const std::string& code) {
    static const std::pair<const char*, const char*> texts[] = {
        {"offline", "Bu ID hazırda onlayn deyil (proqram bağlıdır və ya ID səhvdir)."},
        {"denied", "Qarşı tərəf qoşulmanı rədd etdi."},
        {"timeout", "Qarşı tərəf 1 dəqiqə ərzində cavab vermədi."},
        {"busy", "Bu ID-yə çox sorğu göndərilib — 1 dəqiqə sonra yenidən yoxlayın."},
        {"limit", "Qısa vaxtda çox cəhd edildi — bir az gözləyib yenidən yoxlayın."},
    };
    for (const auto& [c, text] : texts)
        if (code == c)
            return text;
    return "Alınmadı: " + (code.empty() ? std::string("cavab yoxdur") : code);
}

Viewer::Viewer(const std::string& target, std::string my_id, std::string name, ViewerConfig config)
    : my_id_(std::move(my_id)), name_(std::move(name)), config_(std::move(config)) {
    if (config_.relay.read_limit_ms <= 0)
        config_.relay.read_limit_ms = kViewerReadLimitMs;
    if (config_.relay.write_limit_ms <= 0)
        config_.relay.write_limit_ms = 30000;
    for (char c : target)
        if (c >= '0' && c <= '9')
            target_ += c;
}

Viewer::~Viewer() { close(); }

void Viewer::connect() {
    std::shared_ptr<Chan> ch = relay_connect(config_.relay);
    try {
        nlohmann::ordered_json line;
        line["op"] = "view";
        line["id"] = target_;
        line["from"] = my_id_;
        line["name"] = cut_chars(name_, kViewerNameChars) + "#" + desk_op_tag(config_.operator_key, target_);
        ch->send_json(line);
        nlohmann::json reply = ch->read_json();
        if (reply.is_object() && reply.value("ok", false) == true) {
            ch_ = ch;
            alive_ = true;
            return;
        }
        std::string code;
        if (reply.is_object() && reply.contains("error") && !reply["error"].is_null())
            code = reply["error"].is_string() ? reply["error"].get<std::string>() : reply["error"].dump();
        throw ConnectionError(viewer_refusal_text(code));
    } catch (const ConnectionError&) {
        ch->close();
        throw;
    } catch (const std::exception& e) {
        ch->close();
        throw ConnectionError(std::string("Alınmadı: ") + e.what());
    }
}

void Viewer::attach(std::unique_ptr<Chan> ch) {
    ch_ = std::move(ch);
    alive_ = ch_ != nullptr;
}

void Viewer::send_frame(char kind, const Bytes& payload) {
    std::shared_ptr<Chan> ch = ch_;
    if (!alive_ || !ch)
        return;
    try {
        ch->send(kind, payload);
        ++sent_;
    } catch (...) {
        // Lost with the connection; the receive loop notices and ends the session.
    }
}

void Viewer::mouse(int kind, int button, double x, double y, double wheel) {
    Bytes k = viewer_byte(kind), b = viewer_byte(button);
    auto [fx, fy] = to_full(x, y);
    send_frame('M', k + b + viewer_s16(fx) + viewer_s16(fy) + viewer_s16(wheel));
}

void Viewer::key(long vk, bool down) {
    send_frame('K', desk_be16(static_cast<uint16_t>(vk & 0xFFFF)) + Bytes(1, down ? '\1' : '\0'));
}

void Viewer::clip(const std::string& text) {
    if (text.empty() || char_count(text) >= 1000000)
        return;
    send_frame('C', text);
}

void Viewer::view_size(double w, double h) {
    send_frame('V', desk_be16(static_cast<uint16_t>(viewer_clamp(w, 1, 65535))) +
                        desk_be16(static_cast<uint16_t>(viewer_clamp(h, 1, 65535))));
}

void Viewer::quality(int q) { send_frame('Q', viewer_byte(q)); }
void Viewer::refresh() { send_frame('R'); }
void Viewer::request_files() { send_frame('G'); }

void Viewer::close() {
    if (alive_)
        send_frame('X');
    alive_ = false;
    if (std::shared_ptr<Chan> ch = ch_)
        ch->close();
}

std::optional<platform::RgbImage> Viewer::snapshot() const {
    std::lock_guard<std::mutex> hold(lock_);
    if (!fb_)
        return std::nullopt;
    return *fb_;
}

std::pair<double, double> Viewer::to_full(double x, double y) const {
    nlohmann::json i = info();
    double fw = viewer_number(i, "fw", 1), fh = viewer_number(i, "fh", 1);
    double w = viewer_number(i, "w", fw), h = viewer_number(i, "h", fh);
    return {x * w / fw, y * h / fh};
}

nlohmann::json Viewer::info() const {
    std::lock_guard<std::mutex> hold(info_lock_);
    return info_;
}

nlohmann::json Viewer::stats() const {
    std::lock_guard<std::mutex> hold(info_lock_);
    return stats_;
}

}  // namespace varokan::remote_help
