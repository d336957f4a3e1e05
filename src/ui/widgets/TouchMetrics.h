#pragma once

// Sizes a finger needs on the counter's touch screen, in pixels at a
// 1024-pixel-wide screen. The same numbers are in
// resources/ui/themes/dokunma.qss, which sizes every window's check boxes,
// message-box buttons, spin arrows, tabs and calendar days.
namespace TouchMetrics {

// Every field, switch, check box, radio button, message-box button, spin
// arrow and calendar day is at least this tall.
inline constexpr int MinimumTarget = 48;
// A button tapped all day (TouchButton, a report window's buttons, the
// point of sale's fields) is this tall: the minimum target with room for a
// bold caption.
inline constexpr int ButtonHeight = 56;
// The smallest caption size, in points, at a 1024-pixel screen.
inline constexpr int MinimumPointSize = 12;

} // namespace TouchMetrics

// Shorthand in window code.
inline constexpr int TouchField = TouchMetrics::MinimumTarget;
