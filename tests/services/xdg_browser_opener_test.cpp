#include "engine/services/xdg_browser_opener.hpp"

#include "engine/services/recording_browser_opener.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <vector>

namespace tarmac {
namespace {

/// Records what would have been started, and starts nothing.
struct FakeSpawner {
    SpawnResult operator()(const std::vector<std::string>& argv) {
        started->push_back(argv);
        return result;
    }
    std::vector<std::vector<std::string>>* started;
    SpawnResult result;
};

struct AddressCase {
    std::string url;
    /// Empty for an address that opens, else a part of the line that says why it is refused.
    const char* refusal;
};

const AddressCase kAddresses[] = {
    {"https://example.com/games?id=1", ""},
    {"http://example.com", ""},
    {"HTTPS://EXAMPLE.COM", ""},
    {"hTtP://example.com", ""},
    {"", "only http and https"},
    {"ftp://example.com", "only http and https"},
    {"file:///etc/passwd", "only http and https"},
    {"javascript:alert(1)", "only http and https"},
    {"mailto:someone@example.com", "only http and https"},
    {"https://", "nothing after the scheme"},
    {"http:/example.com", "only http and https"},
    {" https://example.com", "a space"},
    {"https://example.com/a b", "a space"},
    {"https://example.com\n--help", "a control character"},
    {std::string("https://example.com\0.evil", 25), "a control character"},
};

TEST(XdgBrowserOpener, OpensOnlyWebAddressesAndSaysWhyItRefusesOne) {
    for (const AddressCase& c : kAddresses) {
        SCOPED_TRACE(c.url);
        RecordingDiagnostics diagnostics;
        std::vector<std::vector<std::string>> started;
        XdgBrowserOpener opener(diagnostics, FakeSpawner{&started, {-1, 0}});
        opener.open(c.url);
        if (*c.refusal == '\0') {
            ASSERT_EQ(started.size(), 1u);
            EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", c.url}));
            EXPECT_TRUE(diagnostics.lines.empty());
        } else {
            EXPECT_TRUE(started.empty());
            ASSERT_EQ(diagnostics.lines.size(), 1u);
            EXPECT_NE(diagnostics.lines[0].text.find(c.refusal), std::string::npos)
                << diagnostics.lines[0].text;
        }
    }
}

TEST(RecordingBrowserOpener, KeepsWhatTheRealOpenerWouldOpenAndReportsTheRest) {
    for (const AddressCase& c : kAddresses) {
        SCOPED_TRACE(c.url);
        RecordingDiagnostics diagnostics;
        RecordingBrowserOpener opener(&diagnostics);
        opener.open(c.url);
        if (*c.refusal == '\0') {
            EXPECT_EQ(opener.urls, std::vector<std::string>{c.url});
            EXPECT_TRUE(diagnostics.lines.empty());
        } else {
            EXPECT_TRUE(opener.urls.empty());
            ASSERT_EQ(diagnostics.lines.size(), 1u);
            EXPECT_NE(diagnostics.lines[0].text.find(c.refusal), std::string::npos)
                << diagnostics.lines[0].text;
        }
    }
}

TEST(XdgBrowserOpener, ReportsAProgramThatCannotStart) {
    RecordingDiagnostics diagnostics;
    std::vector<std::vector<std::string>> started;
    XdgBrowserOpener opener(diagnostics, FakeSpawner{&started, {-1, ENOENT}});
    opener.open("https://example.com");
    EXPECT_EQ(opener.running(), 0u);
    ASSERT_EQ(diagnostics.lines.size(), 1u);
    EXPECT_NE(diagnostics.lines[0].text.find("xdg-open"), std::string::npos) << diagnostics.lines[0].text;
    EXPECT_EQ(spawnProcess({"tarmac-no-such-program"}).error, ENOENT);
}

TEST(XdgBrowserOpener, CollectsExitedChildrenWithoutWaiting) {
    RecordingDiagnostics diagnostics;
    std::vector<pid_t> children;
    XdgBrowserOpener opener(diagnostics, [&](const std::vector<std::string>&) {
        const SpawnResult result = spawnProcess({"true"});
        children.push_back(result.pid);
        return result;
    });
    // Each child is seen to exit without being collected, so the opener has a finished child to collect: the
    // first at the second open, the second at the explicit reap.
    auto waitForExit = [](pid_t child) {
        siginfo_t info{};
        return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT);
    };
    opener.open("https://example.com/1");
    ASSERT_EQ(children.size(), 1u);
    ASSERT_EQ(waitForExit(children[0]), 0);
    opener.open("https://example.com/2");
    ASSERT_EQ(children.size(), 2u);
    ASSERT_EQ(waitForExit(children[1]), 0);
    opener.reapFinished();
    EXPECT_EQ(opener.running(), 0u);
    for (const pid_t child : children) {
        EXPECT_EQ(waitpid(child, nullptr, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD);
    }
    EXPECT_TRUE(diagnostics.lines.empty());
}

}  // namespace
}  // namespace tarmac
