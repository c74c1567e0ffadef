#pragma once
/// Reading a JSON file of the content folder: simdjson for speed, and the exact line and column when the text
/// is not valid JSON.
#include <filesystem>
#include <string>

#include <simdjson.h>

#include "engine/content/load_report.hpp"

namespace tarmac {

/// Deepest nesting of arrays and objects a content file may have.
constexpr std::size_t kMaxJsonDepth = 128;

/// A parsed file. Its elements stay valid as long as it lives and is not loaded again.
class JsonFile {
public:
    /// Reads and parses `path`. On failure, fills `error` (a missing file, or malformed JSON with its line
    /// and column), naming the file as `shownName`.
    bool load(const std::filesystem::path& path, const std::string& shownName, simdjson::dom::parser& parser,
              LoadError& error);
    /// Parses text held in memory, as `load` does.
    bool parse(std::string_view text, const std::string& shownName, simdjson::dom::parser& parser,
               LoadError& error);
    simdjson::dom::element root() const { return root_; }

private:
    bool parseLoaded(const std::string& shownName, simdjson::dom::parser& parser, LoadError& error);

    simdjson::padded_string text_;
    simdjson::dom::document document_;
    simdjson::dom::element root_;
};

/// A parser for content files, limited to kMaxJsonDepth.
simdjson::dom::parser makeJsonParser();

}  // namespace tarmac
