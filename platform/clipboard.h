// The desktop's clipboard as remote help shares it with the viewer: text, and the files
// and folders a file manager copied. On X11 it is the CLIPBOARD selection, owned and read
// on a display connection and thread of its own (text as UTF8_STRING, file lists as
// text/uri-list and the file managers' x-special/gnome-copied-files); without a display,
// an in-process store with the same interface.
//
// Threads: every operation may be called from any thread; the X11 clipboard hands each one
// to its own thread and waits for it (a read that another program does not answer gives up
// after about a second).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace varokan::platform {

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // A number that changes whenever the clipboard's content changes (a copy in any program,
    // or a write through this object); only the equality of two readings means anything.
    virtual uint32_t seq() = 0;
    // The clipboard's text; nullopt when it holds none or the owner does not answer.
    virtual std::optional<std::string> text() = 0;
    // True when `text` is on the clipboard.
    virtual bool set_text(const std::string& text) = 0;
    // The full paths of the copied files and folders, in their order; empty when none.
    virtual std::vector<std::filesystem::path> files() = 0;
    // Puts `paths` on the clipboard as files copied (never cut), so that a paste in a file
    // manager copies them; true when they are on it.
    virtual bool set_files(const std::vector<std::filesystem::path>& paths) = 0;
};

// The in-process store: a text or a file list (a file list reads as text too, one path a
// line) and a change counter that each write raises by one.
std::unique_ptr<Clipboard> make_memory_clipboard();

// The CLIPBOARD selection of `display` ("" : DISPLAY of the environment). Throws
// std::runtime_error when the display cannot be opened or has no XFixes (which reports the
// other programs' copies).
std::unique_ptr<Clipboard> make_x11_clipboard(const std::string& display = "");

// text/uri-list of `paths`: "file://" and each path percent-encoded, each line ended by CR LF.
std::string clipboard_uri_list(const std::vector<std::filesystem::path>& paths);
// The local paths of a text/uri-list or x-special/gnome-copied-files text, in order: comment
// lines, the leading "copy" or "cut" line and URIs of other hosts or schemes left out.
std::vector<std::filesystem::path> clipboard_paths_of_uris(const std::string& text);

}  // namespace varokan::platform
