#include "database_ui/grid/celltext.h"

#include "database/dataset/field.h"

#include <QDateTime>
#include <QLocale>

QString cellText(const QVariant &value, FieldType type, bool memoFirstLine)
{
    // A row without a picture or binary value shows nothing, so the ones with one stand out.
    if (type == FieldType::Boolean || value.isNull() || !value.isValid()
        || (isBinaryType(type) && value.toByteArray().isEmpty()))
        return QString();
    if (type == FieldType::Graphic)
        return QStringLiteral("(GRAPHIC)");
    if (isBinaryType(type))
        return QStringLiteral("(BLOB)");
    if (isMemoType(type)) {
        if (!memoFirstLine)
            return QStringLiteral("(MEMO)");
        const QString text = value.toString();
        return text.left(text.indexOf(u'\n')).remove(u'\r');
    }
    const QLocale locale;
    switch (value.userType()) {
    case QMetaType::QDate:
        return locale.toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QTime:
        return locale.toString(value.toTime(), QLocale::ShortFormat);
    case QMetaType::QDateTime: {
        const QDateTime stamp = value.toDateTime();
        if (type == FieldType::Date || stamp.time() == QTime(0, 0))
            return locale.toString(stamp.date(), QLocale::ShortFormat);
        return locale.toString(stamp, QLocale::ShortFormat);
    }
    default:
        return ShownValueText(value, type);
    }
}
