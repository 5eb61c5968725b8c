#include "database/dataset/field.h"
#include "database/dataset/storedvalue.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <ctime>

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
