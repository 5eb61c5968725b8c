#include "launcher/about/updatecheck.h"

#include "foundation/builddate.h"
#include "foundation/folders.h"
#include "foundation/texts.h"
#include "foundation/widgets/shellopen.h"
#include "foundation/siteaddresses.h"

#include <QFileInfo>
#include <QLocale>

QString ShortDateText(const QDate &date)
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return QLocale().toString(date, format);
}

UpdateRequest CurrentUpdateRequest()
{
    const QString fileName = QFileInfo(ProgramFile()).fileName();
    return UpdateRequest{SiteAddresses::updatePage(),
                         fileName.section(QLatin1Char('.'), 0, 0),
                         ProgramVersion(),
                         EditionCode(),
                         ProgramName(),
                         BuildDate().toLocalTime().date()};
}

QString UpdateUrl(const UpdateRequest &request)
{
    const QString url = request.page % QStringLiteral("?e=") % request.program
                        % QStringLiteral("&v=") % request.version % QStringLiteral("&n=")
                        % request.edition % QStringLiteral("&t=")
                        % UrlEncodeUmlauts(request.productName) % QStringLiteral("&d=")
                        % ShortDateText(request.buildDate);
    // Once more over the whole text: blanks or umlauts in any value are encoded.
    return UrlEncodeUmlauts(url);
}

void CheckForUpdate()
{
    ShellOpen(UpdateUrl(CurrentUpdateRequest()));
}
