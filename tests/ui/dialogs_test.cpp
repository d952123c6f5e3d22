/*
 * Drives message boxes, file dialogs and the clipboard on a live Tk and X display. A dialog call
 * does not return until it is answered, so each test first registers what to do once the window
 * appears (answer_box, when_shown), then makes the call, and checks afterwards what the handler
 * recorded. Where no window is needed, the tests look at the word lists built for Tk instead.
 * Clipboard exchange needs a second X client, which runs on its own thread while the test thread
 * keeps Tk's events going.
 */
#include "ui/dialogs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/screen_capture.h"
#include "tests/ui/message_box_answer.h"
#include "tests/ui/screenshot_folder.h"
#include "tests/ui/ui_fixture.h"
#include "ui/frame.h"

// After the widget headers: Xlib's macros (RootWindow...) would rename their names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace varokan::ui::testing {

namespace {

// A picture of a dialog window, next to the fixture's screenshots.
void dialog_screenshot(const std::string& path, const std::string& name) {
    const std::filesystem::path out = varokan::testing::screenshot_folder();
    Tk::get().update();
    // `winfo id` gives a hexadecimal number such as 0x1c00007; base 16 accepts the 0x prefix.
    platform::capture_png(std::stoull(Tk::get().call({"winfo", "id", path}), nullptr, 16),
                          (out / (name + ".png")).string());
}

// Answers the box as answer_box does, with a picture of the three-button kind.
void answer_box_seen(const std::string& w, const std::string& press, Seen* seen) {
    // Two of the message box cases have three buttons, and both give their picture the same name.
    answer_box(w, press, seen, [w](const Seen& s) {
        if (s.buttons.size() == 3) dialog_screenshot(w, "dialogs_yes_no_cancel");
    });
}

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        path = std::filesystem::temp_directory_path() /
               ("varokan-dialogs-" + std::to_string(::getpid()));
        // An ended run with the same process id may have left files here. A missing folder is no
        // error for remove_all.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path / "arxiv");
        // The unnamed stream closes at the end of the statement, so the file is complete before a
        // dialog lists the folder.
        std::ofstream(path / "satış.csv") << "ad;qiymət\n";
        std::ofstream(path / "qeyd.txt") << "qeyd\n";
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// Another program on the same display, on a thread of its own with its own connection,
// that reads the clipboard or offers text on it while this thread runs Tk's events.
class OtherProgram {
  public:
    // What the program gets when it pastes (UTF8_STRING); "?" when nobody answered.
    static std::string paste() {
        std::string result = "?";
        // Tells the test thread when to stop running Tk's events. `result` needs no lock: only the
        // other thread touches it until the join.
        std::atomic<bool> done{false};
        std::thread t([&] {
            Display* d = XOpenDisplay(nullptr);
            // This window is never mapped. It only gives the owner a place to put the text and an
            // address for the SelectionNotify event.
            const ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
            const Atom clip = XInternAtom(d, "CLIPBOARD", False),
                       utf8 = XInternAtom(d, "UTF8_STRING", False),
                       prop = XInternAtom(d, "VR_PASTE", False);
            XConvertSelection(d, clip, utf8, prop, w, CurrentTime);
            XFlush(d);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            // XNextEvent would block with no time limit, so it is called only when XPending
            // reports an event; that way the five seconds hold even if no answer comes.
            while (std::chrono::steady_clock::now() < until) {
                XEvent ev;
                if (!XPending(d)) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    continue;
                }
                XNextEvent(d, &ev);
                if (ev.type != SelectionNotify) continue;
                // An answer has arrived. From here an empty result means refused or empty text,
                // while "?" is left for no answer at all.
                result.clear();
                // A property of None is how the selection's owner refuses a request.
                if (ev.xselection.property != None) {
                    Atom type;
                    int format;
                    unsigned long n, rest;
                    unsigned char* data = nullptr;
                    // The length counts units of 4 bytes, so 1 << 20 asks for up to 4 MiB. `n`
                    // comes back in items, which are bytes for UTF8_STRING's 8-bit format.
                    XGetWindowProperty(d, w, prop, 0, 1 << 20, False, AnyPropertyType, &type,
                                       &format, &n, &rest, &data);
                    if (data) result.assign(reinterpret_cast<char*>(data), n);
                    if (data) XFree(data);
                }
                break;
            }
            XDestroyWindow(d, w);
            XCloseDisplay(d);
            done = true;
        });
        // When Tk owns the clipboard, it can answer the other thread's request only while its
        // events are being run. Joining at once would block this thread and leave the paste to its
        // timeout.
        while (!done) {
            Tk::get().update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        t.join();
        return result;
    }

    // Takes the clipboard and offers `text` as UTF8_STRING until the object ends.
    explicit OtherProgram(const std::string& text) : text_(text) {
        // The thread holds a reference to this local, which is sound because the constructor waits
        // for it to become true and the thread does not touch it after setting it.
        std::atomic<bool> ready{false};
        thread_ = std::thread([this, &ready] {
            Display* d = XOpenDisplay(nullptr);
            const ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
            const Atom clip = XInternAtom(d, "CLIPBOARD", False),
                       utf8 = XInternAtom(d, "UTF8_STRING", False);
            XSetSelectionOwner(d, clip, w, CurrentTime);
            // XSync waits until the server has handled the ownership request. Without it the
            // constructor could return while the clipboard still belongs to the previous owner.
            XSync(d, False);
            ready = true;
            while (!stop_) {
                // The loop polls instead of blocking in XNextEvent, so that it notices stop_ even
                // when no more events arrive.
                if (!XPending(d)) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    continue;
                }
                XEvent ev;
                XNextEvent(d, &ev);
                if (ev.type != SelectionRequest) continue;
                const XSelectionRequestEvent& req = ev.xselectionrequest;
                // The reply repeats the selection, target and time of the request, by which the
                // requestor can tell which question is being answered.
                XSelectionEvent reply{};
                reply.type = SelectionNotify;
                reply.requestor = req.requestor;
                reply.selection = req.selection;
                reply.target = req.target;
                reply.time = req.time;
                // None means refused, and stays so for every target other than UTF8_STRING,
                // including a question about which targets are on offer.
                reply.property = None;
                if (req.target == utf8) {
                    // The text must be in the property before the event is sent, since the
                    // requestor reads it as soon as it is notified.
                    XChangeProperty(d, req.requestor, req.property, utf8, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(text_.data()),
                                    static_cast<int>(text_.size()));
                    reply.property = req.property;
                }
                // With an event mask of 0 the event goes to the client that created the requestor
                // window.
                XSendEvent(d, req.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
                XFlush(d);
            }
            XDestroyWindow(d, w);
            XCloseDisplay(d);
        });
        while (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~OtherProgram() {
        // The flag must be set before the join, or the thread's loop would never end. The join
        // also keeps text_ and stop_ alive for as long as the thread reads them.
        stop_ = true;
        thread_.join();
    }

  private:
    std::string text_;
    // Written by the test thread and read by the serving thread, hence atomic.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

using Dialogs = UiTest;

TEST_F(Dialogs, MessageBoxesShowTheirTextsAndAnswerByTheButtonPressed) {
    // Each special piece would show if Tcl evaluated the text: [exit] would end the program,
    // $total would read a variable, and the backslash with n would turn into a line break. The
    // emoji lies outside the 16-bit range.
    const std::string tricky = "Silinsin? [exit] $total {x} \\n — 12,50 ₼ 📴";
    // One box and its answer. `ask` opens the box and turns its result into a word, `press` is a
    // button's name, <Escape> or close, and `buttons` lists name:caption pairs in order.
    struct Case {
        std::string what;
        std::function<std::string()> ask;
        std::string press;
        std::string answer;
        std::string icon;
        std::vector<std::string> buttons;
        std::string default_button;
    };
    auto yes_no = [](bool v) { return std::string(v ? "bəli" : "xeyr"); };
    // No value means cancelled, so it is tested before the optional is read.
    auto three = [](std::optional<bool> v) {
        return std::string(!v ? "ləğv" : *v ? "bəli" : "xeyr");
    };
    const Case cases[] = {
        {"info",
         [&] {
             // This call has no result to compare, so a fixed "-" stands in for one.
             show_info(root.get(), "Məlumat", tricky);
             return std::string("-");
         },
         "ok",
         "-",
         "::tk::icons::information",
         {"ok:OK"},
         "ok"},
        {"error",
         [&] {
             show_error(root.get(), "Xəta", tricky);
             return std::string("-");
         },
         "<Escape>",
         "-",
         "::tk::icons::error",
         {"ok:OK"},
         "ok"},
        {"warning",
         [&] {
             // Without a parent the box still appears at the main window's path, the same one the
             // loop below waits for.
             show_warning(nullptr, "Diqqət", tricky);
             return std::string("-");
         },
         "close",
         "-",
         "::tk::icons::warning",
         {"ok:OK"},
         "ok"},
        {"yes/no, No first",
         [&] { return yes_no(ask_yes_no(root.get(), "Sual", tricky, Choice::No)); },
         "yes",
         "bəli",
         "::tk::icons::question",
         {"yes:Bəli", "no:Xeyr"},
         "no"},
        {"yes/no closed",
         [&] { return yes_no(ask_yes_no(root.get(), "Sual", tricky)); },
         "close",
         "xeyr",
         "::tk::icons::question",
         {"yes:Bəli", "no:Xeyr"},
         "yes"},
        {"yes/no/cancel no",
         [&] { return three(ask_yes_no_cancel(root.get(), "Saxla", tricky)); },
         "no",
         "xeyr",
         "::tk::icons::question",
         {"yes:Bəli", "no:Xeyr", "cancel:Ləğv et"},
         "yes"},
        {"yes/no/cancel escape",
         [&] {
             // Here the default button and the icon are given explicitly; the case before this one
             // leaves both out and gets yes and the question icon.
             return three(
                 ask_yes_no_cancel(root.get(), "Saxla", tricky, Choice::Cancel, Icon::Warning));
         },
         "<Escape>",
         "ləğv",
         "::tk::icons::warning",
         {"yes:Bəli", "no:Xeyr", "cancel:Ləğv et"},
         "cancel"},
        {"retry/cancel retry",
         [&] { return yes_no(ask_retry_cancel(root.get(), "Printer", tricky)); },
         "retry",
         "bəli",
         "::tk::icons::warning",
         {"retry:Təkrarla", "cancel:Ləğv et"},
         "retry"},
        {"retry/cancel cancel",
         [&] { return yes_no(ask_retry_cancel(root.get(), "Printer", tricky)); },
         "cancel",
         "xeyr",
         "::tk::icons::warning",
         {"retry:Təkrarla", "cancel:Ləğv et"},
         "retry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seen seen;
        // The answer must be registered before c.ask(), which does not return until the box is
        // closed.
        answer_box_seen(".__tk__messagebox", c.press, &seen);
        EXPECT_EQ(c.ask(), c.answer);
        EXPECT_EQ(seen.message, tricky);  // shown as it is, nothing run
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.buttons, c.buttons);
        EXPECT_EQ(seen.default_button, c.default_button);
        // The box must be gone before the next round, which waits for a window of the same path.
        EXPECT_EQ(tk({"winfo", "exists", ".__tk__messagebox"}), "0");
    }
    // No variable of this name exists, so substituting $total would have been an error, not a
    // silent replacement.
    EXPECT_EQ(tk({"info", "exists", "total"}), "0");
    EXPECT_EQ(Tk::get().errors_reported(), 0);
}

TEST_F(Dialogs, AMessageBoxSitsOnItsParentsWindowOrTheMainOneWhenThatEnded) {
    auto* dialog = root->make<Toplevel>();
    // The parent handed to the box is a frame, not a window, so the box has to find the Toplevel
    // around it. The path awaited below begins with the dialog's path for that reason.
    auto* inside = dialog->make<Frame>();
    inside->pack();
    settle();
    Seen seen;
    answer_box(dialog->path() + ".__tk__messagebox", "ok", &seen);
    const Choice c =
        message_box({inside, "Başlıq {1}", "Mətn", "Ətraflı: $x", Icon::Error, Buttons::Ok, {}});
    EXPECT_EQ(c, Choice::Ok);
    EXPECT_EQ(seen.title, "Başlıq {1}");
    EXPECT_EQ(seen.detail, "Ətraflı: $x");

    // The parent's window has ended (the objects live on): the main window holds the box.
    tk({"destroy", dialog->path()});
    // Only the command's words are built here and no box opens. The first word is the command, so
    // -parent and its value come at 1 and 2; "." is Tk's main window.
    const std::vector<std::string> words =
        message_box_words({inside, "", "Mətn", "", Icon::Info, Buttons::Ok, {}});
    EXPECT_EQ(words[1], "-parent");
    EXPECT_EQ(words[2], ".");
}

TEST_F(Dialogs, ADefaultButtonThatIsNotInTheSetIsLeftOut) {
    // `kept` says whether `wanted` is one of the set's buttons: No belongs to YesNo and stays,
    // Cancel does not and is dropped.
    struct Case {
        Buttons buttons;
        Choice wanted;
        bool kept;
    };
    for (const Case& c :
         {Case{Buttons::YesNo, Choice::No, true}, Case{Buttons::YesNo, Choice::Cancel, false},
          Case{Buttons::Ok, Choice::Yes, false}, Case{Buttons::RetryCancel, Choice::Cancel, true},
          Case{Buttons::AbortRetryIgnore, Choice::Ignore, true}}) {
        const auto words =
            message_box_words({nullptr, "t", "m", "", Icon::Question, c.buttons, c.wanted});
        const bool has = std::find(words.begin(), words.end(), "-default") != words.end();
        EXPECT_EQ(has, c.kept) << int(c.buttons) << " " << int(c.wanted);
    }
    // Tk would have refused such a default; the box still opens and answers.
    Seen seen;
    // Retry is not a button of YesNo, so no default is passed, and the box is expected to make its
    // first button, yes, the default.
    answer_box(".__tk__messagebox", "yes", &seen);
    EXPECT_EQ(
        message_box({root.get(), "t", "m", "", Icon::Question, Buttons::YesNo, Choice::Retry}),
        Choice::Yes);
    EXPECT_EQ(seen.default_button, "yes");
}

TEST_F(Dialogs, FileTypesReachTkAsNestedListsWhateverTheirLabels) {
    FileDialog d;
    // The label holds braces and brackets, which would break the list if it were pasted together
    // as plain text. The second type has no patterns, which means every file.
    d.filetypes = {{"Cədvəllər {CSV} [1]", {".csv", ".tsv"}}, {"Hamısı", {}}};
    const auto words = file_dialog_words("tk_getOpenFile", d);
    auto at = std::find(words.begin(), words.end(), "-filetypes");
    // Stops the test before at + 1 is read, which would be out of range if the word were missing.
    ASSERT_NE(at, words.end());
    const std::string types = *(at + 1);
    // Tcl's own list commands take the value apart, so this tests what Tk will see: two types,
    // each a label followed by its patterns.
    EXPECT_EQ(tk({"llength", types}), "2");
    EXPECT_EQ(tk({"lindex", types, 0, 0}), "Cədvəllər {CSV} [1]");
    EXPECT_EQ(tk({"lindex", types, 0, 1}), ".csv .tsv");
    EXPECT_EQ(tk({"lindex", types, 1, 1}), "*");
    // A folder that does not exist is not passed on.
    d.initialdir = "/yoxdur/heç/vaxt";
    const auto later = file_dialog_words("tk_getSaveFile", d);
    EXPECT_EQ(std::find(later.begin(), later.end(), "-initialdir"), later.end());
}

TEST_F(Dialogs, FileDialogsGiveThePathChosenOrNothingWhenCancelled) {
    TempDir dir;
    const std::string w = ".__tk_filedialog";
    FileDialog open{root.get(), "Fayl seçin [1]", {{"Cədvəllər", {".csv"}}, {"Hamısı", {}}}, "",
                    "",         dir.path.string()};
    // The handlers fill these while the dialog is open; they are checked once the call has
    // returned.
    std::string title, ok_caption, type_caption;
    when_shown(w, [&] {
        title = tk({"wm", "title", w});
        ok_caption = tk({w + ".contents.f2.ok", "cget", "-text"});
        type_caption = tk({w + ".contents.f2.menu", "cget", "-text"});
        dialog_screenshot(w, "dialogs_open_file");
        // The entry is emptied first, so that the typed name is not added to text already there.
        tk({w + ".contents.f2.ent", "delete", 0, "end"});
        tk({w + ".contents.f2.ent", "insert", 0, "satış.csv"});
        tk({w + ".contents.f2.ok", "invoke"});
    });
    EXPECT_EQ(ask_open_file(open), (dir.path / "satış.csv").string());
    EXPECT_EQ(title, "Fayl seçin [1]");
    EXPECT_EQ(ok_caption, "Aç");
    // rfind with position 0 tests only the beginning, as the caption may go on after the label.
    EXPECT_EQ(type_caption.rfind("Cədvəllər", 0), 0u) << type_caption;

    when_shown(w, [&] { tk({w + ".contents.f2.cancel", "invoke"}); });
    EXPECT_EQ(ask_open_file(open), "");

    // Saving: the typed name gets the default extension.
    FileDialog save{root.get(), "",        {{"Cədvəllər", {".csv"}}},
                    ".csv",     "hesabat", dir.path.string()};
    // The name entry is left alone: the starting name "hesabat" and the extension ".csv" must give
    // hesabat.csv.
    when_shown(w, [&] {
        title = tk({"wm", "title", w});
        ok_caption = tk({w + ".contents.f2.ok", "cget", "-text"});
        tk({w + ".contents.f2.ok", "invoke"});
    });
    EXPECT_EQ(ask_save_file(save), (dir.path / "hesabat.csv").string());
    // The dialog was given an empty title, so this is the default for saving.
    EXPECT_EQ(title, "Yadda saxla");
    EXPECT_EQ(ok_caption, "Yadda saxla");

    // A folder: OK takes the folder shown; cancel gives nothing.
    const std::string cw = ".__tk_choosedir";
    FileDialog folder{root.get(), "", {}, "", "", (dir.path / "arxiv").string()};
    when_shown(cw, [&] {
        title = tk({"wm", "title", cw});
        tk({cw + ".contents.f2.ent", "delete", 0, "end"});
        // The full path is typed, so the result does not depend on what the dialog preselects.
        tk({cw + ".contents.f2.ent", "insert", 0, (dir.path / "arxiv").string()});
        tk({cw + ".contents.f2.ok", "invoke"});
    });
    EXPECT_EQ(ask_directory(folder), (dir.path / "arxiv").string());
    EXPECT_EQ(title, "Qovluq seçin");
    when_shown(cw, [&] { tk({cw + ".contents.f2.cancel", "invoke"}); });
    EXPECT_EQ(ask_directory(folder), "");
    EXPECT_EQ(Tk::get().errors_reported(), 0);
}

TEST_F(Dialogs, TheClipboardGivesBackExactlyTheTextPut) {
    // The texts cover letters beyond ASCII, a leading dash that could pass for an option, Tcl's
    // special characters, line breaks and tabs, and the empty text.
    for (const std::string text :
         {"Çay, şəkər — 12,50 ₼ 📴", "-qiymət", "[exit] $x {y", "iki\nsətir\t", ""}) {
        clipboard_set(text);
        EXPECT_EQ(clipboard_get(), text);
    }
    tk({"clipboard", "clear"});
    EXPECT_EQ(clipboard_get(), "");
    // Something that is not text.
    tk({"clipboard", "append", "-type", "image/png", "--", "PNG"});
    // The clipboard now holds only an image/png entry, so a request for text finds nothing and
    // must give an empty string, not an error.
    EXPECT_EQ(clipboard_get(), "");
}

TEST_F(Dialogs, OtherProgramsPasteOurTextAndWePasteTheirs) {
    const std::string ours = "Qəbz №12 — 12,50 ₼ 🎁";
    clipboard_set(ours);
    EXPECT_EQ(OtherProgram::paste(), ours);

    const std::string theirs = "Sifariş: Çay ×2 🤖 ₼";
    OtherProgram other(theirs);
    settle();  // Tk learns that it no longer holds the clipboard
    // `other` lives to the end of the test, so its thread is still there to answer this request.
    EXPECT_EQ(clipboard_get(), theirs);
}

}  // namespace varokan::ui::testing
