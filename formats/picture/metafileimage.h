#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// The image of a Windows metafile (WMF, with or without its placeable
// header), drawn by libwmf at size (its own size when size is empty);
// null for anything else, an EMF included, or a metafile libwmf cannot
// play. Only for showing: the metafile's bytes stay what they are.
QImage MetafileImage(const QByteArray &wmf, QSize size = QSize());
// Whether the bytes begin like a WMF.
bool IsWindowsMetafile(const QByteArray &bytes);
