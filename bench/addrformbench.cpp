// The address book over a large Address.mdb, offscreen: from showing the
// page to the list painted and the first record in the detail boxes, the
// memory it takes, and the telephone search of the last record's number.
// Saves a picture of each page as addrform-<page>.png beside the database.
//
//   addrform_bench [records] [folder]

#include "benchsupport.h"

#include "database_ui/frame/tdbframe.h"
#include "database_ui/widgets/tdbedit.h"
#include "modules/addrform.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLocale>
#include <QTabWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland));
    std::printf("Address book benchmark\n");
    int count = 0;
    const QString file = addressDatabase(application.arguments(), &count);
    if (file.isEmpty())
        return 2;

    const long residentBefore = statusKiB("VmRSS");
    TAddrForm form;
    form.AddrFile = file;
    form.AddrConnection.clear();
    form.resize(1200, 800);
    form.Layout(QStringLiteral("addr"));
    form.Option = QStringLiteral("list");
    QString firstCompany;
    const double shown = timed([&] {
        form.show();
        form.SearchForm()->findChild<TDBGrid *>()->viewport()->repaint();
        form.repaint();
        firstCompany = form.findChild<TDBEdit *>(QStringLiteral("edCompany"))->text();
    });
    const long resident = statusKiB("VmRSS");

    DataSet &table = form.table();
    table.last();
    const QString lastPhone = table.fieldByName(QStringLiteral("Phone"))->value().toString();
    const QString lastMobile = table.fieldByName(QStringLiteral("Mobile"))->value().toString();
    const QString number = lastPhone.isEmpty() ? lastMobile : lastPhone;
    const int lastRecNo = table.recNo();
    table.first();
    form.searchBox()->setEditText(number);
    const double search = timed([&] { form.btPhoneSearchClick(); });
    const int foundRecNo = table.recNo();

    const QString folder = QFileInfo(file).absolutePath();
    QStringList pictures;
    for (int i = 0; i < form.pages()->count(); ++i) {
        if (!form.pages()->isTabVisible(i))
            continue;
        form.pages()->setCurrentIndex(i);
        QCoreApplication::processEvents();
        const QString picture = folder + QStringLiteral("/addrform-") + form.pages()->tabText(i) + QStringLiteral(".png");
        if (form.grab().save(picture))
            pictures.append(picture);
    }

    std::printf("%s %10.3f s (goal 0.5 s)\n", benchLabel("show: list painted, first record shown").constData(),
                shown);
    std::printf("%s %10.1f MB (before the form %.1f MB; goal 200 MB)\n",
                benchLabel("resident memory, page shown").constData(), resident / 1024.0, residentBefore / 1024.0);
    std::printf("%s %s\n", benchLabel("first record's firm").constData(), qPrintable(firstCompany));
    std::printf("%s %10.3f s (goal 2 s) for \"%s\": record %d, the last is %d\n",
                benchLabel("telephone search of the last number").constData(), search, qPrintable(number),
                foundRecNo, lastRecNo);
    std::printf("%s %s\n", benchLabel("pictures").constData(), qPrintable(pictures.join(QStringLiteral(", "))));
    return 0;
}
