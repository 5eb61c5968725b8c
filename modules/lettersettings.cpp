#include "modules/lettersettings.h"

#include "database/dataset/field.h"

#include "database/engines/engine.h"
#include "database/letters/lettersender.h"
#include "foundation/interaction.h"
#include "foundation/messages.h"
#include "foundation/widgets/guarded.h"

#include <QBuffer>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The widths the fields of Company and Ini allow.
constexpr int NameLength = 30;
constexpr int IniValueLength = 255;


void storeIni(Engine &engine, const QString &name, const QString &value)
{
    engine.exec(QStringLiteral("delete from Ini where Name = ?"), {name});
    engine.exec(QStringLiteral("insert into Ini (Name, Value) values (?, ?)"), {name, value});
}

} // namespace

LetterSettingsDialog::LetterSettingsDialog(QWidget *parent)
    : QDialog(parent),
      m_name(new QLineEdit(this)),
      m_description(new QLineEdit(this)),
      m_place(new QLineEdit(this)),
      m_country(new QLineEdit(this)),
      m_preview(new QLabel(this))
{
    setObjectName(QStringLiteral("LetterSettings"));
    setWindowTitle(QStringLiteral("Briefeinstellungen"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Firma:"), m_name);
    form->addRow(QStringLiteral("&Beschreibung:"), m_description);
    form->addRow(QStringLiteral("&Ort im Datum:"), m_place);
    form->addRow(QStringLiteral("&Land:"), m_country);
    m_preview->setMinimumSize(320, 66);
    m_preview->setFrameShape(QFrame::StyledPanel);
    auto *choose = new QPushButton(QStringLiteral("Briefkopf &laden…"), this);
    auto *remove = new QPushButton(QStringLiteral("Briefkopf &entfernen"), this);
    connect(choose, &QPushButton::clicked, this, Guarded([this] {
        chooseLetterhead();
    }));
    connect(remove, &QPushButton::clicked, this, [this] {
        setLetterhead({});
    });
    auto *pictureButtons = new QHBoxLayout;
    pictureButtons->addWidget(choose);
    pictureButtons->addWidget(remove);
    pictureButtons->addStretch();
    form->addRow(QStringLiteral("Briefkopf:"), m_preview);
    form->addRow(QString(), pictureButtons);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { done(Interaction::Ok); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(Interaction::Cancel); });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void LetterSettingsDialog::setLetterhead(const QImage &picture)
{
    m_letterhead = picture;
    m_letterheadChanged = true;
    m_preview->setPixmap(picture.isNull() ? QPixmap()
                                          : QPixmap::fromImage(picture.scaled(m_preview->minimumSize(), Qt::KeepAspectRatio,
                                                                             Qt::SmoothTransformation)));
    m_preview->setText(picture.isNull() ? QStringLiteral("(kein Bild: der Firmenname steht im Briefkopf)") : QString());
}

void LetterSettingsDialog::chooseLetterhead()
{
    Interaction::FileDialog dialog;
    dialog.caption = QStringLiteral("Briefkopf laden");
    dialog.filter = QStringLiteral("Bilder (*.png *.jpg *.jpeg *.bmp *.gif);;Alle Dateien (*)");
    const QString file = interaction().openFileName(dialog);
    if (file.isEmpty())
        return;
    const QImage picture(file);
    if (picture.isNull()) {
        ShowMsg(QStringLiteral("%1 ist kein lesbares Bild.").arg(file), QStringLiteral("w"), LineMarks::Keep);
        return;
    }
    setLetterhead(picture);
}

void LetterSettingsDialog::load(Engine &engine)
{
    const LetterSender sender = ReadLetterSender(engine);
    m_name->setText(sender.name);
    m_description->setText(sender.description);
    m_place->setText(sender.place);
    m_country->setText(sender.country);
    setLetterhead(sender.letterhead);
    m_letterheadChanged = false;
}

QString LetterSettingsDialog::tooLong() const
{
    const struct
    {
        const QLineEdit *edit;
        const char *label;
        int length;
    } fields[] = {{m_name, "Firma", NameLength}, {m_description, "Beschreibung", NameLength},
                  {m_place, "Ort", IniValueLength}, {m_country, "Land", IniValueLength}};
    for (const auto &field : fields) {
        if (characterCount(field.edit->text().trimmed()) > field.length)
            return QStringLiteral("%1 darf höchstens %2 Zeichen lang sein; nichts wurde gespeichert.")
                .arg(QString::fromUtf8(field.label))
                .arg(field.length);
    }
    return {};
}

void LetterSettingsDialog::store(Engine &engine) const
{
    const bool had = engine.query(QStringLiteral("select Id from Company where Id = 1"))->next();
    if (!had)
        engine.exec(QStringLiteral("insert into Company (Id) values (1)"));
    engine.exec(QStringLiteral("update Company set Name = ?, Description = ? where Id = 1"),
                {m_name->text().trimmed(), m_description->text().trimmed()});
    if (m_letterheadChanged) {
        QByteArray png;
        QBuffer buffer(&png);
        if (!m_letterhead.isNull() && buffer.open(QIODevice::WriteOnly))
            m_letterhead.save(&buffer, "PNG");
        engine.exec(QStringLiteral("update Company set Header = ? where Id = 1"),
                    {png.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(png)});
    }
    storeIni(engine, QStringLiteral("Briefort"), m_place->text().trimmed());
    storeIni(engine, QStringLiteral("Briefland"), m_country->text().trimmed());
}

bool LetterSettingsDialog::edit(Engine &engine)
{
    LetterSettingsDialog dialog;
    dialog.load(engine);
    if (interaction().dialog(dialog) != Interaction::Ok)
        return false;
    if (const QString problem = dialog.tooLong(); !problem.isEmpty()) {
        ShowMsg(problem, QStringLiteral("w"));
        return false;
    }
    engine.beginTransaction();
    try {
        dialog.store(engine);
        engine.commit();
    } catch (...) {
        engine.rollback();
        throw;
    }
    return true;
}
