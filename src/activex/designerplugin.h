#pragma once

// Puts the movement button in Qt Designer's widget box, so that a scoring program's author
// places it on a form as any other control.

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace tavrin {

class TTavrinToolsPlugin : public QObject, public QDesignerCustomWidgetInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    explicit TTavrinToolsPlugin(QObject *parent = nullptr);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    QWidget *createWidget(QWidget *parent) override;
    QString domXml() const override;
};

} // namespace tavrin
