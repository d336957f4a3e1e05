#pragma once

// Sizes a finger needs on the counter's touch screen, in pixels at a
// 1024-pixel-wide screen: every field, switch, check box, radio button,
// message-box button, spin arrow and calendar day is at least this tall.
namespace TouchMetrics {

inline constexpr int MinimumTarget = 48;

} // namespace TouchMetrics

// Shorthand in window code.
inline constexpr int TouchField = TouchMetrics::MinimumTarget;
