#include "database/engines/sqlitefunctions.h"

#include "database/engines/germansortkey.h"
#include "database/filter/textmatch.h"

#include <sqlite3.h>

namespace {

int sqliteCollate(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    return TextMatch::compareUtf8(QByteArrayView(static_cast<const char *>(a), lengthA),
                                  QByteArrayView(static_cast<const char *>(b), lengthB));
}

void sqliteLike(sqlite3_context *context, int, sqlite3_value **values)
{
    if (sqlite3_value_type(values[0]) == SQLITE_NULL || sqlite3_value_type(values[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(values[0]));
    const int textLength = sqlite3_value_bytes(values[0]);
    // The pattern is a bound parameter: folded once per statement, not per row.
    auto *pattern = static_cast<TextMatch::FoldedPattern *>(sqlite3_get_auxdata(context, 1));
    if (!pattern) {
        const auto *patternText = reinterpret_cast<const char *>(sqlite3_value_text(values[1]));
        pattern = new TextMatch::FoldedPattern(
            TextMatch::foldPattern(QByteArrayView(patternText, sqlite3_value_bytes(values[1]))));
        sqlite3_set_auxdata(context, 1, pattern,
                            [](void *data) { delete static_cast<TextMatch::FoldedPattern *>(data); });
        pattern = static_cast<TextMatch::FoldedPattern *>(sqlite3_get_auxdata(context, 1));
        if (!pattern) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    sqlite3_result_int(context, TextMatch::likeUtf8(QByteArrayView(text, textLength), *pattern));
}

void sqliteFold(sqlite3_context *context, int, sqlite3_value **values)
{
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(values[0]));
    const QByteArray folded =
        TextMatch::fold(QString::fromUtf8(text, sqlite3_value_bytes(values[0]))).toUtf8();
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

void sqliteSortKey(sqlite3_context *context, int, sqlite3_value **values)
{
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(values[0]));
    const QByteArray key = GermanSortKey(QString::fromUtf8(text, sqlite3_value_bytes(values[0]))).toUtf8();
    sqlite3_result_text(context, key.constData(), int(key.size()), SQLITE_TRANSIENT);
}

} // namespace

int registerSqliteFilterFunctions(sqlite3 *db)
{
    int rc = sqlite3_create_collation(db, "VLMNOCASE", SQLITE_UTF8, nullptr, sqliteCollate);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "vlm_like", 2,
                                     SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                     sqliteLike, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "velmora_fold", 1,
                                     SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                     sqliteFold, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "velmora_sortkey", 1,
                                     SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                     sqliteSortKey, nullptr, nullptr);
    return rc;
}
