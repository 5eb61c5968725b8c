#pragma once

#include <QString>

// The maker's web addresses, kept as ini values in the default section of
// the program's ini file ("Homepage", "Support", "Shop", "UpdatePage").
// Their defaults lie below example.invalid, which never resolves.
namespace SiteAddresses {

QString homepage();
// The homepage's path "support" unless configured.
QString support();
QString shop();
// A page whose path ends in "ver.php".
QString updatePage();

} // namespace SiteAddresses
