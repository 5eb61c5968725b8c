#include "programs/editor/aboutbox.h"

#include "editors/textedit/productsite.h"
#include "foundation/folders.h"
#include "foundation/widgets/shellopen.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString MakerName = QStringLiteral("Brakkow Software");
const QString RightsNotice =
    QStringLiteral("Copyright © Brakkow Software. Alle Rechte vorbehalten.");
const QString Notes = QStringLiteral(
    "Dieses Programm ist Freeware.\n"
    "Es darf kostenlos benutzt und unverändert weitergegeben werden.\n"
    "\n"
    "Für Schäden, die aus der Benutzung entstehen, wird keine Haftung übernommen.");

} // namespace

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Info"));
    setFixedSize(360, 422);

    m_prog = new QLabel(this);
    m_prog->setObjectName(QStringLiteral("Prog"));
    m_prog->setAlignment(Qt::AlignCenter);
    QFont progFont = m_prog->font();
    progFont.setBold(true);
    progFont.setItalic(true);
    progFont.setPointSizeF(progFont.pointSizeF() * 1.4);
    m_prog->setFont(progFont);

    m_copyright = new QLabel(this);
    m_copyright->setObjectName(QStringLiteral("Copyright"));
    m_copyright->setAlignment(Qt::AlignCenter);
    m_copyright->setWordWrap(true);

    // The maker's name opens the homepage like the link below it.
    QLabel *maker = addLink(QStringLiteral("lbMaker"), MakerName, ProductSite::homepage());
    QLabel *homepage =
        addLink(QStringLiteral("lbHomepage"), ProductSite::homepage(), ProductSite::homepage());
    QLabel *shop = addLink(QStringLiteral("lbShop"), u"Shop: " + ProductSite::shop(),
                           ProductSite::shop());

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo"));
    m_memo->setReadOnly(true);
    m_memo->setFrameShape(QFrame::NoFrame);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setPlainText(Notes);
    m_memo->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    m_memo->setPalette(palette());
    m_memo->setBackgroundVisible(false);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btOk"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *support = new QPushButton(QStringLiteral("&Support"), this);
    support->setObjectName(QStringLiteral("btSupport"));
    connect(support, &QPushButton::clicked, this,
            [] { ShellOpen(ProductSite::support()); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(support);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_prog);
    layout->addSpacing(8);
    layout->addWidget(m_copyright);
    layout->addWidget(maker);
    layout->addSpacing(8);
    layout->addWidget(homepage);
    layout->addWidget(shop);
    layout->addWidget(m_memo, 1);
    layout->addLayout(buttons);
}

QLabel *TAboutBox::addLink(const QString &name, const QString &text, const QString &url)
{
    auto *label = new QLabel(this);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setText(u"<a href=\"" + url.toHtmlEscaped() + u"\" style=\"color:blue\">"
                   + text.toHtmlEscaped() + u"</a>");
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(label, &QLabel::linkActivated, this, [](const QString &link) { ShellOpen(link); });
    return label;
}

void TAboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_copyright->setText(RightsNotice);
    const QString name = ProgramName().isEmpty() ? ApplicationTitle() : ProgramName();
    m_prog->setText(name + u"  v " + ProgramVersion());
    m_memo->moveCursor(QTextCursor::Start);
    if (parentWidget())
        move(parentWidget()->window()->frameGeometry().center() - rect().center());
}
