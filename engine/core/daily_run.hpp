#pragma once
/// The daily highway run: one highway scene whose road and traffic are drawn from the UTC date, the same for
/// every player that day, with a best distance and a ghost of its own for each day. A scene file says it is
/// the daily run with "daily": true; the engine then reseeds the random source from the launch's date and
/// keeps the run's best under a key of that date. The rules that run it are the highway's own, unchanged.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/services.hpp"

namespace tarmac {

class World;

namespace daily {

/// The day that scenarios and recordings without a date of their own run on, so that none of them ever
/// depends on the clock.
inline constexpr std::string_view kFixedDate = "2000-01-01";

/// The random source's seed for the daily run of `date` ("YYYY-MM-DD"): the same on every machine.
std::uint64_t seedOf(std::string_view date);
/// Where the best distance of the daily run of `date` is kept. Dotted, as no key of the rules is, so it can
/// never meet the levels' "BestDistance".
std::string bestKey(std::string_view date);
/// The name the daily run of `date` keeps its ghost under on the shelf, apart from every scene's.
std::string ghostName(std::string_view date);

/// Fills every `dailyBoard` label's text and button's hint with the day and its best: "2026-12-25 · best
/// 412 km".
void fillBoards(World& world, std::string_view date, const PrefsStore& store);

/// The store as the rules of the daily run see it: their best distance goes to the day's key, while every
/// other key (the total distance among them) stays the one all highway runs share.
class RecordsStore final : public PrefsStore {
public:
    explicit RecordsStore(PrefsStore& inner) : inner_(inner) {}
    /// From now on the best distance is the one of `date`; an empty date gives back the levels' own.
    void keepFor(std::string_view date) { bestKey_ = date.empty() ? std::string() : bestKey(date); }
    std::int32_t getInt(std::string_view key) const override { return inner_.getInt(route(key)); }
    void setInt(std::string_view key, std::int32_t value) override { inner_.setInt(route(key), value); }

private:
    std::string_view route(std::string_view key) const;

    PrefsStore& inner_;
    std::string bestKey_;
};

}  // namespace daily
}  // namespace tarmac
