#include "generators/ui/referencechoice.h"

#include "store/encoding.h"
#include "store/referencedata.h"

#include <QComboBox>

namespace tavrin {

void LoadReferenceChoice(QComboBox &box, const std::string &appPath, const char *selected)
{
    box.clear();
    try {
        for (const std::string &reference : ReadReferenceList(appPath))
            box.addItem(FromWindows1252(reference));
    } catch (const std::exception &) {
        // Without the reference file the list offers only what is selected.
    }
    if (!selected) {
        box.setCurrentIndex(-1);
        return;
    }
    const QString text = QLatin1String(selected);
    if (box.findText(text) < 0)
        box.addItem(text);
    box.setCurrentIndex(box.findText(text));
}

} // namespace tavrin
