#pragma once

#include <QString>

// The maker's web addresses, kept as ini values in the default section of
// the program's ini file ("Homepage", "Support", "Download", "Shop",
// "UpdatePage"); every program and page that links to them reads them here.
// Their defaults lie below example.invalid, which never resolves.
namespace SiteAddresses {

QString homepage();
// The homepage's paths "support" and "download" unless configured.
QString support();
QString download();
QString shop();
// A page whose path ends in "ver.php".
QString updatePage();

} // namespace SiteAddresses
