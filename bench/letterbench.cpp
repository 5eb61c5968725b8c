// Serial letters and labels of the first 1,000, 2,000 and 4,000 addresses
// as PDF, to show that the time grows with the letters and stays within
// seconds for a thousand.
//
//   letter_bench [records] [folder]

#include "benchsupport.h"

#include "database/dataset/sqltable.h"
#include "database/engines/connection.h"
#include "database/letters/labelsheet.h"
#include "database/letters/letteraddress.h"
#include "database/letters/lettersender.h"
#include "database/letters/serialletter.h"

#include <QDate>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char **argv)
{
    drawOffscreenByDefault();
    QGuiApplication application(argc, argv);
    int count = 0;
    const QString file = addressDatabase("Letter benchmark", application.arguments(), &count);
    if (file.isEmpty())
        return 2;
    Connection connection;
    connection.setConnectionString(file);
    connection.open();
    SqlTable table(connection.engine(), QStringLiteral("Address"));
    table.open();
    const LetterSender sender = ReadLetterSender(*connection.engine());
    for (const int letters : {1000, 2000, 4000}) {
        if (letters > count)
            break;
        table.setFilterText(QStringLiteral("Id <= %1").arg(letters));
        table.setFiltered(true);
        qint64 bytes = 0;
        const double seconds = bestOf(2, [] {}, [&] {
            SerialLetter serial(LetterTemplate::defaultRtf(), sender, QDate::currentDate());
            bytes = LetterOutput::pdf(*serial.letters(table)).size();
        });
        const double labelSeconds = bestOf(2, [] {}, [&] {
            QList<QStringList> addresses;
            for (table.first(); !table.eof(); table.next())
                addresses.append(LetterAddress::fromRecord(table).lines(sender.country));
            LabelOutput::pdf(addresses, *LabelSheet::named(QStringLiteral("3474")));
        });
        std::printf("%s %6.2f s  (%.2f ms je Brief, %lld KB PDF)\n",
                    benchLabel(QStringLiteral("Serienbrief, %1 Adressen").arg(letters).toUtf8().constData()).constData(),
                    seconds, seconds * 1000 / letters, bytes / 1024);
        std::printf("%s %6.2f s\n",
                    benchLabel(QStringLiteral("Etiketten 3474, %1 Adressen").arg(letters).toUtf8().constData()).constData(),
                    labelSeconds);
    }
    std::printf("%s %6ld MB\n", benchLabel("Spitze des Speichers").constData(), statusKiB("VmHWM") / 1024);
    return 0;
}
