/*
 * Fills and builds the reference controls shared by the generator dialogs: one function refills a
 * combo box from the data folder's reference list, the other appends the name, reference and page
 * rows to a form.
 */
#include "generators/ui/referencechoice.h"

#include "gui/widgets.h"
#include "store/encoding.h"
#include "store/referencedata.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace tavrin {

void LoadReferenceChoice(QComboBox &box, const std::string &appPath, const char *selected)
{
    // Cleared first so repeated calls do not pile up entries.
    box.clear();
    try {
        for (const std::string &reference : ReadReferenceList(appPath))
            box.addItem(FromWindows1252(reference));
    } catch (const std::exception &) {
        // Without the reference file the list offers only what is selected.
    }
    // With null the box shows no selection (index -1), even when the list has entries.
    if (!selected) {
        box.setCurrentIndex(-1);
        return;
    }
    const QString text = QLatin1String(selected);
    // E.g. an empty box after a failed read ends up holding just the selected text.
    if (box.findText(text) < 0)
        box.addItem(text);
    box.setCurrentIndex(box.findText(text));
}

std::tuple<QLineEdit *, QComboBox *, QLineEdit *> AddNamingRows(QFormLayout &form, QWidget *parent,
                                                                bool editableReference)
{
    QLineEdit *name = TextField(parent, "edName");
    form.addRow(QStringLiteral("Name"), name);
    auto *reference = new QComboBox(parent);
    reference->setObjectName(QStringLiteral("cbReference"));
    reference->setEditable(editableReference);
    form.addRow(QStringLiteral("Reference"), reference);
    QLineEdit *page = TextField(parent, "edPage");
    form.addRow(QStringLiteral("Reference page:"), page);
    return {name, reference, page};
}

} // namespace tavrin
