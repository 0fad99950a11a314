/*
 * Tests that TScriptedPrompt stands in for Prompt() while it lives and records what was shown, and
 * that QtFilter turns pipe-separated filters into Qt filter strings.
 */
#include "scriptedprompt.h"

#include <gtest/gtest.h>

using namespace tavrin;

TEST(Prompt, ScriptedPromptAnswersInOrderAndRecordsWhatWasShown)
{
    // Saved so the test can confirm the original prompt comes back once the scripted one is
    // destroyed.
    const TPrompt *dialogs = &Prompt();
    {
        TScriptedPrompt prompt;
        // Answers are used in order, one per Ask; inputs feed Input in the same way.
        prompt.answers = {TAnswer::Yes, TAnswer::No};
        prompt.inputs = {QStringLiteral("My library")};
        EXPECT_EQ(&Prompt(), &prompt);
        Prompt().ShowMessage(nullptr, QStringLiteral("Please click on choice in list"));
        EXPECT_EQ(Prompt().Ask(nullptr, QStringLiteral("first?")), TAnswer::Yes);
        EXPECT_EQ(Prompt().Ask(nullptr, QStringLiteral("second?")), TAnswer::No);
        EXPECT_EQ(Prompt().Ask(nullptr, QStringLiteral("third?")), TAnswer::Cancel) << "an empty queue cancels";
        EXPECT_EQ(Prompt().Input(nullptr, QStringLiteral("New movements library"), QString(), QString()),
                  QStringLiteral("My library"));
        // With no folder queued, Folder returns an empty string.
        EXPECT_EQ(Prompt().Folder(nullptr, QStringLiteral("Path to a new folder"), QString()), QString());
        EXPECT_EQ(prompt.MessageTexts(), QStringList{QStringLiteral("Please click on choice in list")});
        // All three questions are recorded, including the one answered by the empty queue.
        EXPECT_EQ(prompt.questions.size(), 3u);
        EXPECT_EQ(prompt.dialogs, (std::vector<QString>{QStringLiteral("New movements library"),
                                                        QStringLiteral("Path to a new folder")}));
    }
    EXPECT_EQ(&Prompt(), dialogs) << "the real dialogs return once the script is gone";
}

TEST(Prompt, PipeFiltersBecomeQtFilters)
{
    EXPECT_EQ(QtFilter(QStringLiteral("Movement files(*.imb)|*.imb|All files(*.*)|*.*")),
              QStringLiteral("Movement files(*.imb);;All files(*.*)"));
    // When a pair's description equals its pattern, the pattern is added in brackets after it.
    EXPECT_EQ(QtFilter(QStringLiteral("*.txt|*.txt|*.*|*.*")), QStringLiteral("*.txt (*.txt);;*.* (*.*)"));
    // A filter without pipes passes through unchanged.
    EXPECT_EQ(QtFilter(QStringLiteral("Text (*.txt)")), QStringLiteral("Text (*.txt)"));
}
