#include "engine/content/json_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <nlohmann/json.hpp>

namespace tarmac {

namespace {

/// Content files are small; anything larger is a mistake, refused before reading it all.
constexpr long kMaxFileBytes = 64L << 20;

/// Finds where the text stops being JSON, without building a document.
class ErrorLocator final : public nlohmann::json_sax<nlohmann::json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        position_ = position;
        message_ = ex.what();
        return false;
    }

    std::size_t position() const { return position_; }
    /// The reason alone, without the library's prefix and its own position.
    std::string reason() const {
        auto at = message_.find(": ");
        return at == std::string::npos ? message_ : message_.substr(at + 2);
    }

private:
    std::size_t position_ = 0;
    std::string message_;
};

/// "line L, column C" of the character at a 1-based position.
std::string lineAndColumn(std::string_view text, std::size_t position) {
    std::size_t at = position > 0 ? std::min(position - 1, text.size()) : 0;
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

simdjson::dom::parser makeJsonParser() {
    simdjson::dom::parser parser;
    // A failure here only means the first parse allocates instead.
    auto ignored = parser.allocate(1 << 16, kMaxJsonDepth);
    (void)ignored;
    return parser;
}

bool JsonFile::load(const std::filesystem::path& path, const std::string& shownName,
                    simdjson::dom::parser& parser, LoadError& error) {
    error = {shownName, "file", ""};
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error.message = "a folder, not a file";
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error.message =
            errno == ENOENT ? "no such file" : "cannot read the file: " + std::string(std::strerror(errno));
        return false;
    }
    long size = -1;
    if (std::fseek(file.get(), 0, SEEK_END) == 0) size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        error.message = "cannot read the file";
        return false;
    }
    if (size > kMaxFileBytes) {
        error.message = "the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return false;
    }
    text_ = simdjson::padded_string(static_cast<std::size_t>(size));
    if (std::fread(text_.data(), 1, text_.size(), file.get()) != text_.size()) {
        error.message = "cannot read the file: " + std::string(std::strerror(errno));
        return false;
    }
    return parseLoaded(shownName, parser, error);
}

bool JsonFile::parse(std::string_view text, const std::string& shownName, simdjson::dom::parser& parser,
                     LoadError& error) {
    text_ = simdjson::padded_string(text);
    return parseLoaded(shownName, parser, error);
}

bool JsonFile::parseLoaded(const std::string& shownName, simdjson::dom::parser& parser, LoadError& error) {
    auto result = parser.parse_into_document(document_, text_.data(), text_.size());
    if (result.get(root_) == simdjson::SUCCESS) return true;
    simdjson::error_code code = result.error();
    error = {shownName, "document", ""};
    if (code == simdjson::DEPTH_ERROR) {
        error.message =
            "malformed JSON: arrays and objects nested deeper than " + std::to_string(kMaxJsonDepth);
        return false;
    }
    std::string_view text(text_.data(), text_.size());
    ErrorLocator locator;
    if (!nlohmann::json::sax_parse(text, &locator)) {
        error.where = lineAndColumn(text, locator.position());
        error.message = "malformed JSON: " + locator.reason();
    } else {
        // Valid for a lenient reader, but not for ours: a number out of range, for instance.
        error.message = "malformed JSON: " + std::string(simdjson::error_message(code));
    }
    return false;
}

}  // namespace tarmac
