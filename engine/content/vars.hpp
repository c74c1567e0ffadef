#pragma once
/// Names substituted into the strings of a file: a template instance's "vars" and the number of a "repeat".
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarmac {

class Vars {
public:
    void push(std::string name, std::string value) { items_.emplace_back(std::move(name), std::move(value)); }
    void pop() { items_.pop_back(); }
    /// Puts `inner` over these: where both give a name, `inner`'s value wins.
    void append(const Vars& inner) { items_.insert(items_.end(), inner.items_.begin(), inner.items_.end()); }
    bool empty() const { return items_.empty(); }

    /// `raw` with each "{name}" of a known name replaced by its value; the innermost name wins. Unknown names
    /// stay as they are, so "{n}" outside a repeat still reads as a field family pattern. `changed` tells
    /// whether anything was replaced.
    std::string apply(std::string_view raw, bool* changed = nullptr) const {
        if (changed) *changed = false;
        if (items_.empty() || raw.find('{') == std::string_view::npos) return std::string(raw);
        std::string out;
        std::size_t i = 0;
        while (i < raw.size()) {
            std::size_t open = raw.find('{', i);
            std::size_t close = open == std::string_view::npos ? open : raw.find('}', open + 1);
            if (close == std::string_view::npos) break;
            out.append(raw, i, open - i);
            const std::string* value = find(raw.substr(open + 1, close - open - 1));
            if (value) {
                out += *value;
                if (changed) *changed = true;
                i = close + 1;
            } else {
                out += '{';
                i = open + 1;
            }
        }
        out.append(raw, i);
        return out;
    }

    /// The names and values as one text, for telling apart copies of a template compiled with different vars.
    std::string key() const {
        std::string k;
        for (const auto& [name, value] : items_) {
            k += name;
            k += '=';
            k += value;
            k += '\x1f';
        }
        return k;
    }

private:
    const std::string* find(std::string_view name) const {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it)
            if (it->first == name) return &it->second;
        return nullptr;
    }

    std::vector<std::pair<std::string, std::string>> items_;
};

}  // namespace tarmac
