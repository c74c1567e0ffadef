#pragma once
/// `tarmac check [--unbound] [DIR|FILE...]`: validates content without running it.
#include <filesystem>
#include <iosfwd>
#include <vector>

#include "host/reflect.hpp"

namespace tarmac {

struct CheckOptions {
    std::filesystem::path contentRoot;
    std::vector<std::filesystem::path> targets;
    bool listUnbound = false;
};

/// Prints every error with its file and JSON path; returns 0 when clean, 2 on any error.
int runCheck(const CheckOptions& options, const ClassRegistry& registry, std::ostream& out);

}  // namespace tarmac
