// The session and system bus backends against a real bus: the test
// desktop's session bus, which also stands in for the system bus here (the
// test owns logind's name on it, as logind owns it on the system bus).
#include "Platform/Workspace/DBusSingleInstance.h"
#include "Platform/Workspace/LogindWakeNotifier.h"
#include "Platform/tests/desktop/helpers/support/BusNameHolder.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"

#include <gtest/gtest.h>

#include <systemd/sd-bus.h>

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace quillotte::platform {
namespace {

using testing::eventually;

class DBusSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (!std::getenv("QUILLOTTE_DESKTOP") || !session) GTEST_SKIP() << "needs scripts/with-desktop.sh";
        sessionAddress_ = session;
    }

    // A connection of its own to the session bus, optionally owning `name`.
    sd_bus* connect(const char* name = nullptr) {
        sd_bus* bus = nullptr;
        EXPECT_GE(sd_bus_open_user(&bus), 0);
        if (bus && name) {
            EXPECT_GE(sd_bus_request_name(bus, name, 0), 0);
        }
        return bus;
    }
    void emitPrepareForSleep(sd_bus* bus, bool sleeping) {
        EXPECT_GE(sd_bus_emit_signal(bus, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
                                     "b", int(sleeping)),
                  0);
        sd_bus_flush(bus);
    }

    std::string sessionAddress_;
};

TEST_F(DBusSessionTest, ALaterStartFindsTheRunningCopyAndAsksItToShowItself) {
    const std::string name = "com.zop.quillotte.test" + std::to_string(getpid());
    DBusSingleInstance first(name);
    std::atomic<int> reopened{0};
    std::atomic<std::int32_t> sender{0};
    std::atomic<int> settings{0};
    first.setReopenHandler([&](const SingleInstance::ReopenRequest& request) {
        sender = request.senderProcess.value_or(-1);
        if (request.showsSettings) ++settings;
        ++reopened;
    });
    EXPECT_EQ(first.claim(), SingleInstance::Claim::claimed);

    DBusSingleInstance second(name);
    EXPECT_EQ(second.claim(), SingleInstance::Claim::otherInstance);
    ASSERT_TRUE(eventually([&] { return reopened.load() == 1; }));
    EXPECT_EQ(sender.load(), getpid());
    EXPECT_EQ(settings.load(), 0);

    // A start that asks for the settings says so.
    DBusSingleInstance third(name);
    third.setAsksForSettings(true);
    EXPECT_EQ(third.claim(), SingleInstance::Claim::otherInstance);
    ASSERT_TRUE(eventually([&] { return reopened.load() == 2; }));
    EXPECT_EQ(settings.load(), 1);
}

// A process that holds the name but is no running copy (it serves nothing
// there) is not taken for one: the start cannot go on and says who holds it.
TEST_F(DBusSessionTest, AStrangerHoldingTheNameIsNotTakenForTheRunningCopy) {
    const std::string name = "com.zop.quillotte.test" + std::to_string(getpid());
    auto stranger = testing::BusNameHolder::hold(name);
    ASSERT_TRUE(stranger);
    DBusSingleInstance start(name);
    EXPECT_EQ(start.claim(), SingleInstance::Claim::heldByStranger);
    EXPECT_NE(start.problem().find("another process owns the name " + name + " on the session bus: process " +
                                   std::to_string(getpid())),
              std::string::npos)
        << start.problem();
    EXPECT_NE(start.problem().find("does not answer as a running Quillotte"), std::string::npos) << start.problem();
}

TEST_F(DBusSessionTest, OnlyLogindsOwnWakeSignalCounts) {
    setenv("DBUS_SYSTEM_BUS_ADDRESS", sessionAddress_.c_str(), 1);
    sd_bus* logind = connect("org.freedesktop.login1");
    sd_bus* stranger = connect();
    ASSERT_TRUE(logind && stranger);
    auto notifier = LogindWakeNotifier::create();
    ASSERT_TRUE(notifier) << notifier.error();
    std::atomic<int> wakes{0};
    (*notifier)->setWakeHandler([&] { ++wakes; });

    emitPrepareForSleep(stranger, false); // not logind: ignored
    emitPrepareForSleep(logind, true);    // going to sleep: not a wake
    emitPrepareForSleep(logind, false);
    ASSERT_TRUE(eventually([&] { return wakes.load() >= 1; }));
    EXPECT_FALSE(eventually([&] { return wakes.load() > 1; }, std::chrono::milliseconds(500)));
    sd_bus_flush_close_unref(logind);
    sd_bus_flush_close_unref(stranger);
    unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

} // namespace
} // namespace quillotte::platform
