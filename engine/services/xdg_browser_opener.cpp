#include "engine/services/xdg_browser_opener.hpp"

#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace tarmac {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

}  // namespace

SpawnResult spawnProcess(const std::vector<std::string>& argv) {
    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, arguments[0], nullptr, nullptr, arguments.data(), environ);
    return {pid, error};
}

bool isWebAddress(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (startsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty()) return false;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    return true;
}

void XdgBrowserOpener::open(std::string_view url) {
    reapFinished();
    if (!isWebAddress(url)) {
        diagnostics_.error("browser: refused to open \"" + printable(url) +
                           "\": only http and https addresses are opened");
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
        const pid_t result = waitpid(pid, &status, WNOHANG);
        // xdg-open exits non-zero when it finds no browser to hand the page to.
        if (result == pid && WIFEXITED(status) && WEXITSTATUS(status) != 0 && onFailure_)
            onFailure_("No web browser could be started");
        // ECHILD: someone else collected it (SIGCHLD ignored, or a reaper of the host's own).
        return result == pid || (result == -1 && errno != EINTR);
    });
}

}  // namespace tarmac
