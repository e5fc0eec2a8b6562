// The XTest poster typing into small X clients of the test's own that answer
// the window ping in different ways, or not at all.
#include "DictationCore/Text/Utf8.h"
#include "Platform/Input/XTestKeyPoster.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <poll.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace quillotte::platform {
namespace {

using namespace std::chrono_literals;

// A top-level window on a connection and thread of its own that writes down
// the characters of the keys it is sent. Like a toolkit, it reads the whole
// key map again when told that it changed, as the map is at that moment, and
// looks each key up in the map it read last: a client that gets to a key
// late may already hold a map in which the key means something else.
class TestClient {
public:
    enum class Answer {
        // Sends the answer to the root window for those who listen for its
        // children's changes, as GTK does.
        toSubstructure,
        // For those who listen for the root window's own changes, as Qt does.
        toStructure,
        // Lists _NET_WM_PING and never answers.
        never,
        // Does not list _NET_WM_PING.
        notListed,
    };

    TestClient(Answer answer, std::chrono::milliseconds perKey) : answer_(answer), perKey_(perKey) {
        // A client of the core protocol alone, told of every change of the
        // key map; Xlib would otherwise take the keyboard extension's
        // notices itself and bring its map up to date key by key.
        XkbIgnoreExtension(True);
        display_ = XOpenDisplay(nullptr);
        XkbIgnoreExtension(False);
        if (!display_) return;
        const Window root = DefaultRootWindow(display_);
        window_ = XCreateSimpleWindow(display_, root, 0, 0, 200, 100, 0, 0, 0);
        XSelectInput(display_, window_, KeyPressMask | FocusChangeMask);
        protocols_ = XInternAtom(display_, "WM_PROTOCOLS", False);
        ping_ = XInternAtom(display_, "_NET_WM_PING", False);
        Atom listed[] = {XInternAtom(display_, "WM_DELETE_WINDOW", False), ping_};
        XSetWMProtocols(display_, window_, listed, answer == Answer::notListed ? 1 : 2);
        XMapWindow(display_, window_);
        XSync(display_, False);
        readKeymap();
        thread_ = std::thread([this] { run(); });
    }

    ~TestClient() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (!display_) return;
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }

    bool isOpen() const { return display_ != nullptr; }
    unsigned long window() const { return window_; }
    bool hasFocus() const { return focused_; }
    int pingsSeen() const { return pings_; }
    std::string typed() {
        std::lock_guard lock(mutex_);
        return typed_;
    }

private:
    void run() {
        while (!stop_) {
            if (!XPending(display_)) {
                pollfd readable{ConnectionNumber(display_), POLLIN, 0};
                poll(&readable, 1, 20);
                continue;
            }
            XEvent event;
            XNextEvent(display_, &event);
            switch (event.type) {
            case MappingNotify:
                readKeymap();
                break;
            case FocusIn:
                focused_ = true;
                break;
            case KeyPress:
                read(event.xkey);
                break;
            case ClientMessage:
                answer(event);
                break;
            default:
                break;
            }
        }
    }

    void readKeymap() {
        XDisplayKeycodes(display_, &minCode_, &maxCode_);
        int per = 0;
        KeySym* syms = XGetKeyboardMapping(display_, static_cast<KeyCode>(minCode_), maxCode_ - minCode_ + 1, &per);
        keymap_.assign(syms, syms + static_cast<std::size_t>(per * (maxCode_ - minCode_ + 1)));
        perCode_ = per;
        XFree(syms);
    }

    void read(const XKeyEvent& key) {
        // A busy client gets to each key late.
        std::this_thread::sleep_for(perKey_);
        const int code = static_cast<int>(key.keycode);
        if (code < minCode_ || code > maxCode_) return;
        const int level = (key.state & ShiftMask) && perCode_ > 1 ? 1 : 0;
        const KeySym sym = keymap_[static_cast<std::size_t>((code - minCode_) * perCode_ + level)];
        std::string character;
        if (sym == XK_Return)
            character = "\n";
        else if (sym >= 0x20 && sym <= 0xFF)
            character = encodeScalar(static_cast<UnicodeScalar>(sym));
        else if ((sym & 0xFF000000) == 0x01000000)
            character = encodeScalar(static_cast<UnicodeScalar>(sym & 0xFFFFFF));
        else if (sym == XK_Shift_L || sym == XK_Shift_R)
            return;
        else
            character = "?"; // nothing, or a key of another kind
        std::lock_guard lock(mutex_);
        typed_ += character;
    }

    void answer(const XEvent& event) {
        if (event.xclient.message_type != protocols_ || static_cast<Atom>(event.xclient.data.l[0]) != ping_) return;
        ++pings_;
        if (answer_ == Answer::never || answer_ == Answer::notListed) return;
        XEvent reply = event;
        reply.xclient.window = DefaultRootWindow(display_);
        const long mask = answer_ == Answer::toSubstructure ? SubstructureNotifyMask | SubstructureRedirectMask
                                                            : StructureNotifyMask | SubstructureRedirectMask;
        XSendEvent(display_, reply.xclient.window, False, mask, &reply);
        XFlush(display_);
    }

    Answer answer_;
    std::chrono::milliseconds perKey_;
    Display* display_ = nullptr;
    Window window_ = 0;
    Atom protocols_ = 0;
    Atom ping_ = 0;
    std::vector<KeySym> keymap_;
    int minCode_ = 8;
    int maxCode_ = 255;
    int perCode_ = 1;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> focused_{false};
    std::atomic<int> pings_{0};
    std::mutex mutex_;
    std::string typed_;
};

struct ClientCase {
    const char* name;
    TestClient::Answer answer;
    std::chrono::milliseconds perKey;
};

class XTestKeyPosterDesktopTest : public ::testing::TestWithParam<ClientCase> {};

// 27 characters the US key map lacks, more than the 16 spare keys: some
// spare keys are mapped anew in the middle of the text. A client that
// answers the ping late, because it is busy, is waited for, and reads every
// key right; one that never answers, or cannot be asked, holds the text up
// for no more than a short while, however long the catch-up limit.
TEST_P(XTestKeyPosterDesktopTest, TypesEveryCharacterWithoutWaitingForAnAnswerThatNeverComes) {
    const ClientCase& row = GetParam();
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    TestClient client(row.answer, row.perKey);
    ASSERT_TRUE(client.isOpen());
    testing::eventually([&] {
        desktop->makeFrontmost(client.window());
        return client.hasFocus();
    });
    ASSERT_TRUE(client.hasFocus());
    constexpr auto catchUpLimit = 30s;
    auto keys = XTestKeyPoster::create(nullptr, 100ms, catchUpLimit, 1s);
    ASSERT_TRUE(keys);

    const std::string text = "Grüße αβγδεζηθικλμνξοπρστυφχψω ✓ done";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(keys->typeText(text));
    keys->restoreKeymap();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, catchUpLimit / 3);
    EXPECT_FALSE(keys->keymapNeedsRestore());

    const std::size_t characters = decodeScalars(text).size();
    testing::eventually([&] { return decodeScalars(client.typed()).size() >= characters; }, 30s);
    EXPECT_EQ(client.typed(), text);
    if (row.answer == TestClient::Answer::notListed)
        EXPECT_EQ(client.pingsSeen(), 0);
    else
        EXPECT_GT(client.pingsSeen(), 0);
}

INSTANTIATE_TEST_SUITE_P(Clients, XTestKeyPosterDesktopTest,
                         ::testing::Values(ClientCase{"answersLikeGtk", TestClient::Answer::toSubstructure, 0ms},
                                           ClientCase{"answersLikeQt", TestClient::Answer::toStructure, 0ms},
                                           ClientCase{"busyAnswersLate", TestClient::Answer::toSubstructure, 40ms},
                                           ClientCase{"busyLikeQtAnswersLate", TestClient::Answer::toStructure, 40ms},
                                           ClientCase{"neverAnswers", TestClient::Answer::never, 0ms},
                                           ClientCase{"doesNotListThePing", TestClient::Answer::notListed, 0ms}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillotte::platform
