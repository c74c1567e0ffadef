#pragma once
/// The whole live scene as JSON, for `tarmac run --dump` and the determinism hash.
///
///     {"scene": {"set": "open-world", "index": 0, "name": "Garage"}, "time": 1.5, "timeScale": 1,
///      "preset": "Simulator", "objects": [{"name": "Menu", "active": true, "live": true,
///      "position": [0, 0, 0], "rotation": [0, 90, 0], "parts": [{"kind": "label", "text": "500"}],
///      "behaviours": [{"class": "MenuController", "fields": {"CoinPoints": "500", ...}}], "children":
///      [...]}]}
///
/// Positions and rotations are world placements (rotations as Euler angles in degrees); fields are the texts
/// of their class table's `get`, every member of a numbered family by its own name. Destroyed objects are
/// left out. The output depends only on the scene, so equal runs give equal text.
#include <cstdint>
#include <string>
#include <string_view>

namespace tarmac {

class Engine;

/// Pretty-printed with two-space indentation.
std::string dumpScene(Engine& engine);

/// 64-bit FNV-1a.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t seed = 0xcbf29ce484222325ull);
/// Sixteen lower-case hex digits, as hashes are printed.
std::string hex64(std::uint64_t v);

}  // namespace tarmac
