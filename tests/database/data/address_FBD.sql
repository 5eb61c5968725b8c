create table Ini (
 "Name" varchar(60) not null,
 "Value" varchar(255)
)

alter table "Ini" add constraint idx_Ini primary key ("Name")

create table Status (
 "Code" integer not null,
 "Text" varchar(20)
)

alter table "Status" add constraint idx_Starus primary key ("Code")

create table Address (
 "Id" integer not null,
 "AddrId" varchar(20) not null,
 "Oid" integer,
 "Company" varchar(60),
 "Title" varchar(20),
 "Firstname" varchar(30),
 "Name" varchar(30),
 "Address1" varchar(30),
 "Address2" varchar(30),
 "Zip" varchar(5),
 "City" varchar(30),
 "Country" varchar(20),
 "Code" varchar(6),
 "Status" varchar(3),
 "Phone" varchar(30),
 "PhoneDirect" varchar(30),
 "Mobile" varchar(30),
 "Fax" varchar(30),
 "EMail" varchar(60),
 "Language" varchar(5),
 "Uid" varchar(40),
 "Pw" varchar(20),
 "DateCrea" timestamp,
 "DateMut" timestamp,
 "Birthday" date,
 "Flag_Inactive" logical,
 "Flag_Customer" logical,
 "Flag_Supplier" logical,
 "Flag_Private" logical,
 "Flag_Select" logical,
 "Rating" integer,
 "Vat" varchar(30),
 "Url" varchar(60),
 "Remark" varchar(255),
 "Field1" varchar(255),
 "Field2" varchar(255),
 "Field3" varchar(255),
 "Note" varchar(32000),
 "Picture" image
)

alter table "Address" add constraint idx_Address primary key ("Id")

create unique index idx_AddressId on "Address" ("AddrId")

create table AddrContact (
 "Id" integer not null,
 "AddrId" varchar(20) not null,
 "Type" varchar(3),
 "Text" varchar(120)
)

alter table "AddrContact" add constraint idx_AddrContact primary key ("Id")
