#pragma once

// The ruler's pixel arithmetic: indent units are points, one point is 4/3
// pixels, every conversion truncates toward zero, and the markers stand in
// a gutter of 6 pixels.
namespace RulerArithmetic {

constexpr int Gutter = 6;
// The ruler line and the markers' drawing start this far from the left.
constexpr int LeftOffset = 4;

constexpr int toPixels(int units) { return units * 4 / 3; }
constexpr int toUnits(int pixels) { return pixels * 3 / 4; }

constexpr int firstMarkerLeft(int firstIndent)
{
    return toPixels(firstIndent) - LeftOffset + Gutter;
}

// The left indent counts from the first line, so the marker shows the sum.
constexpr int leftMarkerLeft(int firstIndent, int leftIndent)
{
    return toPixels(leftIndent + firstIndent) - LeftOffset + Gutter;
}

constexpr int rightMarkerLeft(int clientWidth, int rightIndent)
{
    return (clientWidth - Gutter) - toPixels(rightIndent + Gutter);
}

constexpr int firstIndentAt(int markerLeft, int dragOffset)
{
    return toUnits(markerLeft + dragOffset - Gutter);
}

constexpr int leftIndentAt(int markerLeft, int dragOffset, int firstIndent)
{
    return toUnits(markerLeft + dragOffset - Gutter) - firstIndent;
}

constexpr int rightIndentAt(int clientWidth, int markerLeft, int dragOffset)
{
    return toUnits(clientWidth - markerLeft + dragOffset - 2) - 12;
}

} // namespace RulerArithmetic
