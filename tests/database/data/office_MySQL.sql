create table Company (
 `Id` integer not null,
 `Name` varchar(30),
 `Description` varchar(30),
 `Pw` varchar(32),
 `Version` double,
 `Acc` varchar(60),
 `LockDate` datetime,
 `T1From` double,
 `T1To` double,
 `T2Day` varchar(7),
 `Header` blob
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci

alter table `Company` add primary key idx_Company (`Id`)

create table Ini (
 `Name` varchar(60) not null,
 `Value` varchar(255)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci

alter table `Ini` add primary key idx_Ini (`Name`)

create table Status (
 `Code` integer not null,
 `Text` varchar(20)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci

alter table `Status` add primary key idx_Starus (`Code`)

create table Address (
 `Id` integer not null,
 `AddrId` varchar(20) not null,
 `Oid` integer,
 `Company` varchar(60),
 `Title` varchar(20),
 `Firstname` varchar(30),
 `Name` varchar(30),
 `Address1` varchar(30),
 `Address2` varchar(30),
 `Zip` varchar(5),
 `City` varchar(30),
 `Country` varchar(20),
 `Code` varchar(6),
 `Status` varchar(3),
 `Phone` varchar(30),
 `PhoneDirect` varchar(30),
 `Mobile` varchar(30),
 `Fax` varchar(30),
 `EMail` varchar(60),
 `Language` varchar(5),
 `Uid` varchar(40),
 `Pw` varchar(20),
 `DateCrea` datetime,
 `DateMut` datetime,
 `Birthday` date,
 `Flag_Inactive` tinyint(1),
 `Flag_Customer` tinyint(1),
 `Flag_Supplier` tinyint(1),
 `Flag_Private` tinyint(1),
 `Flag_Select` tinyint(1),
 `Rating` integer,
 `Vat` varchar(30),
 `Url` varchar(60),
 `Remark` varchar(255),
 `Field1` varchar(255),
 `Field2` varchar(255),
 `Field3` varchar(255),
 `Note` mediumtext,
 `Picture` blob
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci

alter table `Address` add primary key idx_Address (`Id`)

alter table `Address` add unique index idx_AddressId (`AddrId`)

create table AddrContact (
 `Id` integer not null,
 `AddrId` varchar(20) not null,
 `Type` varchar(3),
 `Text` varchar(120)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci

alter table `AddrContact` add primary key idx_AddrContact (`Id`)

create table Article (
 `ArticleNo` varchar(20) not null,
 `Sort` integer,
 `Cat` varchar(20),
 `Title` varchar(60),
 `Price` decimal(19,4),
 `Rating` integer,
 `Mwstc` varchar(3),
 `Unit` varchar(6),
 `Weight` float,
 `Status` varchar(3),
 `Stock` integer,
 `Cost` float,
 `DatEx` date,
 `Url` varchar(255),
 `Picadr` varchar(255),
 `Supplier` varchar(20),
 `Storeroom` varchar(20),
 `Field1` varchar(255),
 `Field2` varchar(255),
 `Field3` varchar(255),
 `Description` mediumtext,
 `Note` mediumtext,
 `Pic` blob
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci

alter table `Article` add primary key idx_Article (`ArticleNo`)

alter table `Article` add index idx_ArticleSort (`Sort`,`ArticleNo`)
