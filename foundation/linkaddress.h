#pragma once

#include <QString>
#include <QUrl>

// The addresses a record's URL and e-mail boxes may open. Text from data
// never names a program or a file to open: only web and mail addresses are
// made of it.

// An http or https address; a text without a scheme ("www.firma.ch/kontakt")
// as http when its host has a dot. Empty for anything else: a path, a bare
// program name, a file:, javascript: or other scheme.
QUrl WebAddressOf(const QString &text);
// "mailto:" and a plain address (a leading "mailto:" allowed); empty for a
// text that is none, or that adds headers or attachments ("?attach=").
QUrl MailAddressOf(const QString &text);
