#pragma once
/// The three difficulties of the highway run; each has its own classes of tiles, blocks and triggers.

namespace tarmac {

enum class Difficulty { Easy, Medium, Hard };

}  // namespace tarmac
