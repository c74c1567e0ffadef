#pragma once
/// The browser opener of tests: it opens nothing and keeps every address asked for.
#include <string>
#include <string_view>
#include <vector>

#include "host/services.hpp"

namespace tarmac {

class RecordingBrowserOpener final : public BrowserOpener {
public:
    void open(std::string_view url) override { urls.emplace_back(url); }

    std::vector<std::string> urls;
};

}  // namespace tarmac
