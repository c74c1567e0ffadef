#pragma once
/// Opens web pages in a new tab of the browser that shows the game.
#include <functional>
#include <string_view>

#include "engine/services/diagnostics.hpp"
#include "host/services.hpp"

namespace tarmac {

class TabBrowserOpener final : public BrowserOpener {
public:
    /// `diagnostics` must outlive the opener.
    explicit TabBrowserOpener(Diagnostics& diagnostics) : diagnostics_(diagnostics) {}

    /// Opens an http:// or https:// address in a new tab, cut off from the game's page; any other kind of
    /// address is refused and reported, as natively.
    void open(std::string_view url) override;
    void poll() override {}

    /// Called with a line a player can read when no page opens: the address was refused, or the browser
    /// blocked the new tab (or there is no browser: the headless program under node).
    void setOnFailure(std::function<void(std::string_view)> onFailure) { onFailure_ = std::move(onFailure); }

private:
    Diagnostics& diagnostics_;
    std::function<void(std::string_view)> onFailure_;
};

}  // namespace tarmac
