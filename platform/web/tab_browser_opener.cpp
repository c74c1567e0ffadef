#include "platform/web/tab_browser_opener.hpp"

#include <emscripten.h>

#include <string>

#include "engine/services/web_address.hpp"

namespace tarmac {

namespace {
// The address goes in as a string argument, never as code. The new tab gets no handle on the game's page.
// The body is JavaScript, which clang-format would mangle ("===" into "== =").
// clang-format off
EM_JS(int, openTab, (const char* url), {
    if (typeof window == 'undefined' || !window.open) return 0;
    var tab = window.open(UTF8ToString(url), '_blank');
    if (!tab) return 0;
    tab.opener = null;
    return 1;
});
// clang-format on
}  // namespace

void TabBrowserOpener::open(std::string_view url) {
    if (auto why = webAddressRefusal(url)) {
        diagnostics_.error(refusedAddressLine(url, *why));
        if (onFailure_) onFailure_("That page cannot be opened");
        return;
    }
    const std::string address(url);
    if (openTab(address.c_str()) == 0) {
        diagnostics_.error("browser: the browser opened no tab for \"" + printable(url) + "\"");
        if (onFailure_) onFailure_("No web browser could be started");
    }
}

}  // namespace tarmac
