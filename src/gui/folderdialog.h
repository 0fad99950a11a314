#pragma once

// A folder dialog that also takes the name of a folder that does not exist yet, for choices
// such as where the program keeps its data, which it creates itself.

#include <QFileDialog>

namespace tavrin {

class TFolderDialog : public QFileDialog
{
    Q_OBJECT

public:
    TFolderDialog(QWidget *parent, const QString &caption, const QString &start);

    // The chosen folder, or empty when cancelled.
    QString Folder() const;
    void accept() override;
};

} // namespace tavrin
