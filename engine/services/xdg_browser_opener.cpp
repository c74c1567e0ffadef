/*
 * Opens a page by starting xdg-open as a child process, without waiting for it. Each open collects
 * ended children, checks the address, then spawns and keeps the pid, so a failure that shows only
 * in the exit status reaches the callback at a later reap.
 */
#include "engine/services/xdg_browser_opener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/services/web_address.hpp"

extern char** environ;

namespace tarmac {

SpawnResult spawnProcess(const std::vector<std::string>& argv) {
    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    pid_t pid = -1;
    // Returns the error number itself instead of setting errno, so the caller can pass it to
    // strerror. No shell is involved: the address stays one argument whatever characters it has.
    const int error = posix_spawnp(&pid, arguments[0], nullptr, nullptr, arguments.data(), environ);
    return {pid, error};
}

void XdgBrowserOpener::open(std::string_view url) {
    reapFinished();
    if (auto why = webAddressRefusal(url)) {
        diagnostics_.error(refusedAddressLine(url, *why));
        if (onFailure_) onFailure_("That page cannot be opened");
        return;
    }
    const SpawnResult started = spawner_({"xdg-open", std::string(url)});
    if (started.error != 0) {
        diagnostics_.error("browser: cannot start xdg-open for \"" + printable(url) +
                           "\": " + std::strerror(started.error));
        if (onFailure_) onFailure_("No web browser could be started");
        return;
    }
    children_.push_back(started.pid);
}

void XdgBrowserOpener::reapFinished() {
    std::erase_if(children_, [this](pid_t pid) {
        int status = 0;
        // With WNOHANG a child still running gives 0, which matches neither test below, so its pid
        // stays listed for the next pass.
        const pid_t result = waitpid(pid, &status, WNOHANG);
        // xdg-open exits non-zero when it finds no browser to hand the page to.
        if (result == pid && WIFEXITED(status) && WEXITSTATUS(status) != 0 && onFailure_)
            onFailure_("No web browser could be started");
        // ECHILD: someone else collected it (SIGCHLD ignored, or a reaper of the host's own).
        return result == pid || (result == -1 && errno != EINTR);
    });
}

}  // namespace tarmac
