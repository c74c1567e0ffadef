#pragma once
/// Class-level fields that outlive their launch: the player's car choice, which the rules keep for one launch
/// only, is saved by the engine and handed to the next launch before its first scene starts.
///
/// Each field is saved under "kept." and its "Owner.Field" name. The rules' own keys are fixed names of
/// letters and digits, so none of them holds a dot and none can be one of these.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/diagnostics.hpp"
#include "host/launch_state.hpp"
#include "host/services.hpp"

namespace tarmac {

/// A whole-number field kept across launches: 0, its value at launch, or a number from `min` to `max`.
struct KeptField {
    std::string_view name;
    int min;
    int max;
};

class KeptFields {
public:
    /// All three must outlive this. `store` should be the store itself, not the rules' traced view of it, so
    /// the rules' record of writes holds only their own.
    KeptFields(std::span<const KeptField> fields, PrefsStore& store, LaunchState& state,
               Diagnostics& diagnostics);

    /// Puts the saved values in the fields, before a scene starts. A saved value the field cannot hold leaves
    /// the field at its launch value, with one warning.
    void restore();
    /// Saves each field whose value changed since it was last saved or restored.
    void save();

    /// Where `field` lives in the store.
    static std::string storeKey(std::string_view field);

private:
    std::span<const KeptField> fields_;
    PrefsStore& store_;
    LaunchState& state_;
    Diagnostics& diagnostics_;
    /// The value of each field as last saved or restored.
    std::vector<std::int32_t> seen_;
};

}  // namespace tarmac
