#include "scriptedinteraction.h"

#include <gtest/gtest.h>

TEST(Interaction, ScriptedAnswersAndRestoresHeadlessDefault)
{
    {
        ScriptedInteraction scripted;
        scripted.buttonAnswers.enqueue(Interaction::Yes);
        EXPECT_EQ(&interaction(), &scripted);
        EXPECT_EQ(interaction().message(QStringLiteral("Löschen?"),
                                        Interaction::DialogType::Confirmation,
                                        Interaction::Yes | Interaction::No),
                  Interaction::Yes);
        EXPECT_EQ(scripted.lastText(), QStringLiteral("Löschen?"));
    }
    QString value;
    EXPECT_FALSE(interaction().inputText(QString(), QString(), value));
    EXPECT_EQ(interaction().message(QString(), Interaction::DialogType::Confirmation,
                                    Interaction::Yes | Interaction::No),
              Interaction::No);
}
