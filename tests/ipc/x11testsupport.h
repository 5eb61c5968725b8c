#pragma once

#include <QCoreApplication>
#include <QString>
#include <QUuid>

// Several suites share one display; names unique to a run keep them from
// finding each other's windows.
inline QString uniqueName(const QString &stem)
{
    return stem + QUuid::createUuid().toString(QUuid::Id128).left(10);
}
