#include "database/dataset/field.h"
#include "database/dataset/storedvalue.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <ctime>

using namespace Qt::StringLiterals;

namespace {

// Runs with the local clock of zone, then puts the old one back.
class LocalZone
{
public:
    explicit LocalZone(const char *zone) : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_old;
    bool m_had;
};

} // namespace

TEST(StoredValues, DateTextsReadDirectlyGiveWhatTheValuesGive)
{
    const LocalZone zurich("Europe/Zurich");
    const char *stored[] = {"2019-03-02 16:56:00", "2019-03-02 00:00:00", "1991-12-22", "2019-03-02T16:56:07.120",
                            "2019-03-31 02:30:00", "0099-01-01 10:00"};
    for (const char *text : stored) {
        for (const FieldType type : {FieldType::DateTime, FieldType::Date, FieldType::Time}) {
            const QVariant value = valueFromStorage(QString::fromLatin1(text), type);
            QString direct;
            ASSERT_TRUE(storedDateTimeText(QString::fromLatin1(text), type, direct)) << text;
            EXPECT_EQ(direct, localeValueText(value, type)) << text << " as " << int(type);
        }
    }
    QString direct;
    EXPECT_FALSE(storedDateTimeText(QStringLiteral("02.03.2019"), FieldType::Date, direct));
    EXPECT_FALSE(storedDateTimeText(QStringLiteral("2019-03-02"), FieldType::String, direct));
}

TEST(StoredValues, ATimeTheLocalClockSkippedIsKeptAsStored)
{
    const LocalZone zurich("Europe/Zurich");
    // 02:30 on the day the clocks go forward does not exist in Zurich.
    const QDateTime skipped = valueFromStorage(QStringLiteral("2019-03-31 02:30:00"), FieldType::DateTime).toDateTime();
    ASSERT_TRUE(skipped.isValid());
    EXPECT_EQ(skipped.date(), QDate(2019, 3, 31));
    EXPECT_EQ(skipped.time(), QTime(2, 30));
    EXPECT_EQ(valueFromStorage(QStringLiteral("2019-03-31 02:30:00"), FieldType::Time).toTime(), QTime(2, 30));
    EXPECT_EQ(valueFromStorage(QStringLiteral("2019-03-30 02:30:00"), FieldType::DateTime).toDateTime().timeSpec(),
              Qt::LocalTime);
}

TEST(StoredValues, DateBytesReadAsTheirTextReads)
{
    QStringList texts{u"2019-03-02 16:56:00"_s, u"2019-03-02T16:56:07.120"_s, u"2019-03-02 16:56"_s,
                      u" 2019-03-02 "_s,        u"2019-03-02\u00A0"_s,       u"2019-02-29"_s,
                      u"2019-04-31"_s,          u"2019-13-01"_s,             u"2019-00-10"_s,
                      u"2019-03-00"_s,          u"0000-01-01"_s,             u"0001-01-01"_s,
                      u"9999-12-31 23:59:59"_s, u"2019-03-02 24:00:00"_s,    u"2019-03-02 16:60:00"_s,
                      u"2019-03-02 16:56:00.5"_s, u"١٩٩٩-03-02"_s,          u"２０１９-03-02"_s,
                      u"02.03.2019"_s,          u"10:11:12"_s,               u""_s};
    for (const QString &text : std::as_const(texts)) {
        QDate fromText;
        QTime timeFromText;
        const bool readsAsText = storedDateTimeParts(QVariant(text), fromText, timeFromText);
        QDate fromBytes;
        QTime timeFromBytes;
        if (!storedDateTimeParts(QByteArrayView(text.toUtf8()), fromBytes, timeFromBytes))
            continue;   // read from the text then
        ASSERT_TRUE(readsAsText) << qPrintable(text);
        EXPECT_EQ(fromBytes, fromText) << qPrintable(text);
        EXPECT_EQ(timeFromBytes, timeFromText) << qPrintable(text);
    }
    QDate date;
    QTime time;
    // Every day of years whose leap days and eras differ, as the calendar counts them.
    for (const int year : {1, 4, 100, 399, 400, 1582, 1899, 1900, 2000, 2023, 2024, 2100, 9999}) {
        for (QDate day(year, 1, 1); day.year() == year; day = day.addDays(1)) {
            ASSERT_TRUE(storedDateTimeParts(QByteArrayView(day.toString(u"yyyy-MM-dd"_s).toLatin1()), date, time));
            ASSERT_EQ(date, day);
            ASSERT_EQ(localeDateTimeText(day, QTime(0, 0), FieldType::Date), day.toString(u"dd.MM.yyyy"_s));
        }
    }
    ASSERT_TRUE(storedDateTimeParts(QByteArrayView(" 2024-02-29 13:45 "), date, time));
    EXPECT_EQ(date, QDate(2024, 2, 29));
    EXPECT_EQ(time, QTime(13, 45));
    EXPECT_FALSE(storedDateTimeParts(QByteArrayView("2023-02-29"), date, time));
}
