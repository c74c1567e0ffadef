#pragma once
/// The game's sounds are synthesised: each sound source plays a short clip that fits its role, found from its
/// clip name or, failing that, its object's name.
#include <string_view>
#include <vector>

namespace tarmac::frontend {

enum class SoundRole { Horn, Click, Coin, Door, Clock, Win, Lose, Damage, Checkpost, Purchase, Failure };

/// The role named by a clip ("horn", "coin", ...) or an object ("CarHorn", "CoinSound"); a click when neither
/// says.
SoundRole soundRole(std::string_view clip, std::string_view objectName);

/// One clip of the role, mono, at the given rate, peak at most 1. A horn's clip loops seamlessly.
std::vector<float> synthesize(SoundRole role, int sampleRate);

}  // namespace tarmac::frontend
