#include "programs/scrivane/aboutbox.h"

#include "foundation/folders.h"
#include "foundation/settings.h"
#include "foundation/widgets/shellopen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

QString siteAddress(const QString &key, const QString &fallback)
{
    return ReadIniValue(QString(), key, fallback);
}

QString homepage()
{
    return siteAddress(QStringLiteral("Homepage"), QStringLiteral("https://www.velmora.example.invalid/"));
}

} // namespace

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent)
    , m_prog(new QLabel(this))
    , m_memo(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Info"));
    setFixedSize(360, 422);

    m_prog->setObjectName(QStringLiteral("Prog"));
    m_prog->setAlignment(Qt::AlignCenter);
    QFont title = m_prog->font();
    title.setBold(true);
    title.setItalic(true);
    title.setPointSizeF(title.pointSizeF() * 1.6);
    m_prog->setFont(title);

    auto *copyright = new QLabel(QStringLiteral("Copyright © Brakkow Software. Alle Rechte vorbehalten."), this);
    copyright->setObjectName(QStringLiteral("Copyright"));
    copyright->setAlignment(Qt::AlignCenter);
    copyright->setWordWrap(true);

    m_memo->setObjectName(QStringLiteral("Memo"));
    m_memo->setReadOnly(true);
    m_memo->setFrameShape(QFrame::NoFrame);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setPlainText(QStringLiteral("Dieses Programm gehört zur Bürosuite Velmora.\n"
                                        "Es ist Freeware und darf unverändert weitergegeben werden."));
    QTextOption centred = m_memo->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    m_memo->document()->setDefaultTextOption(centred);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btOk"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *support = new QPushButton(QStringLiteral("&Support"), this);
    support->setObjectName(QStringLiteral("btSupport"));
    connect(support, &QPushButton::clicked, this, [] {
        QString home = homepage();
        if (!home.endsWith(u'/'))
            home += u'/';
        ShellOpen(siteAddress(QStringLiteral("Support"), home + QStringLiteral("support")));
    });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(support);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_prog);
    layout->addWidget(copyright);
    layout->addWidget(addLink(QStringLiteral("lMaker"), QStringLiteral("Brakkow Software"), homepage()));
    layout->addWidget(addLink(QStringLiteral("lbHomepage"), homepage(), homepage()));
    const QString shop = siteAddress(QStringLiteral("Shop"), QStringLiteral("https://shop.velmora.example.invalid/"));
    layout->addWidget(addLink(QStringLiteral("lbShop"), QStringLiteral("Shop: ") + shop, shop));
    layout->addWidget(m_memo, 1);
    layout->addLayout(buttons);
}

QLabel *TAboutBox::addLink(const QString &name, const QString &text, const QString &target)
{
    auto *label = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), text.toHtmlEscaped()), this);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(label, &QLabel::linkActivated, this, [](const QString &url) { ShellOpen(url); });
    return label;
}

void TAboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_prog->setText(ProgramName() + QStringLiteral("  v ") + ProgramVersion());
    QTextCursor cursor = m_memo->textCursor();
    cursor.movePosition(QTextCursor::Start);
    m_memo->setTextCursor(cursor);
}
