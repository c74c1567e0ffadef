#pragma once
/// The JSON pointer of the value being read ("/objects/2/behaviours/0/fields/TotalCoin"), kept as a stack of
/// segments and written out only when a message or an origin needs it.
#include <string>
#include <string_view>
#include <vector>

namespace tarmac {

class JsonPointer {
public:
    /// Pops its segment when it goes out of scope.
    class Scope {
    public:
        explicit Scope(JsonPointer& p) : p_(p) {}
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() { p_.segments_.pop_back(); }

    private:
        JsonPointer& p_;
    };

    /// `key` must outlive the scope; it points into the parsed document.
    [[nodiscard]] Scope key(std::string_view key) {
        segments_.push_back({key, 0});
        return Scope(*this);
    }
    [[nodiscard]] Scope index(std::size_t i) {
        segments_.push_back({{}, i + 1});
        return Scope(*this);
    }

    std::string str() const {
        std::string out;
        for (const Segment& s : segments_) {
            out += '/';
            if (s.index) {
                out += std::to_string(s.index - 1);
                continue;
            }
            // RFC 6901 escapes.
            for (char c : s.key) {
                if (c == '~')
                    out += "~0";
                else if (c == '/')
                    out += "~1";
                else
                    out += c;
            }
        }
        return out.empty() ? "/" : out;
    }

private:
    struct Segment {
        std::string_view key;
        /// Array index + 1; 0 for an object key.
        std::size_t index;
    };
    std::vector<Segment> segments_;
};

}  // namespace tarmac
