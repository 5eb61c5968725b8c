#pragma once

#include <QString>

// Makes the Windows families the suite's forms name (Tahoma, Arial, Courier
// New, Times New Roman) resolve to the closest families installed when they
// are missing, so sizes and styles carry over unchanged.
void InstallFontSubstitutes();

// The family that stands for a Windows family on this machine.
QString SuiteFontFamily(const QString &windowsFamily);
