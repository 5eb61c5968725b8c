#pragma once

#include <QString>
#include <QStringList>

// The product's addresses that the web page offers, kept as ini values in the
// default section of the program's ini file: "Homepage", "Support",
// "Download" and "Shop" (the keys and defaults the launcher's help menu uses
// too). The defaults lie below example.invalid, which never resolves.
QString productHomepage();

// The default link lines "Home", "Support", "Download" and "Shop", in this
// order, without picture indexes.
QStringList defaultLinkList();
