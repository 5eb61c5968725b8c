#pragma once

#include <QString>
#include <QWidget>

// The page the bar's "acHome" button docks; empty by design.
class THomeForm : public QWidget
{
    Q_OBJECT

public:
    explicit THomeForm(QWidget *parent = nullptr);
};

// Created once at start-up and never shown.
class TResForm : public QWidget
{
    Q_OBJECT

public:
    explicit TResForm(QWidget *parent = nullptr);
};

// Stands in for a module page that this build does not contain.
class PlaceholderPage : public QWidget
{
    Q_OBJECT

public:
    explicit PlaceholderPage(const QString &module, QWidget *parent = nullptr);

    QString module() const { return m_module; }

private:
    QString m_module;
};
