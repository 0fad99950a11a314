#include "app/ui/about.h"

#include "app/appinfo.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Each call makes a new label owned by parent, and every picture label gets the same object name
// "Image1".
QLabel *PictureLabel(QWidget *parent, int size)
{
    auto *picture = new QLabel(parent);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(ProgramPicture(size));
    picture->setAlignment(Qt::AlignCenter);
    return picture;
}

// The label text can be selected with the mouse, and word wrap makes a long value grow taller
// instead of wider.
QLabel *TextLabel(QWidget *parent, const char *objectName, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

} // namespace

QPixmap ProgramPicture(int size)
{
    QPixmap pixmap(size, size);
    // A new QPixmap's contents are undefined, so it is filled first. That leaves the corners
    // outside the rounded card see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x1b, 0x6b, 0x3a));
    painter.setPen(Qt::NoPen);
    // Every measure scales with size. For 64 the margin is 2, the card is 60 by 60 from (2,2) with
    // corner radius 10, and the font is 46 pixels. Integer division rounds the font down, so for
    // 16 it is 11 pixels.
    const qreal margin = size / 32.0;
    painter.drawRoundedRect(QRectF(margin, margin, size - 2 * margin, size - 2 * margin), size / 6.4, size / 6.4);
    QFont font = painter.font();
    font.setPixelSize(size * 46 / 64);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The text rectangle is only 60/64 of the height, so the centred glyph sits a little above the
    // middle of the card.
    painter.drawText(QRectF(0, 0, size, size * 60 / 64), Qt::AlignCenter, QString(QChar(0x2660)));
    return pixmap;
}

QIcon ProgramIcon()
{
    QIcon icon;
    // Each size is painted on its own rather than scaled from one pixmap, and the icon picks the
    // closest one for each size it is asked for.
    for (int size : {16, 32, 64, 128})
        icon.addPixmap(ProgramPicture(size));
    return icon;
}

TAboutBox::TAboutBox(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Tavrin 1"));
    // The widget fills its background from the palette behind the picture and the label.
    setAutoFillBackground(true);
    auto *version = new QLabel(QStringLiteral("Version 1"), this);
    version->setObjectName(QStringLiteral("Version"));
    version->setAlignment(Qt::AlignCenter);
    QPalette palette = version->palette();
    // QLabel draws its text in the palette's WindowText role, so setting that role colours only
    // this label.
    palette.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x80));
    version->setPalette(palette);
    QFont font = version->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setBold(true);
    version->setFont(font);
    auto *layout = new QVBoxLayout(this);
    // With stretch 1 the 192-pixel picture takes any extra height, and the version label keeps its
    // natural height.
    layout->addWidget(PictureLabel(this, 192), 1);
    layout->addWidget(version);
}

TAboutVersion::TAboutVersion(const TAppInfo &info, QWidget *parent)
    : TScriptableDialog(parent)
{
    setObjectName(QStringLiteral("AboutVersion"));
    setWindowTitle(QLatin1String(kCaption));
    auto *name = new QLabel(QStringLiteral("Tavrin - the movement Wizard"), this);
    name->setObjectName(QStringLiteral("ProductName"));
    QFont font = name->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    name->setFont(font);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    // As the default button, OK is pressed by Enter anywhere in the dialog.
    ok->setDefault(true);

    auto *text = new QVBoxLayout;
    text->addWidget(name);
    // fromStdString reads the TAppInfo strings as UTF-8.
    text->addWidget(TextLabel(this, "lbVersion", QStringLiteral("Version ") + QString::fromStdString(info.FileVersion())));
    text->addWidget(TextLabel(this, "lbDescription", QString::fromStdString(info.FileDescription())));
    text->addWidget(TextLabel(this, "lbCopyright", QString::fromStdString(info.LegalCopyright())));
    // The stretch pushes the name and the three labels up, next to the top-aligned picture.
    text->addStretch(1);
    auto *top = new QHBoxLayout;
    // The 96-pixel picture has stretch 0, so the text column takes all extra width.
    top->addWidget(PictureLabel(this, 96), 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    setMinimumWidth(440);

    // OK is the only way out that is wired here, and it closes with QDialog::Accepted.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace tavrin
