#include "editors/textedit/htmltagrule.h"

#include "foundation/texts.h"

namespace {

HtmlTagRule::Kind kindOf(const QString &tag)
{
    if (InList(tag, QStringLiteral("br,hr")))
        return HtmlTagRule::Kind::Replace;
    if (tag == u"x")
        return HtmlTagRule::Kind::Strip;
    if (tag == u"a")
        return HtmlTagRule::Kind::Link;
    if (tag == u"img")
        return HtmlTagRule::Kind::Image;
    return HtmlTagRule::Kind::Enclose;
}

} // namespace

QString HtmlTagRule::tagOf(const QString &caption, const QString &objectName)
{
    QString text = caption;
    text.remove(u'&');
    QString tag;
    const qsizetype open = text.indexOf(u'<');
    if (open >= 0) {
        const qsizetype close = text.indexOf(u'>', open + 1);
        if (close > open)
            tag = text.mid(open + 1, close - open - 1);
    }
    if (tag.isEmpty())
        tag = objectName.mid(2, 20);
    return tag.toLower();
}

HtmlTagRule::HtmlTagRule(const QString &tag)
    : m_tag(tag.toLower())
    , m_kind(kindOf(m_tag))
{
}

QString HtmlTagRule::addressCaption() const
{
    switch (m_kind) {
    case Kind::Link:
        return QStringLiteral("Link");
    case Kind::Image:
        return QStringLiteral("Bild");
    default:
        return QString();
    }
}

QString HtmlTagRule::addressPrompt() const
{
    switch (m_kind) {
    case Kind::Link:
        return QStringLiteral("Zieladresse?");
    case Kind::Image:
        return QStringLiteral("Bildadresse eingeben:");
    default:
        return QString();
    }
}

QString HtmlTagRule::apply(const QString &selection, const QString &address) const
{
    switch (m_kind) {
    case Kind::Replace:
        return u'<' + m_tag + u'>';
    case Kind::Strip:
        return RemoveEnclosed(selection, QString(), 0, QStringLiteral("<>"));
    case Kind::Link:
        return u"<a href=\"" + address + u"\" target=\"_blank\">" + selection + u"</a>";
    case Kind::Image:
        return u"<img src=\"" + address + u"\" alt=\"\" border=\"0\">" + selection;
    case Kind::Enclose:
        break;
    }
    return u'<' + m_tag + u'>' + selection + u"</" + m_tag + u'>';
}
