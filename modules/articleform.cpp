#include "modules/articleform.h"

#include "database/adolib/adolib.h"
#include "database/dbmod/dbstate.h"
#include "database/engines/connection.h"
#include "database_ui/navigator/tdbnavi.h"
#include "database_ui/widgets/tdbdateedit.h"
#include "database_ui/widgets/tdbedit.h"
#include "database_ui/widgets/tdbmemo.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>

TArticleForm::TArticleForm(QWidget *parent)
    : TModuleForm(QStringLiteral("&Neuer Artikel"), QStringLiteral("Pic"), true, QStringLiteral("Article"),
                  QStringLiteral("ArticleNo,Title,Cat"), parent)
{
    setObjectName(QStringLiteral("ArticleForm"));
    setWindowTitle(QStringLiteral("Artikel"));
    NewRecMode() = QStringLiteral("ins");
    searchNavigator()->myFunc = &TArticleForm::ArticleNaviFunc;
    buildArticlePanel();
    buildPages();
    table().setTableName(QStringLiteral("Article"));
    table().setBeforePost([this](DataSet &dataSet) { aArticleBeforePost(dataSet); });
}

void TArticleForm::buildArticlePanel()
{
    auto *panel = new QWidget(detailArea());
    panel->setObjectName(QStringLiteral("ArticlePanel"));
    auto *layout = new QFormLayout(panel);
    addEdit(layout, QStringLiteral("ArtikelNr"), QStringLiteral("ArticleNo"));
    addEdit(layout, QStringLiteral("Bezeichnung"), QStringLiteral("Title"));
    addEdit(layout, QStringLiteral("ArtikelGruppe"), QStringLiteral("Cat"));
    addEdit(layout, QStringLiteral("Einheit"), QStringLiteral("Unit"));
    qobject_cast<QHBoxLayout *>(detailArea()->layout())->insertWidget(0, panel);
}

void TArticleForm::buildPages()
{
    QFormLayout *trade = pageLayout(QStringLiteral("Adresse"));
    addEdit(trade, QStringLiteral("Lieferant"), QStringLiteral("Supplier"));
    addEdit(trade, QStringLiteral("Einkaufspreis"), QStringLiteral("Cost"));
    addEdit(trade, QStringLiteral("Lager"), QStringLiteral("Stock"));
    addEdit(trade, QStringLiteral("Preis"), QStringLiteral("Price"));

    QFormLayout *contact = pageLayout(QStringLiteral("Kontakt"));
    addSideButton(boundBox<TDBEdit>(QStringLiteral("Url")), QStringLiteral("btUrl"), QStringLiteral("@"),
                  QStringLiteral("Website öffnen..."), contact, QStringLiteral("URL"));
    addEdit(contact, QStringLiteral("Gewicht"), QStringLiteral("Weight"));
    addEdit(contact, QStringLiteral("Sortierung"), QStringLiteral("Sort"));
    QWidget *contactPage = page(QStringLiteral("Kontakt"));
    contact->addRow(QStringLiteral("Datum"), boundBox<TDBDateEdit>(QStringLiteral("DatEx"), contactPage));
    contact->addRow(QStringLiteral("Beschreibung"), boundBox<TDBMemo>(QStringLiteral("Description"), contactPage));

    auto *code = qobject_cast<QFormLayout *>(codeGroup()->layout());
    addEdit(code, QStringLiteral("MwSt Code"), QStringLiteral("Mwstc"));
    addEdit(code, QStringLiteral("Status"), QStringLiteral("Status"));
}

void TArticleForm::AssignObj(TADOLib *adoLib)
{
    if (adoLib)
        useConnection(adoLib->ADOCon);
}

void TArticleForm::AssignObj(Connection *connection)
{
    if (connection)
        useConnection(connection);
}

void TArticleForm::useConnection(Connection *connection)
{
    if (connection == ADOCon)
        return;
    CloseDB();
    disconnect(m_closedLink);
    ADOCon = connection;
    // The connection's owner may close it (closing all databases): the
    // table must not outlive its engine.
    if (connection)
        m_closedLink = connect(connection, &Connection::closed, this, [this] { CloseDB(); });
}

bool TArticleForm::OpenDB(const QString &, const QString &)
{
    if (!ADOCon || !ADOCon->connected())
        return false;
    if (table().isActive())
        return true;
    table().setEngine(ADOCon->engine());
    table().open();
    dataSource().setDataSet(&table());
    return table().isActive();
}

bool TArticleForm::CloseDB()
{
    if (!ADOCon)
        return false;
    table().close();
    table().setEngine(nullptr);
    return table().isActive();
}

void TArticleForm::aArticleBeforePost(DataSet &dataSet)
{
    if (dataSet.fieldByName(QStringLiteral("Title"))->value().toString().isEmpty())
        throw DatabaseError(QStringLiteral("Bezeichnung fehlt!"));
    if (dataSet.fieldByName(QStringLiteral("ArticleNo"))->value().toString().isEmpty())
        throw DatabaseError(QStringLiteral("Artikel Nr. fehlt!"));
}
