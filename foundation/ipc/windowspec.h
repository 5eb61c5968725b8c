#pragma once

#include <QString>

// Which top-level window a program shows: its WM_CLASS class part, its title,
// or both. An empty part matches anything.
class WindowSpec
{
public:
    WindowSpec() = default;
    WindowSpec(const QString &className, const QString &title)
        : m_className(className), m_title(title) {}

    // The launcher's notation: "@Class:Title" or "@Class" (every "@" is
    // dropped, the part before the first ":" is the class), otherwise the whole
    // text is the title.
    static WindowSpec fromText(const QString &text);

    QString className() const { return m_className; }
    QString title() const { return m_title; }
    bool isEmpty() const { return m_className.isEmpty() && m_title.isEmpty(); }
    bool matches(const QString &className, const QString &title) const;

    bool operator==(const WindowSpec &other) const
    {
        return m_className == other.m_className && m_title == other.m_title;
    }

private:
    QString m_className;
    QString m_title;
};
