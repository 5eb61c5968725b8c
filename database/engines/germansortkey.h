#pragma once

#include <QString>
#include <QStringView>

// The key that orders texts as a German telephone book does: without
// regard to letter case, "ä", "ö", "ü" as "ae", "oe", "ue", "ß" as "ss",
// other accented letters as their base letter ("é" as "e"). Keys compare
// by their code points, so "Bärtschi" comes before "Bauer" and both before
// "Brunner". Servers order by their German collation of the same rule.
QString GermanSortKey(QStringView text);
