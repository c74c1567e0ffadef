/*
 * Runs both browser openers through one table of addresses, then tests how the xdg-open one starts
 * and collects processes. The opener gets its process starter as a constructor argument, so a test
 * decides which pid and error it sees: either a fake that only records, or a lambda that starts a
 * short command through spawnProcess. Results are read from the recorded arguments, the
 * diagnostics lines or the failure callback. Where a real child runs, the test waits for its exit
 * before calling the opener again.
 */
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
    // Points at the test's own vector, since the spawner is passed to the opener as a temporary
    // and could not be read afterwards. The vector must outlive the opener.
    std::vector<std::vector<std::string>>* started;
    SpawnResult result;
};

struct AddressCase {
    std::string url;
    /// Empty for an address that opens, else a part of the line that says why it is refused.
    const char* refusal;
};

// The last entry gives its length because a plain literal would end at the NUL and become the
// 19-character address that opens. With it the string keeps 19 + 1 + 5 = 25 characters.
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
        // Error 0 makes the start count as a success, so an accepted address must leave no
        // diagnostics line, though no process stands behind pid -1.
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
    // A start that failed has no child to collect, so it must not be counted as running.
    EXPECT_EQ(opener.running(), 0u);
    ASSERT_EQ(diagnostics.lines.size(), 1u);
    EXPECT_NE(diagnostics.lines[0].text.find("xdg-open"), std::string::npos) << diagnostics.lines[0].text;
    // Checks that the real spawnProcess reports a missing program with the same error the fake
    // used above.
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
        // Blocks until the child exits. WNOWAIT leaves it waitable; without that flag this call
        // would take the exit status itself and the opener would find nothing to collect.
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
        // An exited but uncollected child would return its pid here, and one still running would
        // return 0. Only -1 with ECHILD shows that the opener has already collected it.
        EXPECT_EQ(waitpid(child, nullptr, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD);
    }
    EXPECT_TRUE(diagnostics.lines.empty());
}

TEST(XdgBrowserOpener, TellsThePlayerWhenNoPageOpens) {
    // Three ways to fail: an address refused, xdg-open missing, and xdg-open finding no browser (it exits 3).
    RecordingDiagnostics diagnostics;
    std::vector<std::string> told;
    std::vector<pid_t> children;
    int error = 0;
    XdgBrowserOpener opener(diagnostics, [&](const std::vector<std::string>&) {
        // Captured by reference, so the test switches between a failed start and a real child
        // without building a new opener.
        if (error) return SpawnResult{-1, error};
        const SpawnResult result = spawnProcess({"sh", "-c", "exit 3"});
        children.push_back(result.pid);
        return result;
    });
    opener.setOnFailure([&](std::string_view line) { told.emplace_back(line); });
    opener.open("ftp://example.com");
    EXPECT_EQ(told.size(), 1u);
    error = ENOENT;
    opener.open("https://example.com");
    EXPECT_EQ(told.size(), 2u);
    error = 0;
    opener.open("https://example.com");
    // One child after three opens: error was still 0 at the refused address, so a call to the
    // spawner would have added a pid there, and the ENOENT case returned before starting anything.
    ASSERT_EQ(children.size(), 1u);
    siginfo_t info{};
    // This start succeeds, so the failure shows only in the exit status. Without the wait, poll()
    // could run before the child has ended and the third message would be missing.
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(children[0]), &info, WEXITED | WNOWAIT), 0);
    opener.poll();
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[2], "No web browser could be started");
}

}  // namespace
}  // namespace tarmac
