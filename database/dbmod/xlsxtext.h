#pragma once

#include <QByteArrayView>

#include <string>
#include <string_view>

// Writes text as the content of a cell's text element: markup characters as
// entities; characters XML cannot carry, and a "_" that would start such a
// code itself, as "_xHHHH_", which readers turn back; a line break as a line
// feed alone, as a cell breaks its lines. Bytes that are no UTF-8 become
// U+FFFD; true when there were such.
bool AppendXlsxCellText(std::string &out, std::string_view text);

// The UTF-16 units a cell holds of the UTF-8 text, as AppendXlsxCellText
// writes it (an emoji takes two); a cell holds at most 32,767.
size_t XlsxCellTextLength(QByteArrayView text);
