#pragma once
/// Errors and notes gathered while loading content. Loading never throws on bad data: it reports here.
#include <string>
#include <vector>

namespace tarmac {

struct LoadError {
    std::string file;
    /// JSON pointer of the offending value, e.g. "/objects/3/behaviours/0/fields/TotalCoin"; or "line 4,
    /// column 7" for malformed JSON.
    std::string where;
    std::string message;
};

struct LoadReport {
    std::vector<LoadError> errors;
    /// Fields that the scene data leaves unbound, as "file where: Class.Field".
    std::vector<std::string> unbound;

    bool ok() const { return errors.empty(); }
    void error(std::string file, std::string where, std::string message) {
        errors.push_back({std::move(file), std::move(where), std::move(message)});
    }
    /// "file: where: message", one per line.
    std::string format() const;
};

}  // namespace tarmac
