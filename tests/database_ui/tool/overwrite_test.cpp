#include "scriptedinteraction.h"
#include "toolrunner.h"

#include "database_ui/tool/dbtool.h"
#include "database_ui/tool/dokpage.h"
#include "database_ui/tool/imagepage.h"
#include "database_ui/tool/memopage.h"
#include "database_ui/tool/selfieldpage.h"

#include "database/dataset/memtable.h"
#include "formats/picture/picture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A record with a name, a memo and a picture, for every page that saves.
class SaveOver : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_table.addFieldDef(u"Name"_s, FieldType::String, 30);
        m_table.addFieldDef(u"Note"_s, FieldType::Memo);
        m_table.addFieldDef(u"Picture"_s, FieldType::Blob);
        m_table.createDataSet();
        m_table.append();
        m_table.fieldByName(u"Name"_s)->setValue(u"Müller"_s);
        m_table.fieldByName(u"Note"_s)->setValue(u"neu"_s);
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::green);
        m_table.fieldByName(u"Picture"_s)->setValue(Picture::fromImage(image, u"jpg"_s).data());
        m_table.post();
    }

    // Runs a save on a page: the user types "adressen" where "adressen<ext>"
    // exists, picks filter where one is given, and answers the question with answer.
    void save(const std::function<void()> &run, const QString &filter, Interaction::Button answer)
    {
        if (!filter.isEmpty())
            m_ui.filterAnswers.enqueue(filter);
        m_ui.fileAnswers.enqueue(m_dir.filePath(u"adressen"_s));
        m_ui.buttonAnswers.enqueue(answer);
        run();
    }

    ScriptedInteraction m_ui;
    QTemporaryDir m_dir;
    MemTable m_table;
    TdbTool m_tool;
};

struct SaveCase
{
    const char *page;
    QString extension;
    QString filter;   // the file dialog's entry the user picks, if any
    std::function<void(TdbTool &, MemTable &)> run;
};

const QList<SaveCase> &saveCases()
{
    static const QList<SaveCase> cases{
        {"export", u".csv"_s, u"Datei (csv) (*.csv)"_s,
         [](TdbTool &tool, MemTable &table) {
             WhenShown(tool, [&tool] { click(tool.tabSelField->btOk); });
             tool.DBExport(&table, u"Name"_s);
         }},
        {"memo", u".txt"_s, QString(),
         [](TdbTool &tool, MemTable &table) {
             WhenShown(tool, [&tool] { click(tool.tabMemo->btSave); });
             tool.Memo(&table, u"Note"_s, false);
         }},
        {"document", u".txt"_s, QString(),
         [](TdbTool &tool, MemTable &) {
             WhenShown(tool, [&tool] {
                 click(tool.tabDok->btSave);
                 click(tool.tabDok->btCancel);
             });
             tool.Dok(u"eine Zeile"_s);
         }},
        {"picture", u".jpg"_s, QString(),
         [](TdbTool &tool, MemTable &table) {
             WhenShown(tool, [&tool] {
                 click(tool.tabImage->btSave);
                 click(tool.tabImage->btCancel);
             });
             tool.Image(&table, u"Picture"_s, QString());
         }},
    };
    return cases;
}

} // namespace

TEST_F(SaveOver, ANameTypedWithoutItsExtensionIsAskedForBeforeReplacing)
{
    for (const SaveCase &c : saveCases()) {
        SCOPED_TRACE(c.page);
        const QString existing = m_dir.filePath(u"adressen"_s + c.extension);
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("bleibt");
        file.close();

        m_ui.messages.clear();
        m_ui.dialogOverwriteQuestions.clear();
        save([&] { c.run(m_tool, m_table); }, c.filter, Interaction::No);
        EXPECT_TRUE(m_ui.dialogOverwriteQuestions.isEmpty()) << "the dialog saw the typed name only";
        ASSERT_FALSE(m_ui.messages.isEmpty());
        EXPECT_EQ(m_ui.messages.first().text, u"Ueberschreiben "_s + existing);
        EXPECT_EQ(m_ui.messages.first().type, Interaction::DialogType::Confirmation);
        EXPECT_EQ(contents(existing), QByteArray("bleibt")) << "No keeps the file";

        m_ui.messages.clear();
        save([&] { c.run(m_tool, m_table); }, c.filter, Interaction::Yes);
        EXPECT_NE(contents(existing), QByteArray("bleibt")) << "Yes replaces it";
        EXPECT_FALSE(contents(existing).isEmpty());
    }
}
