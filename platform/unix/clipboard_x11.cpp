// The X11 CLIPBOARD selection on a connection and thread of its own. Writing takes the
// selection's ownership and answers other programs' requests from this thread; reading asks
// the owner for a target and waits for its answer (INCR transfers of large texts included).
// XFixes reports every change of owner, which is the change counter.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/clipboard.h"

namespace varokan::platform {

namespace {

using Clock = std::chrono::steady_clock;

// How long an owner may take to answer one request (or one piece of a large text).
constexpr auto kAnswerLimit = std::chrono::milliseconds(1000);
// A text or list read from another program larger than this is dropped (the viewer takes
// fewer than a million characters anyway).
constexpr size_t kMaxRead = 64u << 20;
// Answers larger than this go in pieces (INCR): readers such as Tk take no larger property
// at once.
constexpr size_t kWholeAnswer = 128u << 10;
constexpr size_t kAnswerPiece = 64u << 10;
// A reader that takes no further piece for this long is given up.
constexpr auto kPieceLimit = std::chrono::seconds(5);

// Errors on a clipboard's own connection are expected (a program that asked for the
// clipboard and closed its window before the answer came); errors of every other display
// go to the handler that was in force before.
struct ClipboardErrors {
    std::mutex m;
    std::vector<Display*> displays;
    XErrorHandler previous = nullptr;
    bool installed = false;
};

ClipboardErrors& clipboard_errors() {
    static ClipboardErrors errors;
    return errors;
}

int on_x_error(Display* dpy, XErrorEvent* event) {
    XErrorHandler previous;
    {
        ClipboardErrors& e = clipboard_errors();
        std::lock_guard<std::mutex> lock(e.m);
        if (std::find(e.displays.begin(), e.displays.end(), dpy) != e.displays.end())
            return 0;
        previous = e.previous;
    }
    return previous ? previous(dpy, event) : 0;
}

void watch_errors(Display* dpy) {
    ClipboardErrors& e = clipboard_errors();
    std::lock_guard<std::mutex> lock(e.m);
    if (!e.installed) {
        e.previous = XSetErrorHandler(on_x_error);
        e.installed = true;
    }
    e.displays.push_back(dpy);
}

void unwatch_errors(Display* dpy) {
    ClipboardErrors& e = clipboard_errors();
    std::lock_guard<std::mutex> lock(e.m);
    e.displays.erase(std::remove(e.displays.begin(), e.displays.end(), dpy), e.displays.end());
}

// Latin-1 (the STRING target) from UTF-8 and back; a character beyond Latin-1 becomes "?".
std::string latin1_of_utf8(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (size_t k = 1; k < len && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out += cp <= 0xFF ? static_cast<char>(cp) : '?';
        i += len;
    }
    return out;
}

std::string utf8_of_latin1(const std::string& text) {
    std::string out;
    for (unsigned char c : text)
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    return out;
}

// What this clipboard offers while it owns the selection.
struct Offer {
    std::string text;
    std::vector<std::filesystem::path> files;
    bool is_files = false;
};

std::string paths_as_text(const std::vector<std::filesystem::path>& paths) {
    std::string out;
    for (const auto& p : paths)
        out += (out.empty() ? "" : "\n") + p.string();
    return out;
}

std::string gnome_copied_files(const std::vector<std::filesystem::path>& paths) {
    std::string out = "copy";
    for (const auto& p : paths) {
        std::string uri = clipboard_uri_list({p});
        out += "\n" + uri.substr(0, uri.size() - 2);
    }
    return out;
}

class X11Clipboard : public Clipboard {
  public:
    explicit X11Clipboard(const std::string& name) {
        dpy_ = XOpenDisplay(name.empty() ? nullptr : name.c_str());
        if (!dpy_)
            throw std::runtime_error("X ekranı açılmadı");
        int error_base = 0;
        if (!XFixesQueryExtension(dpy_, &fixes_event_, &error_base)) {
            XCloseDisplay(dpy_);
            throw std::runtime_error("X serverində XFixes yoxdur");
        }
        if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
            XCloseDisplay(dpy_);
            throw std::runtime_error("pano açılmadı");
        }
        watch_errors(dpy_);
        win_ = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), -10, -10, 1, 1, 0, 0, 0);
        XSelectInput(dpy_, win_, PropertyChangeMask);
        const char* names[] = {"CLIPBOARD", "TARGETS", "TIMESTAMP", "UTF8_STRING",
                               "text/plain;charset=utf-8", "TEXT", "INCR", "text/uri-list",
                               "x-special/gnome-copied-files", "VAROKAN_CLIP", "VAROKAN_CLIP_TIME"};
        Atom atoms[11];
        XInternAtoms(dpy_, const_cast<char**>(names), 11, False, atoms);
        clipboard_ = atoms[0], targets_ = atoms[1], timestamp_ = atoms[2], utf8_ = atoms[3];
        text_plain_ = atoms[4], text_ = atoms[5], incr_ = atoms[6], uri_list_ = atoms[7];
        gnome_files_ = atoms[8], prop_ = atoms[9], stamp_ = atoms[10];
        XFixesSelectSelectionInput(dpy_, win_, clipboard_,
                                   XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                       XFixesSelectionClientCloseNotifyMask);
        XSync(dpy_, False);
        thread_ = std::thread([this] { loop(); });
    }

    ~X11Clipboard() override {
        {
            std::lock_guard<std::mutex> lock(tasks_m_);
            stop_ = true;
        }
        wake();
        thread_.join();
        tasks_.clear();
        XDestroyWindow(dpy_, win_);
        XSync(dpy_, False);
        unwatch_errors(dpy_);
        XCloseDisplay(dpy_);
        ::close(wake_[0]);
        ::close(wake_[1]);
    }

    uint32_t seq() override {
        call<bool>([this] { return probe(); }, false);
        return seq_;
    }

    std::optional<std::string> text() override {
        return call<std::optional<std::string>>([this] { return read_text(); }, std::nullopt);
    }

    bool set_text(const std::string& text) override {
        return call<bool>([this, text] { return own(Offer{text, {}, false}); }, false);
    }

    std::vector<std::filesystem::path> files() override {
        return call<std::vector<std::filesystem::path>>([this] { return read_files(); }, {});
    }

    bool set_files(const std::vector<std::filesystem::path>& paths) override {
        return call<bool>([this, paths] { return own(Offer{paths_as_text(paths), paths, true}); }, false);
    }

  private:
    // Runs `work` on the clipboard's thread and returns its result; `fallback` when it
    // failed or the clipboard is closing.
    template <typename T>
    T call(std::function<T()> work, T fallback) {
        auto promise = std::make_shared<std::promise<T>>();
        std::future<T> result = promise->get_future();
        {
            std::lock_guard<std::mutex> lock(tasks_m_);
            if (stop_)
                return fallback;
            tasks_.push_back([promise, work = std::move(work)] {
                try {
                    promise->set_value(work());
                } catch (...) {
                    promise->set_exception(std::current_exception());
                }
            });
        }
        wake();
        try {
            return result.get();
        } catch (...) {
            return fallback;
        }
    }

    void wake() {
        char one = 1;
        ssize_t n = ::write(wake_[1], &one, 1);
        (void)n;
    }

    void loop() {
        for (;;) {
            std::deque<std::function<void()>> work;
            {
                std::lock_guard<std::mutex> lock(tasks_m_);
                if (stop_)
                    return;
                work.swap(tasks_);
            }
            for (auto& task : work)
                task();
            while (XPending(dpy_)) {
                XEvent ev;
                XNextEvent(dpy_, &ev);
                dispatch(ev);
            }
            drop_stale_pieces();
            pollfd fds[2] = {{ConnectionNumber(dpy_), POLLIN, 0}, {wake_[0], POLLIN, 0}};
            ::poll(fds, 2, 1000);
            char drain[64];
            while (::read(wake_[0], drain, sizeof drain) > 0) {
            }
        }
    }

    // A program may change what it offers without taking the selection again (Tk keeps it
    // from one copy to the next), which XFixes does not report: the content of another
    // program's selection is compared with what it was at the last look.
    bool probe() {
        if (owned_ || XGetSelectionOwner(dpy_, clipboard_) == None) {
            known_ = false;
            return true;
        }
        std::string seen;
        for (const auto& p : read_files())
            seen += p.string() + '\n';
        seen += '\0' + read_text().value_or("");
        size_t print = std::hash<std::string>{}(seen);
        if (known_ && print != print_)
            ++seq_;
        print_ = print;
        known_ = true;
        return true;
    }

    void dispatch(XEvent& ev) {
        if (ev.type == fixes_event_ + XFixesSelectionNotify) {
            auto& change = reinterpret_cast<XFixesSelectionNotifyEvent&>(ev);
            // Another program copied (or the owner went away); this object's own writes
            // were counted when it took the selection.
            if (change.selection == clipboard_ && change.owner != win_)
                ++seq_;
            return;
        }
        if (ev.type == SelectionClear && ev.xselectionclear.selection == clipboard_) {
            owned_ = false;
            offer_ = {};
        } else if (ev.type == SelectionRequest) {
            serve(ev.xselectionrequest);
        } else if (ev.type == PropertyNotify && ev.xproperty.window != win_ &&
                   ev.xproperty.state == PropertyDelete) {
            next_piece(ev.xproperty);
        }
    }

    void serve(const XSelectionRequestEvent& req) {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = dpy_;
        reply.requestor = req.requestor;
        reply.selection = req.selection;
        reply.target = req.target;
        reply.time = req.time;
        reply.property = None;
        // Clients of old conventions name no property: the target is the property then.
        Atom property = req.property == None ? req.target : req.property;
        if (req.selection == clipboard_ && owned_ && (req.time == CurrentTime || req.time >= own_time_) &&
            answer(req.requestor, req.target, property))
            reply.property = property;
        XSendEvent(dpy_, req.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(dpy_);
    }

    bool answer(Window requestor, Atom target, Atom property) {
        if (target == targets_) {
            std::vector<long> list = {static_cast<long>(targets_), static_cast<long>(timestamp_),
                                      static_cast<long>(utf8_),    static_cast<long>(text_plain_),
                                      static_cast<long>(text_),    static_cast<long>(XA_STRING)};
            if (offer_.is_files) {
                list.push_back(static_cast<long>(uri_list_));
                list.push_back(static_cast<long>(gnome_files_));
            }
            XChangeProperty(dpy_, requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(list.data()), static_cast<int>(list.size()));
            return true;
        }
        if (target == timestamp_) {
            long stamp = static_cast<long>(own_time_);
            XChangeProperty(dpy_, requestor, property, XA_INTEGER, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&stamp), 1);
            return true;
        }
        std::string data;
        Atom type = target;
        if (target == utf8_ || target == text_plain_ || target == text_) {
            data = offer_.text;
            type = target == text_ ? utf8_ : target;
        } else if (target == XA_STRING) {
            data = latin1_of_utf8(offer_.text);
        } else if (offer_.is_files && target == uri_list_) {
            data = clipboard_uri_list(offer_.files);
        } else if (offer_.is_files && target == gnome_files_) {
            data = gnome_copied_files(offer_.files);
        } else {
            return false;
        }
        if (data.size() > kWholeAnswer) {
            // In pieces: the size first, then each piece once the reader deleted the last.
            XSelectInput(dpy_, requestor, PropertyChangeMask);
            long size = static_cast<long>(data.size());
            XChangeProperty(dpy_, requestor, property, incr_, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&size), 1);
            outgoing_.push_back({requestor, property, type, std::move(data), 0, Clock::now()});
            return true;
        }
        XChangeProperty(dpy_, requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
        return true;
    }

    // The reader deleted the property of a transfer in pieces: the next piece, or the empty
    // one that ends it.
    void next_piece(const XPropertyEvent& ev) {
        for (auto it = outgoing_.begin(); it != outgoing_.end(); ++it) {
            if (it->requestor != ev.window || it->property != ev.atom)
                continue;
            size_t n = std::min(kAnswerPiece, it->data.size() - it->at);
            XChangeProperty(dpy_, it->requestor, it->property, it->type, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(it->data.data() + it->at), static_cast<int>(n));
            it->at += n;
            it->last = Clock::now();
            if (n == 0) {
                XSelectInput(dpy_, it->requestor, NoEventMask);
                outgoing_.erase(it);
            }
            XFlush(dpy_);
            return;
        }
    }

    void drop_stale_pieces() {
        auto now = Clock::now();
        for (auto it = outgoing_.begin(); it != outgoing_.end();)
            if (now - it->last > kPieceLimit) {
                XSelectInput(dpy_, it->requestor, NoEventMask);
                it = outgoing_.erase(it);
            } else {
                ++it;
            }
    }

    // Waits until `deadline` for an event that `want` takes; every other event is handled
    // meanwhile, so this clipboard keeps answering while it reads.
    bool wait_event(const std::function<bool(const XEvent&)>& want, XEvent& out, Clock::time_point deadline) {
        for (;;) {
            while (XPending(dpy_)) {
                XNextEvent(dpy_, &out);
                if (want(out))
                    return true;
                dispatch(out);
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return false;
            pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
            ::poll(&fd, 1, static_cast<int>(left));
        }
    }

    // The server's time now (for taking the selection), from a change of a property.
    Time server_time() {
        XChangeProperty(dpy_, win_, stamp_, XA_STRING, 8, PropModeAppend, nullptr, 0);
        XEvent ev;
        auto is_stamp = [this](const XEvent& e) {
            return e.type == PropertyNotify && e.xproperty.window == win_ && e.xproperty.atom == stamp_;
        };
        return wait_event(is_stamp, ev, Clock::now() + kAnswerLimit) ? ev.xproperty.time : CurrentTime;
    }

    bool own(Offer offer) {
        Time stamp = server_time();
        XSetSelectionOwner(dpy_, clipboard_, win_, stamp);
        if (XGetSelectionOwner(dpy_, clipboard_) != win_)
            return false;
        offer_ = std::move(offer);
        owned_ = true;
        own_time_ = stamp;
        ++seq_;
        return true;
    }

    // The whole of this window's property (read in parts, then deleted); nullopt when it is
    // missing or too large.
    std::optional<std::string> take_property(Atom* type, int* format) {
        std::string out;
        long offset = 0;
        for (;;) {
            Atom t = None;
            int f = 0;
            unsigned long n = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(dpy_, win_, prop_, offset, 1L << 20, False, AnyPropertyType, &t, &f, &n,
                                   &after, &data) != Success)
                return std::nullopt;
            size_t unit = f == 8 ? 1 : f == 16 ? sizeof(short) : sizeof(long);
            if (data) {
                out.append(reinterpret_cast<const char*>(data), n * unit);
                XFree(data);
            }
            *type = t;
            *format = f;
            if (t == None)
                return std::nullopt;
            if (out.size() > kMaxRead) {
                XDeleteProperty(dpy_, win_, prop_);
                return std::nullopt;
            }
            if (after == 0)
                break;
            offset += static_cast<long>(n) * f / 32;
        }
        XDeleteProperty(dpy_, win_, prop_);
        return out;
    }

    // A large answer in pieces: each piece is a new value of the property, an empty one ends.
    std::optional<std::string> take_pieces(Atom* type) {
        std::string out;
        auto is_piece = [this](const XEvent& e) {
            return e.type == PropertyNotify && e.xproperty.window == win_ && e.xproperty.atom == prop_ &&
                   e.xproperty.state == PropertyNewValue;
        };
        for (;;) {
            XEvent ev;
            if (!wait_event(is_piece, ev, Clock::now() + kAnswerLimit))
                return std::nullopt;
            int format = 0;
            std::optional<std::string> piece = take_property(type, &format);
            if (!piece || out.size() + piece->size() > kMaxRead)
                return std::nullopt;
            if (piece->empty())
                return out;
            out += *piece;
        }
    }

    // The owner's answer for `target`, with its type.
    std::optional<std::string> convert(Atom target, Atom* type) {
        XDeleteProperty(dpy_, win_, prop_);
        XConvertSelection(dpy_, clipboard_, target, prop_, win_, CurrentTime);
        XEvent ev;
        auto is_answer = [this, target](const XEvent& e) {
            return e.type == SelectionNotify && e.xselection.requestor == win_ &&
                   e.xselection.selection == clipboard_ && e.xselection.target == target;
        };
        if (!wait_event(is_answer, ev, Clock::now() + kAnswerLimit)) {
            silent_owner_ = true;
            return std::nullopt;
        }
        if (ev.xselection.property == None)
            return std::nullopt;
        int format = 0;
        std::optional<std::string> data = take_property(type, &format);
        if (data && *type == incr_)
            return take_pieces(type);
        return data;
    }

    // The targets the owner offers; empty when it names none.
    std::vector<Atom> offered() {
        Atom type = None;
        std::optional<std::string> data = convert(targets_, &type);
        std::vector<Atom> out;
        if (!data || type != XA_ATOM)
            return out;
        const long* list = reinterpret_cast<const long*>(data->data());
        for (size_t i = 0; i < data->size() / sizeof(long); ++i)
            out.push_back(static_cast<Atom>(list[i]));
        return out;
    }

    std::optional<std::string> read_text() {
        if (owned_)
            return offer_.text;
        if (XGetSelectionOwner(dpy_, clipboard_) == None)
            return std::nullopt;
        silent_owner_ = false;
        std::vector<Atom> targets = offered();
        if (silent_owner_)
            return std::nullopt;
        auto may = [&targets](Atom a) {
            return targets.empty() || std::find(targets.begin(), targets.end(), a) != targets.end();
        };
        Atom type = None;
        for (Atom a : {utf8_, text_plain_})
            if (may(a))
                if (std::optional<std::string> t = convert(a, &type))
                    return t;
        if (may(XA_STRING))
            if (std::optional<std::string> t = convert(XA_STRING, &type))
                return utf8_of_latin1(*t);
        return std::nullopt;
    }

    std::vector<std::filesystem::path> read_files() {
        if (owned_)
            return offer_.files;
        if (XGetSelectionOwner(dpy_, clipboard_) == None)
            return {};
        std::vector<Atom> targets = offered();
        Atom type = None;
        for (Atom a : {gnome_files_, uri_list_})
            if (std::find(targets.begin(), targets.end(), a) != targets.end())
                if (std::optional<std::string> list = convert(a, &type)) {
                    std::vector<std::filesystem::path> paths = clipboard_paths_of_uris(*list);
                    if (!paths.empty())
                        return paths;
                }
        return {};
    }

    Display* dpy_ = nullptr;
    Window win_ = 0;
    int fixes_event_ = 0;
    Atom clipboard_, targets_, timestamp_, utf8_, text_plain_, text_, incr_, uri_list_, gnome_files_, prop_,
        stamp_;
    // Answers on their way in pieces.
    struct Outgoing {
        Window requestor;
        Atom property;
        Atom type;
        std::string data;
        size_t at;
        Clock::time_point last;
    };
    std::vector<Outgoing> outgoing_;
    std::atomic<uint32_t> seq_{0};
    // Only the clipboard's thread touches these.
    bool owned_ = false;
    Time own_time_ = 0;
    Offer offer_;
    bool silent_owner_ = false;
    // The content of another program's selection at the last look.
    size_t print_ = 0;
    bool known_ = false;

    int wake_[2] = {-1, -1};
    std::mutex tasks_m_;
    std::deque<std::function<void()>> tasks_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace

std::unique_ptr<Clipboard> make_x11_clipboard(const std::string& display) {
    return std::make_unique<X11Clipboard>(display);
}

}  // namespace varokan::platform
