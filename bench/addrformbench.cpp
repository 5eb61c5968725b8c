// The address book over a large Address.mdb, offscreen: from showing the
// page to the list painted and the first record in the detail boxes, the
// memory it takes, and the telephone search of the last record's number.
// Saves a picture of each page as addrform-<page>.png beside the database,
// and one of the article list over a few articles as articleform.png.
//
//   addrform_bench [records] [folder]

#include "benchsupport.h"

#include "database_ui/search/tdbsearchform.h"
#include "database_ui/widgets/tdbedit.h"
#include "database/schema/schemas.h"
#include "modules/addrform.h"
#include "modules/articleform.h"

#include <QApplication>
#include <QFile>
#include <QComboBox>
#include <QFileInfo>
#include <QLocale>
#include <QTabWidget>

#include <cstdio>

namespace {

// The article list over three articles in a fresh office.mdb in folder.
QString articlePicture(const QString &folder)
{
    const QString file = folder + QStringLiteral("/articles.mdb");
    QFile::remove(file);
    CreateJetDatabase(file);
    Connection connection;
    TADOLib library;
    library.DBCom = OfficeSchema();
    library.ADOOpen(&connection, file);
    library.CreateAllTables(QStringLiteral("Article"));
    TArticleForm form;
    form.AssignObj(&library);
    form.Option = QStringLiteral("list");
    form.resize(1200, 700);
    form.show();
    const struct
    {
        const char *number, *title, *group, *unit;
        double price;
        int rating;
    } articles[] = {{"A-100", "Schraube M4 verzinkt", "Kleinteile", "Stk", 0.15, 1},
                    {"A-200", "Dübel 8 mm", "Kleinteile", "Pack", 4.9, 0},
                    {"B-300", "Akkuschrauber 18 V", "Werkzeug", "Stk", 189.0, 2}};
    DataSet &table = form.table();
    for (const auto &article : articles) {
        table.append();
        table.fieldByName(QStringLiteral("ArticleNo"))->setValue(QString::fromUtf8(article.number));
        table.fieldByName(QStringLiteral("Title"))->setValue(QString::fromUtf8(article.title));
        table.fieldByName(QStringLiteral("Cat"))->setValue(QString::fromUtf8(article.group));
        table.fieldByName(QStringLiteral("Unit"))->setValue(QString::fromUtf8(article.unit));
        table.fieldByName(QStringLiteral("Price"))->setValue(article.price);
        table.fieldByName(QStringLiteral("Rating"))->setValue(article.rating);
        table.post();
    }
    QCoreApplication::processEvents();
    const QString picture = folder + QStringLiteral("/articleform.png");
    return form.grab().save(picture) ? picture : QString();
}

} // namespace

int main(int argc, char **argv)
{
    drawOffscreenByDefault();
    QApplication application(argc, argv);
    int count = 0;
    const QString file = addressDatabase("Address book benchmark", application.arguments(), &count);
    if (file.isEmpty())
        return 2;

    const long residentBefore = statusKiB("VmRSS");
    TAddrForm form;
    form.AddrFile = file;
    form.AddrConnection.clear();
    // A benchmark leaves no search history behind.
    form.SearchForm()->Name.clear();
    form.resize(1200, 800);
    form.Layout(QStringLiteral("addr"));
    form.Option = QStringLiteral("list");
    QString firstName;
    const double shown = timed([&] {
        form.show();
        form.SearchForm()->findChild<TDBGrid *>()->viewport()->repaint();
        form.repaint();
        firstName = form.findChild<TDBEdit *>(QStringLiteral("edName"))->text();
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
    std::printf("%s %s\n", benchLabel("first record's name").constData(), qPrintable(firstName));
    std::printf("%s %10.3f s (goal 2 s) for \"%s\": record %d, the last is %d\n",
                benchLabel("telephone search of the last number").constData(), search, qPrintable(number),
                foundRecNo, lastRecNo);
    pictures.append(articlePicture(folder));
    std::printf("%s %s\n", benchLabel("pictures").constData(), qPrintable(pictures.join(QStringLiteral(", "))));
    return 0;
}
