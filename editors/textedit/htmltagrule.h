#pragma once

#include <QString>

// What one entry of the "&Html" menu does to the selected text. Pure text
// work: the form supplies the selection and, where the rule asks for one, the
// address typed into an input box.
class HtmlTagRule
{
public:
    enum class Kind {
        Enclose, // <tag>selection</tag>; an empty pair at the caret without selection
        Replace, // br, hr: the selection gives way to the single tag
        Strip,   // x: every <...> inside the selection goes; nothing without selection
        Link,    // a: needs a selection and asks for the target address
        Image    // img: asks for the picture address; the tag goes in front of the selection
    };

    // The tag named by an action: the text between the first "<" and the next ">"
    // of its caption ("&" removed), else its object name from the third
    // character on (at most 20 characters); always in small letters.
    static QString tagOf(const QString &caption, const QString &objectName);

    explicit HtmlTagRule(const QString &tag);

    QString tag() const { return m_tag; }
    Kind kind() const { return m_kind; }

    bool needsSelection() const { return m_kind == Kind::Link; }
    bool asksAddress() const { return m_kind == Kind::Link || m_kind == Kind::Image; }
    // Caption and prompt of the input box of the rules that ask for an address.
    QString addressCaption() const;
    QString addressPrompt() const;

    // The text that replaces the selection; the address is used as typed.
    QString apply(const QString &selection, const QString &address = QString()) const;

private:
    QString m_tag;
    Kind m_kind;
};
