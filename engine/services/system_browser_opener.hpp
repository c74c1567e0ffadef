#pragma once
/// The browser opener of the platform the game is built for: `xdg-open` on the desktop, a new tab of the
/// player's own browser in the web build. Both take the same addresses (web_address.hpp) and say the same
/// lines when no page opens.
#if defined(__EMSCRIPTEN__)
#include "platform/web/tab_browser_opener.hpp"
namespace tarmac {
using SystemBrowserOpener = TabBrowserOpener;
}
#else
#include "engine/services/xdg_browser_opener.hpp"
namespace tarmac {
using SystemBrowserOpener = XdgBrowserOpener;
}
#endif
