/*
 * Loads JSON text with simdjson and, when that fails, works out a place and a reason a person can
 * use. load and parse both fill text_ and end in parseLoaded, which sets document_ and root_.
 * simdjson doesn't say where it stopped, so a failed text is read a second time: by a scan of the
 * brackets for excessive depth, by nlohmann's parser for other errors. A document that parses is
 * still refused if an object gives a key twice.
 */
#include "engine/content/json_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/diagnostics.hpp"

namespace tarmac {

namespace {

/// Content files are small; anything larger is a mistake, refused before reading it all.
constexpr long kMaxFileBytes = 64L << 20;

/// Finds where the text stops being JSON, without building a document.
class ErrorLocator final : public nlohmann::json_sax<nlohmann::json> {
public:
    // Each event returns true to go on reading. The values are ignored, as only parse_error
    // matters here.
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
        // The message is copied because the exception lasts only for this call. Returning false
        // ends the parse, so the first error is the one kept.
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

/// Echoed values ('...' in a message) are cut to this many characters: a 100,000-digit number stays readable.
constexpr std::size_t kMaxEchoed = 80;

// Walks through the message one pair of quotes at a time and copies what lies between pairs
// unchanged. A quoted value of 100 characters comes out as its first 80 and "...", still in
// quotes.
std::string cutEchoes(const std::string& message) {
    std::string out;
    std::size_t at = 0;
    while (at < message.size()) {
        const auto open = message.find('\'', at);
        const auto close = open == std::string::npos ? open : message.find('\'', open + 1);
        // A quote without a partner ends the loop, and the rest of the message is added uncut at
        // the end.
        if (close == std::string::npos) break;
        out.append(message, at, open + 1 - at);
        const std::size_t length = close - open - 1;
        out.append(message, open + 1, std::min(length, kMaxEchoed));
        if (length > kMaxEchoed) out += "...";
        out += '\'';
        at = close + 1;
    }
    return out + message.substr(std::min(at, message.size()));
}

// Escapes the two characters that have a meaning in a JSON pointer: the key a/b~c becomes
// /a~1b~0c. The cut to kMaxEchoed applies to the key before escaping, so the result can be longer.
void appendPointerSegment(std::string& pointer, std::string_view segment) {
    pointer += '/';
    for (const char c : segment.substr(0, kMaxEchoed)) {
        if (c == '~')
            pointer += "~0";
        else if (c == '/')
            pointer += "~1";
        else
            pointer += c;
    }
}

/// The JSON pointer of the first array or object nested deeper than `depth`, found by reading the text
/// (the parser stops there without saying where).
std::string pointerPastDepth(std::string_view text, std::size_t depth) {
    // One array or object that is still open. An object uses key and expectKey, an array uses
    // index; together the levels spell the path to the current place.
    struct Level {
        bool object;
        std::string key;
        std::size_t index = 0;
        bool expectKey;
    };
    std::vector<Level> levels;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // Skips to the closing quote, so brackets and commas inside strings are not counted. A
            // backslash takes the next character with it, which keeps an escaped quote from ending
            // the string.
            const std::size_t start = ++i;
            while (i < text.size() && text[i] != '"')
                i += text[i] == '\\' ? 2 : 1;
            // Only a string where a key is due is stored; strings that are values are passed over.
            // The key is kept as written, with its escapes.
            if (!levels.empty() && levels.back().object && levels.back().expectKey) {
                levels.back().key = std::string(text.substr(start, std::min(i, text.size()) - start));
                levels.back().expectKey = false;
            }
        } else if (c == '{' || c == '[') {
            // Stops before the level that would be too many, with levels holding the path to it.
            // For {"a":[0,[1]]} and a depth of 2, the inner bracket arrives with key "a" and index
            // 1 open, which gives "/a/1".
            if (levels.size() == depth) break;
            levels.push_back({c == '{', "", 0, c == '{'});
        } else if ((c == '}' || c == ']') && !levels.empty()) {
            levels.pop_back();
        } else if (c == ',' && !levels.empty()) {
            if (levels.back().object)
                levels.back().expectKey = true;
            else
                ++levels.back().index;
        }
    }
    std::string pointer;
    for (const Level& level : levels)
        appendPointerSegment(pointer, level.object ? level.key : std::to_string(level.index));
    return pointer.empty() ? "/" : pointer;
}

/// The pointer of the first key given twice in one object, or nothing.
std::optional<std::string> duplicateKey(simdjson::dom::element e, std::string& pointer) {
    // Goes depth first through arrays and objects; a plain value has no keys and ends the
    // recursion. pointer grows on the way down and is cut back after each item, except when a
    // duplicate is found: then it stays and names the place.
    if (auto array = e.get_array(); !array.error()) {
        std::size_t index = 0;
        for (simdjson::dom::element item : array.value()) {
            const std::size_t length = pointer.size();
            appendPointerSegment(pointer, std::to_string(index++));
            if (auto found = duplicateKey(item, pointer)) return found;
            pointer.resize(length);
        }
        return std::nullopt;
    }
    auto object = e.get_object();
    if (object.error()) return std::nullopt;
    std::vector<std::string_view> seen;
    for (auto [key, value] : object.value()) {
        const std::size_t length = pointer.size();
        appendPointerSegment(pointer, key);
        // simdjson accepts repeated keys, so they are looked for here. The segment was appended
        // before the test, so {"a":{"b":1,"b":2}} leaves "/a/b" in pointer.
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) return std::string(key);
        seen.push_back(key);
        if (auto found = duplicateKey(value, pointer)) return found;
        pointer.resize(length);
    }
    return std::nullopt;
}

// Lets unique_ptr close the file on every return path. It isn't called for a null pointer, so a
// failed fopen is no problem.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

// The depth given here is the limit that parseLoaded names in its message and uses for its scan,
// so all three must keep using kMaxJsonDepth.
simdjson::dom::parser makeJsonParser() {
    simdjson::dom::parser parser;
    // A failure here only means the first parse allocates instead.
    auto ignored = parser.allocate(1 << 16, kMaxJsonDepth);
    (void)ignored;
    return parser;
}

bool JsonFile::load(const std::filesystem::path& path, const std::string& shownName,
                    simdjson::dom::parser& parser, LoadError& error) {
    // Sets name and place in advance, so the failures below only add their message.
    error = {shownName, "file", ""};
    std::error_code ec;
    // Tested first because on some systems fopen opens a folder for reading without complaint.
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
    // ftell also returns -1 on failure, so one test for a negative size covers both calls.
    long size = -1;
    if (std::fseek(file.get(), 0, SEEK_END) == 0) size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        error.message = "cannot read the file";
        return false;
    }
    // A file of exactly the limit passes. Shifting the limit back by 20 bits gives 64 for the
    // message.
    if (size > kMaxFileBytes) {
        error.message = "the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return false;
    }
    // simdjson reads a little past the end of its input, so the text needs the padding this type
    // adds.
    text_ = simdjson::padded_string(static_cast<std::size_t>(size));
    if (std::fread(text_.data(), 1, text_.size(), file.get()) != text_.size()) {
        error.message = "cannot read the file: " + std::string(std::strerror(errno));
        return false;
    }
    return parseLoaded(shownName, parser, error);
}

// Copies the text, so the caller's buffer may go once this returns. The size limit of load doesn't
// apply here.
bool JsonFile::parse(std::string_view text, const std::string& shownName, simdjson::dom::parser& parser,
                     LoadError& error) {
    text_ = simdjson::padded_string(text);
    return parseLoaded(shownName, parser, error);
}

bool JsonFile::parseLoaded(const std::string& shownName, simdjson::dom::parser& parser, LoadError& error) {
    // A byte order mark, as some editors write, says nothing JSON needs: it is skipped.
    constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
    // The new string is filled from the old buffer before the assignment replaces it. Dropping the
    // mark also means that reported columns count from the first real character.
    if (std::string_view(text_.data(), text_.size()).starts_with(kByteOrderMark))
        text_ = simdjson::padded_string(
            std::string_view(text_.data(), text_.size()).substr(kByteOrderMark.size()));
    // Parsed into this object's own document, so the parser is free for the next file while root_
    // stays usable.
    auto result = parser.parse_into_document(document_, text_.data(), text_.size());
    error = {shownName, "document", ""};
    if (result.get(root_) == simdjson::SUCCESS) {
        std::string pointer;
        if (auto key = duplicateKey(root_, pointer)) {
            error.where = pointer;
            error.message = "'" + printable(*key, kMaxEchoed) + "' is given twice";
            return false;
        }
        return true;
    }
    simdjson::error_code code = result.error();
    // Handled apart from other errors, because the text may be well-formed JSON that the second
    // parser would accept without naming a place.
    if (code == simdjson::DEPTH_ERROR) {
        error.where = pointerPastDepth(std::string_view(text_.data(), text_.size()), kMaxJsonDepth);
        error.message =
            "malformed JSON: arrays and objects nested deeper than " + std::to_string(kMaxJsonDepth);
        return false;
    }
    std::string_view text(text_.data(), text_.size());
    ErrorLocator locator;
    // This slower parse runs only after a failure, so good files don't pay for it.
    if (!nlohmann::json::sax_parse(text, &locator)) {
        error.where = lineAndColumn(text, locator.position());
        error.message = "malformed JSON: " + cutEchoes(locator.reason());
    } else {
        // Valid for a lenient reader, but not for ours: a number out of range, for instance.
        error.message = "malformed JSON: " + std::string(simdjson::error_message(code));
    }
    return false;
}

}  // namespace tarmac
