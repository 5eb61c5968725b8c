#include "editors/rtfedit/toolicons.h"

#include <QPainter>
#include <QPixmap>

namespace ToolIcons {

namespace {

constexpr int Size = 16;

QPixmap letter(const QString &text, bool bold, bool italic, bool underline)
{
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font(QStringLiteral("Serif"));
    font.setPixelSize(14);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
    return pixmap;
}

// Four text lines of a paragraph; shift places each line by its length.
QPixmap lines(int (*shift)(int length), bool dots)
{
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const int lengths[] = {14, 10, 14, 8};
    for (int i = 0; i < 4; ++i) {
        const int y = 2 + i * 4;
        if (dots) {
            painter.fillRect(1, y, 2, 2, Qt::black);
            painter.fillRect(5, y, 10, 1, Qt::black);
        } else {
            painter.fillRect(shift(lengths[i]), y, lengths[i], 1, Qt::black);
        }
    }
    return pixmap;
}

QPixmap drawn(Picture picture)
{
    switch (picture) {
    case Picture::Bold: return letter(QStringLiteral("F"), true, false, false);
    case Picture::Italic: return letter(QStringLiteral("K"), false, true, false);
    case Picture::Underline: return letter(QStringLiteral("U"), false, false, true);
    case Picture::AlignLeft: return lines([](int) { return 1; }, false);
    case Picture::AlignCenter: return lines([](int length) { return (Size - length) / 2; }, false);
    case Picture::AlignRight: return lines([](int length) { return Size - 1 - length; }, false);
    case Picture::Bullets: return lines(nullptr, true);
    case Picture::None: break;
    }
    return QPixmap();
}

} // namespace

QIcon icon(const QString &themeName, Picture fallback)
{
    if (QIcon::hasThemeIcon(themeName) || fallback == Picture::None)
        return QIcon::fromTheme(themeName);
    return QIcon(drawn(fallback));
}

} // namespace ToolIcons
