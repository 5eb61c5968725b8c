#pragma once

#include <QStringList>

// The default link lines "Home", "Support", "Download" and "Shop", in this
// order, without picture indexes, on the maker's addresses (SiteAddresses).
QStringList defaultLinkList();
