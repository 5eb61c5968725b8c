#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <optional>

// What a reader script in the suite's data folder, run by the system's
// Python with file, prints: an independent reader of a format we write.
// Nothing when a module it imports is not installed; any other failure of
// the script fails the test.
inline std::optional<QByteArray> ReadWithPython(const QString &script, const QString &file)
{
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), {qEnvironmentVariable("VELMORA_TEST_DATA") + u'/' + script, file});
    reader.waitForFinished(-1);
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        const QByteArray errors = reader.readAllStandardError();
        EXPECT_TRUE(errors.contains("No module named")) << errors.toStdString();
        return std::nullopt;
    }
    return reader.readAllStandardOutput();
}
