#pragma once

#include <QString>

// The maker's web addresses as the editors open them: ini values of the
// program's default section ("Homepage", "Support", "Shop"), with defaults
// below example.invalid, which never resolves.
namespace ProductSite {

QString homepage();
// The homepage's path "support" unless configured.
QString support();
QString shop();

} // namespace ProductSite
