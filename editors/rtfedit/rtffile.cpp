#include "editors/rtfedit/rtffile.h"

#include "formats/rtf/rtfreader.h"
#include "formats/rtf/rtfwriter.h"
#include "foundation/error.h"
#include "foundation/savefile.h"
#include "foundation/textfile.h"
#include "foundation/systemtexts.h"

#include <QFile>
#include <QTextDocument>

namespace RtfFile {

void load(const QString &fileName, QTextDocument *document)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw VelmoraError(QStringLiteral("Datei %1 kann nicht geladen werden: %2")
                               .arg(fileName, SystemTextInGerman(file.errorString())));
    }
    const QByteArray bytes = file.readAll();
    // Both ways replace the content without leaving a step to undo.
    if (RtfReader::isRtf(bytes))
        RtfReader().read(bytes, document);
    else
        document->setPlainText(DecodeText(bytes));
}

void save(const QString &fileName, const QTextDocument &document)
{
    SaveFile(fileName, RtfWriter::write(document));
}

} // namespace RtfFile
