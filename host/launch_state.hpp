#pragma once
/// The values that live for one launch: class-level fields shared by every scene.
///
/// The game defines the concrete record; the engine holds one per launch and the scenario runner reads and
/// writes its fields by their "Owner.Field" names.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarmac {

class LaunchState {
public:
    virtual ~LaunchState() = default;

    /// Every field name, as "Owner.Field".
    virtual std::vector<std::string> fieldNames() const = 0;
    /// The field as text, or nothing for an unknown name.
    virtual std::optional<std::string> read(std::string_view name) const = 0;
    /// Writes a field from text; false for an unknown name or a value of the wrong type.
    virtual bool write(std::string_view name, std::string_view value) = 0;
};

}  // namespace tarmac
