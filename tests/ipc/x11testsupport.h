#pragma once

#include "foundation/ipc/responsiveness.h"
#include "foundation/ipc/windowfinder.h"

#include <QString>
#include <QUuid>

#include <QtTest/QTest>

// Several suites share one display; names unique to a run keep them from
// finding each other's windows.
inline QString uniqueName(const QString &stem)
{
    return stem + QUuid::createUuid().toString(QUuid::Id128).left(10);
}

// Programs start slowly on a loaded test machine, so tests wait longer for
// their windows than the launcher does.
inline WId waitForWindow(const WindowSpec &spec)
{
    return waitForTopLevelWindow(spec, 100);
}

// An idle program answers within the probe's 50 ms; on a loaded test machine
// a live one may need another try.
inline bool becomesResponsive(WId window)
{
    return QTest::qWaitFor([window] { return IsWindowResponsive(window); }, 5000);
}
