#pragma once
/// The car table: every model the game draws, by name, read from a JSON file in content and checked field by
/// field. Errors name the file and the JSON path; a model with an error is left out, the rest still load.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "models/car_params.hpp"

namespace tarmac::models {

struct TableError {
    std::string file;
    /// JSON pointer to the value at fault ("/7/wheelbase").
    std::string where;
    std::string message;
};

struct CarTable {
    std::map<std::string, CarParams, std::less<>> models;
};

/// Reads `text` as the table of `file` (a name for messages).
CarTable parseCarTable(std::string_view text, const std::string& file, std::vector<TableError>& errors);
/// Reads the file; a missing or unreadable file is one error.
CarTable loadCarTable(const std::filesystem::path& path, const std::string& file,
                      std::vector<TableError>& errors);

}  // namespace tarmac::models
