#pragma once

#include <QString>
#include <QStringList>

// The product's addresses that the web page offers. Each is a setting under
// the key "#t\Web" (names "Homepage", "Support", "Download", "Shop") with a
// default below example.invalid.
QString productHomepage();

// The default link lines "Home", "Support", "Download" and "Shop", in this
// order, without picture indexes.
QStringList defaultLinkList();
