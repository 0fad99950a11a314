#pragma once

// Help pages: HTML files in the "help" folder of the installation (InstallPath), one per topic
// ("<topic>.html"), with "index.html" as the contents.

#include <QString>

class QWidget;

namespace tavrin {

// The page for `topic`, else the contents page; empty when neither is installed.
QString HelpPage(int topic);
// Shows the page in a help window owned by `parent` (so a modal parent does not block it), or
// says where help was looked for when no page is installed.
void ShowHelpTopic(QWidget *parent, int topic);

} // namespace tavrin
