/*
 * Exercises the parameters window, the movement type and reference list editors, and the
 * description editor through the main window's menu items. Each dialog is scripted, and its
 * questions are answered from the desk's prompt queue. Results are checked in the settings file
 * and in the data folder's raw bytes, so line endings and untouched lines are part of what is
 * tested. The helpers find list, button and edit controls by object name.
 */
#include "app/referenceeditors.h"
#include "app/ui/descriptioneditor.h"
#include "app/ui/itemeditor.h"
#include "app/ui/parameters.h"
#include "mainwindowfixture.h"
#include "store/textfile.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include <filesystem>

using namespace tavrin;
using namespace tavrin::test;

namespace fs = std::filesystem;

namespace {

// Returns the texts in lbItems from top to bottom, which lets tests check sort order.
QStringList Items(QDialog &dialog)
{
    QStringList items;
    const auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lbItems"));
    for (int row = 0; row < list->count(); ++row)
        items << list->item(row)->text();
    return items;
}

void Choose(QDialog &dialog, const QString &item)
{
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lbItems"));
    const QList<QListWidgetItem *> found = list->findItems(item, Qt::MatchExactly);
    // The ASSERT ends only this helper, so the calling test goes on after a miss with the failure
    // recorded.
    ASSERT_FALSE(found.isEmpty()) << item.toStdString();
    list->setCurrentItem(found.front());
}

void Press(QDialog &dialog, const char *button)
{
    dialog.findChild<QPushButton *>(QLatin1String(button))->click();
}

void Type(QDialog &dialog, const char *field, const QString &text)
{
    dialog.findChild<QLineEdit *>(QLatin1String(field))->setText(text);
}

} // namespace

TEST(ParametersWindow, ResetGivesTheDefaultSectionElseTheBuiltInTableAndOnlyOkWrites)
{
    MainWindowDesk desk;
    desk.Show();
    TSettings settings(desk.paths.settingsFile);
    // These values are stored before the window opens: sign "-" and value "3" show together as
    // "-3".
    settings.WriteString(kProfileSection, "W2024-EW-SIGN-01", "-");
    settings.WriteString(kProfileSection, "W2024-EW-01", "3");

    QString shown;
    QString reset;
    ScriptDialog<TfrmParameters>([&](TfrmParameters &window) {
        shown = window.findChild<QLineEdit *>(QStringLiteral("EditW2024EwSign01"))->text() +
                window.findChild<QLineEdit *>(QStringLiteral("MaskEditW2024Ew01"))->text();
        // With no default section, Reset fills from the built-in table, giving sign "+", value "1"
        // and base "EW".
        window.ResetDefaultsClick();
        reset = window.findChild<QLineEdit *>(QStringLiteral("EditW2024EwSign01"))->text() +
                window.findChild<QLineEdit *>(QStringLiteral("MaskEditW2024Ew01"))->text() +
                window.findChild<QComboBox *>(QStringLiteral("cbBase"))->currentText();
        Press(window, "btnCancel");
    });
    desk.Trigger("MovementParameters1");
    EXPECT_EQ(shown, QLatin1String("-3"));
    EXPECT_EQ(reset, QLatin1String("+1EW")) << "no \"default\" section: the built-in table";
    EXPECT_EQ(desk.Setting("W2024-EW-01"), "3") << "Cancel writes nothing";
    EXPECT_EQ(desk.Setting("W2024-BD-SIGN-04"), "<none>");

    // A default section value is now given for one field, so Reset takes 5 for it.
    settings.WriteString(kDefaultParametersSection, "W2024-EW-01", "5");
    ScriptDialog<TfrmParameters>([&](TfrmParameters &window) {
        window.ResetDefaultsClick();
        // "x" is refused on OK with one message, and the window stays visible until "+" is typed.
        Type(window, "EditW2024NsSign02", QStringLiteral("x"));
        Press(window, "btnOK");
        EXPECT_TRUE(window.isVisible()) << "a bad sign keeps the window open";
        Type(window, "EditW2024NsSign02", QStringLiteral("+"));
        Press(window, "btnOK");
    });
    desk.Trigger("MovementParameters1");
    ASSERT_EQ(desk.prompt.messages.size(), 1u);
    EXPECT_EQ(desk.prompt.messages[0].text, QLatin1String("Must be + or -"));
    EXPECT_EQ(desk.Setting("W2024-EW-01"), "5");
    EXPECT_EQ(desk.Setting("W2024-NS-SIGN-02"), "+");
    const TMovementParameters written = ReadMovementParameters(settings, kProfileSection);
    // OK writes all 28 parameters, and each of them must then read back as present.
    ASSERT_EQ(written.size(), 28u);
    for (const TParameterSetting &setting : MovementParameterSettings())
        EXPECT_NE(desk.Setting(setting.name), "<none>") << setting.name << ": OK writes every field";
    EXPECT_EQ(desk.Setting("P2024-BS-MOVE-03"), "EW");
}

// Renaming type 21 keeps its number, so movements that store 21 show the new name; the list
// keeps its other bytes and CR LF; the template is copied when the user says so.
TEST(ItemEditor, RenamingAMovementTypeKeepsItsNumberAndCopiesItsTemplate)
{
    MainWindowDesk desk;
    // Opens M00002, a Mitchell, so the main window shows its type name before and after the
    // rename.
    desk.Set("MnuStandard1", "M00002.mvt");
    desk.Show();
    ASSERT_TRUE(desk.NameShown().contains(QLatin1String("\nMitchell\n"))) << desk.NameShown().toStdString();
    const std::string list = JoinPath(desk.appPath(), "data/movement.nms");
    const std::string before = ReadBytes(list);

    QStringList pairs;
    QStringList individuals;
    ScriptDialog<TfrmItemEditor>([&](TfrmItemEditor &editor) {
        EXPECT_EQ(editor.windowTitle(), QLatin1String("Movement type editor"));
        EXPECT_TRUE(editor.findChild<QPushButton *>(QStringLiteral("btnAdd"))->isHidden());
        pairs = Items(editor);
        Choose(editor, QStringLiteral("Mitchell"));
        EXPECT_EQ(editor.findChild<QLineEdit *>(QStringLiteral("edItem"))->text(), QLatin1String("Mitchell"));
        // Leading and trailing spaces are trimmed, as the list's current item shows.
        Type(editor, "edItem", QStringLiteral("  Club Mitchell "));
        Press(editor, "btnModify");
        EXPECT_EQ(editor.findChild<QListWidget *>(QStringLiteral("lbItems"))->currentItem()->text(),
                  QLatin1String("Club Mitchell"));
        Press(editor, "btnOK");
    });
    // The queued Yes answers the question about copying the description, so the template is copied
    // under the new name.
    desk.prompt.answers.push_back(TAnswer::Yes);
    desk.Trigger("Movementtypeeditor1");
    EXPECT_EQ(desk.prompt.questions.back(), QLatin1String("Do you want to copy the original description too?"));
    // The pairs list is sorted without regard to case and holds no individuals' types.
    EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    }));
    EXPECT_FALSE(pairs.contains(QStringLiteral("Shomate"))) << "individuals' types are not shown";

    std::string expected = before;
    // 13 is the length of the searched text: two CR LF pairs around the nine characters
    // "0Mitchell". Only that line may change.
    expected.replace(expected.find("\r\n0Mitchell\r\n"), 13, "\r\n0Club Mitchell\r\n");
    EXPECT_EQ(ReadBytes(list), expected) << "line 21 renamed in place; other bytes and CR LF kept";
    EXPECT_EQ(ReadBytes(JoinPath(desk.appPath(), "data/Club Mitchell.txt")),
              ReadBytes(JoinPath(desk.appPath(), "data/Mitchell.txt")));
    EXPECT_TRUE(desk.NameShown().contains(QLatin1String("\nClub Mitchell\n"))) << desk.NameShown().toStdString();

    ScriptDialog<TfrmItemEditor>([&](TfrmItemEditor &editor) {
        // The second radio button switches the list to class 1 types, where the renamed pairs type
        // is absent.
        editor.findChild<QGroupBox *>(QStringLiteral("rgClass"))->findChildren<QRadioButton *>().at(1)->click();
        individuals = Items(editor);
    });
    desk.Trigger("Movementtypeeditor1");
    EXPECT_TRUE(individuals.contains(QStringLiteral("Shomate")));
    EXPECT_FALSE(individuals.contains(QStringLiteral("Club Mitchell")));
}

TEST(ItemEditor, TheReferenceListStaysSortedAndIsWrittenOnlyWhenAskedTo)
{
    MainWindowDesk desk;
    desk.Show();
    const std::string list = JoinPath(desk.appPath(), "data/movement.ref");
    const std::string before = ReadBytes(list);
    // Shared by both runs: modify ACBL, add an item, then delete ACBLScor. The added lower-case
    // item sorts first and "Zebra book" last, so the order ignores case.
    const auto edit = [](TfrmItemEditor &editor) {
        EXPECT_EQ(editor.windowTitle(), QLatin1String("Reference editor"));
        EXPECT_TRUE(editor.findChild<QGroupBox *>(QStringLiteral("rgClass"))->isHidden());
        Choose(editor, QStringLiteral("ACBL"));
        Type(editor, "edItem", QStringLiteral("Zebra book"));
        Press(editor, "btnModify");
        Type(editor, "edItem", QStringLiteral("aardvark notes"));
        Press(editor, "btnAdd");
        Choose(editor, QStringLiteral("ACBLScor"));
        Press(editor, "btnDelete");
    };
    ScriptDialog<TfrmItemEditor>([&](TfrmItemEditor &editor) {
        edit(editor);
        const QStringList items = Items(editor);
        EXPECT_EQ(items.front(), QLatin1String("aardvark notes"));
        EXPECT_EQ(items.back(), QLatin1String("Zebra book")) << "a modified item is sorted into place";
        Press(editor, "btnCancel");
    });
    // Answers are used in order. The last question asked is the save question, and its No leaves
    // the file bytes as they were.
    desk.prompt.answers = {TAnswer::Yes, TAnswer::No};
    desk.Trigger("Referenceeditor1");
    EXPECT_EQ(desk.prompt.questions.back(), QLatin1String("Do you want to save the changes?"));
    EXPECT_EQ(ReadBytes(list), before) << "No closes without writing";

    ScriptDialog<TfrmItemEditor>([&](TfrmItemEditor &editor) {
        edit(editor);
        Press(editor, "btnOK");
    });
    desk.prompt.answers = {TAnswer::Yes};
    desk.Trigger("Referenceeditor1");
    // With OK the list is written sorted, without the deleted item and with CR LF endings.
    const std::vector<std::string> written = ReadTextLines(list);
    EXPECT_EQ(written.front(), "aardvark notes");
    EXPECT_EQ(written.back(), "Zebra book");
    EXPECT_EQ(std::count(written.begin(), written.end(), "ACBLScor"), 0);
    EXPECT_NE(ReadBytes(list).find("aardvark notes\r\n"), std::string::npos);
}

TEST(DescriptionEditor, EditsATypesTemplateAndAsksBeforeLeavingChanges)
{
    MainWindowDesk desk;
    desk.Show();
    const std::string howell = JoinPath(desk.appPath(), "data/Howell.txt");
    const std::string shipped = ReadBytes(howell);
    ScriptDialog<TfrmDescription>([&](TfrmDescription &editor) {
        EXPECT_EQ(editor.windowTitle(), QLatin1String("Movement description editor"));
        auto *types = editor.findChild<QComboBox *>(QStringLiteral("cbMovementType"));
        auto *text = editor.findChild<QPlainTextEdit *>(QStringLiteral("moDescription"));
        types->setCurrentText(QStringLiteral("Howell"));
        // The editor shows the template without CR characters and without the final line break, so
        // one '\n' is added back before comparing.
        EXPECT_EQ(text->toPlainText() + QLatin1Char('\n'), QString::fromLatin1(shipped).remove(QLatin1Char('\r')));
        text->setPlainText(QStringLiteral("A Howell for <tables> tables"));
        Press(editor, "btnSave");
        // Saving clears the changed flag, so the later edit and type switch cause exactly one
        // question.
        EXPECT_FALSE(editor.Changed());
        text->setPlainText(QStringLiteral("Not kept"));
        types->setCurrentText(QStringLiteral("Mitchell"));
        Press(editor, "btnClose");
    });
    // Clearing earlier questions makes the count below cover only this dialog.
    desk.prompt.questions.clear();
    desk.prompt.answers = {TAnswer::No};
    desk.Trigger("Descriptioneditor1");
    ASSERT_EQ(desk.prompt.questions.size(), 1u) << "asked once, when the type changed";
    EXPECT_EQ(desk.prompt.questions[0], QLatin1String("Do you want to save the changes?"));
    // No keeps "Not kept" out of the file; the earlier Save wrote the template with CR LF.
    EXPECT_EQ(ReadBytes(howell), "A Howell for <tables> tables\r\n");

    ScriptDialog<TfrmDescription>([&](TfrmDescription &editor) {
        editor.findChild<QComboBox *>(QStringLiteral("cbMovementType"))->setCurrentText(QStringLiteral("Flower Howell"));
        editor.findChild<QPlainTextEdit *>(QStringLiteral("moDescription"))->setPlainText(QStringLiteral("New"));
        Press(editor, "btnClose");
    });
    // Flower Howell has no template yet; answering Yes on Close creates it.
    desk.prompt.answers = {TAnswer::Yes};
    desk.Trigger("Descriptioneditor1");
    EXPECT_EQ(ReadBytes(JoinPath(desk.appPath(), "data/Flower Howell.txt")), "New\r\n") << "Save creates a missing template";
}
