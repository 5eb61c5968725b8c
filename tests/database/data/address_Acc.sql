create table Ini (
 [Name] varchar(60) not null,
 [Value] varchar(255)
)

create index idx_Ini on [Ini] ([Name]) with primary

create table Status (
 [Code] integer not null,
 [Text] varchar(20)
)

create index idx_Starus on [Status] ([Code]) with primary

create table Address (
 [Id] integer not null,
 [AddrId] varchar(20) not null,
 [Oid] integer,
 [Company] varchar(60),
 [Title] varchar(20),
 [Firstname] varchar(30),
 [Name] varchar(30),
 [Address1] varchar(30),
 [Address2] varchar(30),
 [Zip] varchar(5),
 [City] varchar(30),
 [Country] varchar(20),
 [Code] varchar(6),
 [Status] varchar(3),
 [Phone] varchar(30),
 [PhoneDirect] varchar(30),
 [Mobile] varchar(30),
 [Fax] varchar(30),
 [EMail] varchar(60),
 [Language] varchar(5),
 [Uid] varchar(40),
 [Pw] varchar(20),
 [DateCrea] datetime,
 [DateMut] datetime,
 [Birthday] date,
 [Flag_Inactive] logical,
 [Flag_Customer] logical,
 [Flag_Supplier] logical,
 [Flag_Private] logical,
 [Flag_Select] logical,
 [Rating] integer,
 [Vat] varchar(30),
 [Url] varchar(60),
 [Remark] varchar(255),
 [Field1] varchar(255),
 [Field2] varchar(255),
 [Field3] varchar(255),
 [Note] memo,
 [Picture] image
)

create index idx_Address on [Address] ([Id]) with primary

create unique index idx_AddressId on [Address] ([AddrId])

create table AddrContact (
 [Id] integer not null,
 [AddrId] varchar(20) not null,
 [Type] varchar(3),
 [Text] varchar(120)
)

create index idx_AddrContact on [AddrContact] ([Id]) with primary
