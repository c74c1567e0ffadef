/*
 * Builds the report's text from its errors alone; unbound fields are left out.
 */
#include "engine/content/load_report.hpp"

namespace tarmac {

std::string LoadReport::format() const {
    std::string out;
    for (const LoadError& e : errors)
        out += e.file + ": " + e.where + ": " + e.message + "\n";
    return out;
}

}  // namespace tarmac
