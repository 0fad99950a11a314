#include "activex/designerplugin.h"

#include "activex/tavrinbutton.h"

#include <QIcon>

namespace tavrin {

TTavrinToolsPlugin::TTavrinToolsPlugin(QObject *parent)
    : QObject(parent)
{
}

QString TTavrinToolsPlugin::name() const
{
    return QStringLiteral("tavrin::TTavrinTools");
}

QString TTavrinToolsPlugin::group() const
{
    return QStringLiteral("Tavrin");
}

QString TTavrinToolsPlugin::toolTip() const
{
    return QStringLiteral("Movement button");
}

QString TTavrinToolsPlugin::whatsThis() const
{
    return QStringLiteral("Lets the user pick a movement from the movement libraries, reads its properties and "
                          "writes it as a text file in the export format set in Scorer.");
}

QString TTavrinToolsPlugin::includeFile() const
{
    return QStringLiteral("activex/tavrinbutton.h");
}

QIcon TTavrinToolsPlugin::icon() const
{
    return {};
}

bool TTavrinToolsPlugin::isContainer() const
{
    // The button can't hold child widgets, so Designer won't let other widgets be dropped inside
    // it.
    return false;
}

QWidget *TTavrinToolsPlugin::createWidget(QWidget *parent)
{
    // The parent that Designer passes in owns the new button.
    return new TTavrinTools(parent);
}

QString TTavrinToolsPlugin::domXml() const
{
    // Designer matches the class attribute against name(), so the two strings must stay the same.
    return QStringLiteral("<ui language=\"c++\"><widget class=\"tavrin::TTavrinTools\" name=\"tavrinTools\"/></ui>");
}

} // namespace tavrin
