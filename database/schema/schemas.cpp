#include "database/schema/schemas.h"

namespace {

QStringList lines(const QString &text)
{
    QStringList list = text.split(u'\n');
    if (list.last().isEmpty())
        list.removeLast();
    return list;
}

QString companySections()
{
    return QStringLiteral(R"([Company]
Id,integer,,not null
Name,varchar,30
Description,varchar,30
Pw,varchar,32
Version,double
Acc,varchar,60
LockDate,datetime
T1From,double
T1To,double
T2Day,varchar,7
Header,blob
[idx_Company]
idx_Company,p,Id
)");
}

QString sharedSections()
{
    return QStringLiteral(R"([Ini]
Name,varchar,60,not null
Value,varchar,255
[idx_Ini]
idx_Ini,p,Name
[Inix]
Name,varchar,60,not null
Value,varchar,255
Text,memo
Data,blob
[idx_Inix]
idx_Inix,p,Name
[Status]
Code,integer,,not null
Text,varchar,20
[idx_Status]
idx_Starus,p,Code
[Address]
Id,integer,,not null
AddrId,varchar,20,not null
Oid,integer
Company,varchar,60
Title,varchar,20
Firstname,varchar,30
Name,varchar,30
Address1,varchar,30
Address2,varchar,30
Zip,varchar,5
City,varchar,30
Country,varchar,20
Code,varchar,6
Status,varchar,3
Phone,varchar,30
PhoneDirect,varchar,30
Mobile,varchar,30
Fax,varchar,30
EMail,varchar,60
Language,varchar,5,,//de-ch
Uid,varchar,40
Pw,varchar,20
DateCrea,datetime
DateMut,datetime
Birthday,date
Flag_Inactive,logical
Flag_Customer,logical
Flag_Supplier,logical
Flag_Private,logical
Flag_Select,logical
Rating,integer
Vat,varchar,30
Url,varchar,60
Remark,varchar,255
Field1,varchar,255
Field2,varchar,255
Field3,varchar,255
Note,memo
Picture,image
[idx_Address]
idx_Address,p,Id
idx_AddressId,u,AddrId
[AddrContact]
Id,integer,,not null
AddrId,varchar,20,not null
Type,varchar,3
Text,varchar,120
[idx_AddrContact]
idx_AddrContact,p,Id
)");
}

QString articleSections()
{
    return QStringLiteral(R"([Article]
ArticleNo,varchar,20,not null
Sort,integer
Cat,varchar,20,,//Gruppe
Title,varchar,60
Price,currency
Rating,integer
Mwstc,varchar,3
Unit,varchar,6,,//Einheit
Weight,float
Status,varchar,3
Stock,integer
Cost,float,,//Einkaufspreis
DatEx,date
Url,varchar,255
Picadr,varchar,255
Supplier,varchar,20,,//Lieferant
Storeroom,varchar,20,,//Lager(raum)
Field1,varchar,255
Field2,varchar,255
Field3,varchar,255
Description,memo
Note,memo
Pic,blob
[idx_Article]
idx_Article,p,ArticleNo
idx_ArticleSort,i,Sort,ArticleNo
)");
}

// Sections kept with the texts that nothing reads or executes.
QString draftSections()
{
    return QStringLiteral(R"([Termin/Pendenz/Memory]
Id,integer,,not null
AddrId,varchar,20
  [DatEin] DATETIME,
  [DatAus] DATETIME,
Text,memo
Status,varchar,3
  PRIMARY KEY ([Id])
[idxTermin]
create index idxTermin on Termin (AddrId, DatEin)
[Brief]
create table Brief (
  [Id] autoincrement,
  [AdrNr] varchar(20),
  [Datum] datetime,
  [CbX] logical,
  [Cb1] logical,
  [Cb2] logical,
  [Cb3] logical,
  [Cb4] logical,
  [Cb5] logical,
  [Cb6] logical,
  [Cb7] logical,
  [Cb8] logical,
  [Cb8txt] varchar(60),
  [Titel] varchar(60),
  [Anrede] varchar(60),
  [Adresse] memo,
  [Text] memo
)
[idxBrief]
create index idxBrief on [Brief] ([AdrNr], [Datum])
)");
}

QString officeNotes()
{
    return QStringLiteral(R"([v_3]
alter table Journal add column Customer varchar(20)
[end]
alter table <Tabelle> add column <Feld> <Typ>
alter table <Tabelle> alter column <Feld> <Typ>
alter table <Tabelle> drop column <Feld>
)");
}

} // namespace

QStringList OfficeSchema()
{
    static const QStringList text = lines(QStringLiteral("[DBVersion]\nDBVersion=1\n[Tables]\nCompany\nIni\nStatus\n"
                                                         "Address\nAddrContact\nArticle\n")
                                          + companySections() + sharedSections() + articleSections()
                                          + draftSections() + officeNotes());
    return text;
}

QStringList AddressSchema()
{
    static const QStringList text =
        lines(QStringLiteral("[DBVersion]\nDBVersion=1\n[Tables]\nIni\nStatus\nAddress\nAddrContact\n")
              + sharedSections() + draftSections());
    return text;
}
