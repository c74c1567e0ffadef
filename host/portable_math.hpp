#pragma once
/// Float math that gives the same bits on every platform the game runs on. The C libraries round their float
/// functions on their own terms (glibc natively, musl in the web build), and a physics step that calls them
/// drifts apart within seconds of driving. These are computed in double with plain arithmetic only (no C
/// library call), then rounded once to float: the result is the nearest float but in rare near-halfway cases,
/// and it is the same float everywhere.
///
/// The program also links them in place of the C library's `sinf`, `cosf`, `sincosf`, `tanf`, `asinf`,
/// `acosf`, `atan2f` and `powf` (portable_math.cpp), so that Bullet, which calls those, steps the same way on
/// both platforms. Our own code calls these names directly, so the compiler never folds a call with a
/// constant argument through its own math in place of ours.

namespace tarmac {

float portableSin(float radians) noexcept;
float portableCos(float radians) noexcept;
float portableTan(float radians) noexcept;
/// Both at once, from one argument reduction.
void portableSinCos(float radians, float& sine, float& cosine) noexcept;
/// Radians in [-pi/2, pi/2]; NaN outside [-1, 1].
float portableAsin(float x) noexcept;
/// Radians in [0, pi]; NaN outside [-1, 1].
float portableAcos(float x) noexcept;
/// The angle of (x, y) in radians, in [-pi, pi], with the C library's rules for zeros and infinities.
float portableAtan2(float y, float x) noexcept;
/// `x` to the power `y`, with the C library's rules for zeros, infinities, NaN and negative bases.
float portablePow(float x, float y) noexcept;

}  // namespace tarmac
