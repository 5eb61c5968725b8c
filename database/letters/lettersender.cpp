#include "database/letters/lettersender.h"

#include "database/engines/engine.h"

LetterSender ReadLetterSender(Engine &engine)
{
    LetterSender sender;
    if (engine.hasTable(QStringLiteral("Company"))) {
        auto company = engine.query(QStringLiteral("select Name, Description, Header from Company order by Id"));
        if (company->next()) {
            sender.name = company->value(0).toString().trimmed();
            sender.description = company->value(1).toString().trimmed();
            sender.letterhead = QImage::fromData(company->value(2).toByteArray());
        }
    }
    if (engine.hasTable(QStringLiteral("Ini"))) {
        auto ini = engine.query(QStringLiteral("select Name, Value from Ini where Name in (?, ?)"),
                                {QStringLiteral("Briefort"), QStringLiteral("Briefland")});
        while (ini->next()) {
            const QString value = ini->value(1).toString().trimmed();
            if (value.isEmpty())
                continue;
            if (ini->value(0).toString() == u"Briefort")
                sender.place = value;
            else
                sender.country = value;
        }
    }
    return sender;
}
