#include "database/engines/connectionstring.h"
#include "database/engines/jetsyntax.h"
#include "database/schema/schematext.h"
#include "qtprinters.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {

// Random texts from the characters these parsers care about.
QString randomText(QRandomGenerator &random, int maxLength)
{
    static const QString alphabet = QStringLiteral("=;{} ,()[]\"`/\\\tpwdPWDxa1ä\r\n");
    QString text;
    const int length = int(random.bounded(maxLength + 1));
    for (int i = 0; i < length; ++i)
        text += alphabet.at(int(random.bounded(alphabet.size())));
    return text;
}

TEST(Parsers, SurviveAnyInput)
{
    QRandomGenerator random(20241221);
    for (int round = 0; round < 20000; ++round) {
        const QString text = randomText(random, 40);
        const ConnectionString string(text);
        string.value(u"Pwd");
        ConnectionString::masked(text);
        JetSyntax::parsePrimaryIndex(QStringLiteral("create index a on b (") + text + QStringLiteral(") with primary"));
        JetSyntax::adaptCreateTable(QStringLiteral("create table t (") + text + u')');
        JetSyntax::parseDeclaredType(text);
        SchemaText::FieldLine field;
        SchemaText::parseFieldLine(text, field);
        SchemaText::parseIndexLine(text);
        SchemaText::section(text.split(u'\n'), text.left(3));
    }
}

TEST(Parsers, MaskingHidesEveryPassword)
{
    QRandomGenerator random(4711);
    const char16_t *keys[] = {u"Pwd", u"PASSWORD", u" pwd ", u"Server", u"Uid", u"Driver"};
    for (int round = 0; round < 2000; ++round) {
        QString text;
        QStringList secrets;
        const int pairs = int(random.bounded(1, 6));
        for (int i = 0; i < pairs; ++i) {
            const QString key = QString::fromUtf16(keys[random.bounded(6)]);
            const QString secret = QStringLiteral("S%1x%2").arg(round).arg(i);
            const bool braced = random.bounded(2) == 1;
            const QString value = braced ? u'{' + secret + QStringLiteral(";=}") : secret;
            text += key + u'=' + value + (i + 1 < pairs || random.bounded(2) ? QStringLiteral(";") : QString());
            if (key.trimmed().compare(u"pwd", Qt::CaseInsensitive) == 0
                || key.compare(u"password", Qt::CaseInsensitive) == 0)
                secrets.append(secret);
        }
        const QString masked = ConnectionString::masked(text);
        for (const QString &secret : std::as_const(secrets))
            EXPECT_FALSE(masked.contains(secret)) << text.toStdString() << " -> " << masked.toStdString();
        const ConnectionString parsed(text);
        EXPECT_EQ(ConnectionString(masked).value(u"Uid"), parsed.value(u"Uid"));
    }
}

} // namespace
