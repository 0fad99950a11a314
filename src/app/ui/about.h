#pragma once

// The program's picture, the splash window shown while the program starts (TAboutBox) and the
// about window (TAboutVersion) with the version information of the running program.

#include "gui/dialogscript.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>

namespace tavrin {

class TAppInfo;

// A green card table with a white spade, at any size: the icon of every window.
QPixmap ProgramPicture(int size);
QIcon ProgramIcon();

// Caption "Tavrin 1": the picture and, below it, the centred purple label "Version 1".
class TAboutBox : public QWidget
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);
};

// Caption "About Tavrin": the picture, the program name, lbVersion, lbDescription, lbCopyright
// (each "<<not found>>" when the value is missing) and OKButton.
class TAboutVersion : public TScriptableDialog
{
    Q_OBJECT

public:
    static constexpr const char *kCaption = "About Tavrin";

    explicit TAboutVersion(const TAppInfo &info, QWidget *parent = nullptr);
};

} // namespace tavrin
