#pragma once

#include "launcher/catbt.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The button file's name relative to ProgramFolder; "setup/_bt_mini.ini"
// in the launcher, "_bt.ini" when that file is missing.
QString ButtonFile();
void SetButtonFile(const QString &fileName);

// The lines of the button file, kept as "name=value" texts for the whole run.
// A name is the text before the first "="; values are looked up by name, and
// a name that occurs twice always yields the value of its first line.
//
// Names beginning with ";" are comments, names beginning with "@" open a
// category whose value is "caption[,expanded flag]"; any other name is a
// button's action identifier with the value "caption[,parameters]".
class ButtonList
{
public:
    // Button lines before the first category line are collected here.
    static QString defaultCategory() { return QStringLiteral("Allgemein"); }

    // Reads the file (BOM, UTF-8 or Windows-1252); raises VelmoraError when
    // it cannot be read, leaving the lines untouched.
    void load(const QString &fileName);
    // Splits text at any line end; a final line end opens no further line.
    void setText(const QString &text);
    void setLines(const QStringList &lines) { m_lines = lines; }
    const QStringList &lines() const { return m_lines; }

    static QString nameOf(const QString &line);
    // The value of the first line named name; empty when none is.
    QString value(const QString &name) const;
    // The value of the first line named id without its caption item.
    QString parameters(const QString &id) const;

    // Rewrites every "acApp_" line, last to first, as caption, window and
    // resolve(program); a line whose program resolves to an empty text is
    // deleted, so no button is built for a missing program.
    void resolvePrograms(const std::function<QString(const QString &program)> &resolve);

    // The bar as the lines describe it, in file order.
    QList<CatBt::Category> categories() const;

private:
    QStringList m_lines;
};
