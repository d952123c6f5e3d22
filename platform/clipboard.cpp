#include "clipboard.h"

#include <mutex>

namespace varokan::platform {

namespace {

class MemoryClipboard : public Clipboard {
  public:
    uint32_t seq() override {
        std::lock_guard<std::mutex> lock(m_);
        return n_;
    }
    std::optional<std::string> text() override {
        std::lock_guard<std::mutex> lock(m_);
        if (n_ == 0)
            return std::nullopt;
        return text_;
    }
    bool set_text(const std::string& text) override {
        std::lock_guard<std::mutex> lock(m_);
        // A copy replaces the whole content, as on a desktop's clipboard.
        text_ = text;
        files_.clear();
        ++n_;
        return true;
    }
    std::vector<std::filesystem::path> files() override {
        std::lock_guard<std::mutex> lock(m_);
        return files_;
    }
    bool set_files(const std::vector<std::filesystem::path>& paths) override {
        std::lock_guard<std::mutex> lock(m_);
        files_ = paths;
        text_.clear();
        for (const auto& p : paths)
            text_ += (text_.empty() ? "" : "\n") + p.string();
        ++n_;
        return true;
    }

  private:
    std::mutex m_;
    std::string text_;
    std::vector<std::filesystem::path> files_;
    uint32_t n_ = 0;
};

bool uri_plain(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
}

int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string percent_decoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        int hi = text[i] == '%' && i + 2 < text.size() ? hex_value(text[i + 1]) : -1;
        int lo = hi >= 0 ? hex_value(text[i + 2]) : -1;
        if (lo >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The local path of one "file:" URI; empty for any other URI.
std::filesystem::path path_of_file_uri(std::string uri) {
    if (uri.rfind("file:", 0) != 0)
        return {};
    uri.erase(0, 5);
    if (uri.rfind("//", 0) == 0) {
        size_t slash = uri.find('/', 2);
        std::string host = uri.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        if (!host.empty() && host != "localhost")
            return {};  // another computer's file
        uri = slash == std::string::npos ? "" : uri.substr(slash);
    }
    std::string path = percent_decoded(uri);
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos)
        return {};
    return path;
}

}  // namespace

std::unique_ptr<Clipboard> make_memory_clipboard() { return std::make_unique<MemoryClipboard>(); }

std::string clipboard_uri_list(const std::vector<std::filesystem::path>& paths) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (const auto& p : paths) {
        out += "file://";
        for (unsigned char c : p.string())
            if (uri_plain(c)) {
                out += static_cast<char>(c);
            } else {
                out += '%';
                out += digits[c >> 4];
                out += digits[c & 15];
            }
        out += "\r\n";
    }
    return out;
}

std::vector<std::filesystem::path> clipboard_paths_of_uris(const std::string& text) {
    std::vector<std::filesystem::path> out;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() + 1 : end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::filesystem::path p = path_of_file_uri(line);
        if (!p.empty())
            out.push_back(p);
    }
    return out;
}

}  // namespace varokan::platform
