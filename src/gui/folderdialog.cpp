#include "gui/folderdialog.h"

#include <QDir>
#include <QFileInfo>

namespace tavrin {

TFolderDialog::TFolderDialog(QWidget *parent, const QString &caption, const QString &start)
    : QFileDialog(parent, caption, start)
{
    // The platform's own dialog would refuse a folder that is not there.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::ShowDirsOnly);
    setFileMode(QFileDialog::Directory);
    setAcceptMode(QFileDialog::AcceptOpen);
}

QString TFolderDialog::Folder() const
{
    if (result() != QDialog::Accepted || selectedFiles().isEmpty())
        return {};
    return QDir::cleanPath(selectedFiles().constFirst());
}

void TFolderDialog::accept()
{
    const QStringList chosen = selectedFiles();
    // A name that is not there yet is taken as it is; an existing one goes through the
    // dialog's own checks (which open a folder rather than choose it when asked to).
    if (chosen.size() == 1 && !QFileInfo::exists(chosen.constFirst())) {
        QDialog::accept();
        return;
    }
    QFileDialog::accept();
}

} // namespace tavrin
