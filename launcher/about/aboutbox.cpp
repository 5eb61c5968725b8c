#include "launcher/about/aboutbox.h"

#include "foundation/builddate.h"
#include "foundation/folders.h"
#include "foundation/widgets/shellopen.h"
#include "foundation/siteaddresses.h"
#include "launcher/about/updatecheck.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// The maker's texts.
const char kCopyright[] = "Copyright © 2012–2026 Brakkow Software. Alle Rechte vorbehalten.";
const char kMaker[] = "Brakkow Software";
const char kAddress[] = "Am Markt 1 · 12345 Musterstadt";
const char kPhone[] = "Telefon 01234 56789-0";

QPixmap logoPixmap(const QColor &fill, const QColor &mark)
{
    QPixmap pixmap(40, 40);
    pixmap.fill(fill);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(mark, 3));
    painter.drawRect(QRectF(1.5, 1.5, 37, 37));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(24);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("V"));
    return pixmap;
}

QString linkText(const QString &prefix, const QString &url)
{
    return prefix % QStringLiteral("<a href=\"") % url.toHtmlEscaped() % QStringLiteral("\">")
           % url.toHtmlEscaped() % QStringLiteral("</a>");
}

} // namespace

TAboutBox::TAboutBox(Style style, QWidget *parent)
    : QDialog(parent), m_style(style)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Info"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(360, 422);

    m_prog = makeLabel(QStringLiteral("Prog"));
    QFont title = m_prog->font();
    title.setBold(true);
    title.setItalic(true);
    title.setPointSizeF(title.pointSizeF() * 1.8);
    m_prog->setFont(title);
    m_prog->setAlignment(Qt::AlignCenter);

    m_versionCaptions = makeLabel(QStringLiteral("lVer"),
                                  QStringLiteral("Version\nNo\nLicense"));
    m_ver = makeLabel(QStringLiteral("Ver"));
    m_copyright = makeLabel(QStringLiteral("Copyright"));
    m_copyright->setWordWrap(true);
    m_copyright->setAlignment(Qt::AlignCenter);
    m_maker = makeLabel(QStringLiteral("lMaker"));
    QFont makerFont = m_maker->font();
    makerFont.setBold(true);
    m_maker->setFont(makerFont);
    m_address = makeLabel(QStringLiteral("lAddress"));
    m_phone = makeLabel(QStringLiteral("lPhone"));
    m_homepage = makeLabel(QStringLiteral("lbHomepage"));
    m_shop = makeLabel(QStringLiteral("lbShop"));
    for (QLabel *link : {m_homepage, m_shop}) {
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        connect(link, &QLabel::linkActivated, this, [](const QString &url) { ShellOpen(url); });
    }

    // Two of the logos are cleared to white and to red.
    const QColor red(0xC0, 0x10, 0x20);
    const QPixmap logos[] = {logoPixmap(Qt::white, red), logoPixmap(red, Qt::white)};
    for (const QPixmap &pixmap : logos) {
        QLabel *logo = makeLabel(QStringLiteral("Logo"));
        logo->setPixmap(pixmap);
        m_logos.append(logo);
    }
    for (QLabel *clickable : {m_maker, m_address, m_phone, m_logos.at(0), m_logos.at(1)}) {
        clickable->setCursor(Qt::PointingHandCursor);
        clickable->installEventFilter(this);
    }

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo"));
    m_memo->setReadOnly(true);
    m_memo->setFrameShape(QFrame::NoFrame);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setBackgroundVisible(false);
    setNote({QStringLiteral("Dieses Programm gehört zur Bürosuite Velmora.")});

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("btOk"));
    m_ok->setDefault(true);
    m_support = new QPushButton(QStringLiteral("&Support"), this);
    m_support->setObjectName(QStringLiteral("btSupport"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_support, &QPushButton::clicked, this,
            [] { ShellOpen(SiteAddresses::support()); });

    auto *versions = new QHBoxLayout;
    versions->addStretch();
    versions->addWidget(m_versionCaptions);
    versions->addSpacing(12);
    versions->addWidget(m_ver);
    versions->addStretch();
    m_versionCaptions->setVisible(style == Style::Launcher);
    m_ver->setVisible(style == Style::Launcher);

    auto *maker = new QGridLayout;
    maker->addWidget(m_logos.at(0), 0, 0, 3, 1);
    maker->addWidget(m_maker, 0, 1);
    maker->addWidget(m_address, 1, 1);
    maker->addWidget(m_phone, 2, 1);
    maker->addWidget(m_logos.at(1), 0, 2, 3, 1);
    maker->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_support);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_prog);
    layout->addLayout(versions);
    layout->addWidget(m_copyright);
    layout->addLayout(maker);
    layout->addWidget(m_homepage, 0, Qt::AlignHCenter);
    layout->addWidget(m_shop, 0, Qt::AlignHCenter);
    layout->addWidget(m_memo, 1);
    layout->addLayout(buttons);

    m_homepage->setText(linkText(QString(), SiteAddresses::homepage()));
    m_shop->setText(linkText(QStringLiteral("Shop: "), SiteAddresses::shop()));
}

QLabel *TAboutBox::makeLabel(const QString &objectName, const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(objectName);
    return label;
}

void TAboutBox::setNote(const QStringList &lines)
{
    m_memo->setPlainText(lines.join(QLatin1Char('\n')));
    QTextOption option = m_memo->document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    m_memo->document()->setDefaultTextOption(option);
}

QString TAboutBox::note() const
{
    return m_memo->toPlainText();
}

QStringList TAboutBox::freeEditionNote()
{
    return {QStringLiteral("Diese Ausgabe von Velmora ist Freeware."),
            QStringLiteral("Sie dürfen sie privat und im Beruf kostenlos nutzen und weitergeben."),
            QString(),
            QStringLiteral("Fragen und Wünsche beantwortet gern unser Support."),
            QStringLiteral("Viel Freude mit Velmora!")};
}

void TAboutBox::showEvent(QShowEvent *event)
{
    m_copyright->setText(QString::fromUtf8(kCopyright));
    m_maker->setText(QString::fromUtf8(kMaker));
    m_address->setText(QString::fromUtf8(kAddress));
    m_phone->setText(QString::fromUtf8(kPhone));
    const QString name = ProgramName().isEmpty() ? ApplicationTitle() : ProgramName();
    if (m_style == Style::Launcher) {
        m_prog->setText(name);
        m_ver->setText(ProgramVersion() % QStringLiteral(", ") % ShortDateText(BuildDate().toLocalTime().date())
                       % QLatin1Char('\n') % EditionCode() % QLatin1Char('\n') % EditionLabel());
    } else {
        m_prog->setText(name % QStringLiteral("  v ") % ProgramVersion());
    }
    QTextCursor cursor = m_memo->textCursor();
    cursor.movePosition(QTextCursor::Start);
    m_memo->setTextCursor(cursor);
    if (QWidget *owner = parentWidget(); owner && owner->isVisible())
        move(owner->frameGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

bool TAboutBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        openHomepage();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::openHomepage()
{
    ShellOpen(SiteAddresses::homepage());
}
