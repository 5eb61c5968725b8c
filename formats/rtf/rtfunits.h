#pragma once

#include <QtGlobal>

// Document lengths are screen pixels at 96 dpi: one pixel is 15 twips, one
// point is 4/3 pixels. RTF counts lengths in twips and font sizes in half points.
namespace RtfUnits {

constexpr double TwipsPerPixel = 15.0;
// Twip values beyond this (22 inches) are damaged input, not layout.
constexpr int MaxTwips = 31680;
// The narrowest column a table is written with (a tenth of an inch).
constexpr int MinColumnTwips = 144;

inline double pixelsFromTwips(int twips)
{
    return qBound(-MaxTwips, twips, MaxTwips) / TwipsPerPixel;
}

inline int twipsFromPixels(double pixels)
{
    return qRound(pixels * TwipsPerPixel);
}

} // namespace RtfUnits
