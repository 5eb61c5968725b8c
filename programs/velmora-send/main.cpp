// velmora-send [--class C] [--title T] [--window ID] [--value N] [--message M] [TEXT]
// Sends TEXT as a copy-data message (or as message number M) to a window (by
// default the launcher's main window) and prints the receiver's result.
#include "foundation/ipc/sendmsg.h"
#include "foundation/ipc/windowfinder.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

int fail(const QString &text)
{
    std::fprintf(stderr, "velmora-send: %s\n", qPrintable(text));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Schickt einen Text als Kopierdaten-Nachricht (oder als andere Nachricht) an ein Fenster "
        "und gibt die Antwort aus."));
    parser.addHelpOption();
    const QCommandLineOption classOption(QStringLiteral("class"),
        QStringLiteral("Fensterklasse (Klassenteil von WM_CLASS), ohne Angabe TVelmoraMain."),
        QStringLiteral("C"));
    const QCommandLineOption titleOption(QStringLiteral("title"),
        QStringLiteral("Fenstertitel, genau."), QStringLiteral("T"));
    const QCommandLineOption windowOption(QStringLiteral("window"),
        QStringLiteral("Fensterkennung (dezimal oder 0x…)."), QStringLiteral("ID"));
    const QCommandLineOption valueOption(QStringLiteral("value"),
        QStringLiteral("Wert, der mit dem Text geht (Vorgabe 0)."), QStringLiteral("N"),
        QStringLiteral("0"));
    const QCommandLineOption messageOption(QStringLiteral("message"),
        QStringLiteral("Nachrichtennummer (dezimal oder 0x…), ohne Angabe Kopierdaten (74); "
                       "0x1400 lässt die Webseite die Homepage zeigen."),
        QStringLiteral("M"), QString::number(WindowMessage::CopyData));
    parser.addOptions({classOption, titleOption, windowOption, valueOption, messageOption});
    parser.addPositionalArgument(QStringLiteral("TEXT"), QStringLiteral("Der zu sendende Text."));
    parser.process(app);

    bool valid = false;
    const quint32 message = parser.value(messageOption).toUInt(&valid, 0);
    if (!valid || !WindowMessage::isKnown(message))
        return fail(QStringLiteral("Die Nachrichtennummer „%1“ ist unbekannt.")
                        .arg(parser.value(messageOption)));
    const QStringList texts = parser.positionalArguments();
    if (texts.isEmpty() && message != WindowMessage::HomePage)
        return fail(QStringLiteral("Kein Text angegeben."));
    const qint32 value = parser.value(valueOption).toInt(&valid);
    if (!valid)
        return fail(QStringLiteral("Der Wert „%1“ ist keine ganze Zahl.").arg(parser.value(valueOption)));

    WId window = 0;
    if (parser.isSet(windowOption)) {
        window = parser.value(windowOption).toULongLong(&valid, 0);
        if (!valid || !window)
            return fail(QStringLiteral("Die Fensterkennung „%1“ ist ungültig.")
                            .arg(parser.value(windowOption)));
    } else {
        QString className = parser.value(classOption);
        const QString title = parser.value(titleOption);
        if (className.isEmpty() && title.isEmpty())
            className = QStringLiteral("TVelmoraMain");
        window = findTopLevelWindow(WindowSpec(className, title));
        if (!window)
            return fail(QStringLiteral("Kein passendes Fenster gefunden."));
    }

    const qint32 result = SendTextToWindow(window, texts.join(u' '), message, value);
    std::printf("%d\n", result);
    if (result == 0)
        return fail(QStringLiteral("Das Fenster hat nicht geantwortet."));
    return 0;
}
