#include "engine/core/daily_run.hpp"

#include "engine/content/daily_board.hpp"
#include "engine/core/world.hpp"
#include "host/ui.hpp"

namespace tarmac::daily {
namespace {

/// The key the highway rules keep their best distance under, as the saved store spells it.
constexpr std::string_view kLevelsBest = "BestDistance";

void fillTree(const SceneObject& object, const std::string& text) {
    if (object.get<DailyBoard>()) {
        if (TextLabel* label = object.get<TextLabel>()) label->setText(text);
        if (MenuButton* button = object.get<MenuButton>()) button->hint = text;
    }
    for (const auto& child : object.children())
        fillTree(*child, text);
}

}  // namespace

std::uint64_t seedOf(std::string_view date) {
    // 64-bit FNV-1a over a fixed prefix and the date: no library hash, whose values may differ by platform.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::string_view part : {std::string_view("tarmac daily run "), date})
        for (char c : part) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 0x100000001b3ull;
        }
    return hash;
}

std::string bestKey(std::string_view date) {
    return "daily." + std::string(date) + ".best";
}

std::string ghostName(std::string_view date) {
    return "daily-" + std::string(date);
}

void fillBoards(World& world, std::string_view date, const PrefsStore& store) {
    const std::string text =
        std::string(date) + " \u00b7 best " + std::to_string(store.getInt(bestKey(date))) + " km";
    for (const auto& root : world.roots())
        fillTree(*root, text);
}

std::string_view RecordsStore::route(std::string_view key) const {
    return !bestKey_.empty() && key == kLevelsBest ? std::string_view(bestKey_) : key;
}

}  // namespace tarmac::daily
