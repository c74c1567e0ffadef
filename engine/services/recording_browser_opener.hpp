#pragma once
/// The browser opener of tests and scenarios: it opens nothing, keeps every address the real opener would
/// open, and reports the others as the real opener does.
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/diagnostics.hpp"
#include "engine/services/web_address.hpp"
#include "host/services.hpp"

namespace tarmac {

class RecordingBrowserOpener final : public BrowserOpener {
public:
    /// Refused addresses are reported to `diagnostics` when one is given; it must outlive the opener.
    explicit RecordingBrowserOpener(Diagnostics* diagnostics = nullptr) : diagnostics_(diagnostics) {}

    void open(std::string_view url) override {
        if (auto why = webAddressRefusal(url)) {
            if (diagnostics_) diagnostics_->error(refusedAddressLine(url, *why));
            return;
        }
        urls.emplace_back(url);
    }

    std::vector<std::string> urls;

private:
    Diagnostics* diagnostics_;
};

}  // namespace tarmac
