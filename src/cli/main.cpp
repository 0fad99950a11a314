#include "cli/command.h"
#include "store/memory.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>
#include <memory>

#include <iostream>

int main(int argc, char *argv[])
{
    tavrin::KeepFreedMemory();
    // Guide cards are drawn with fonts, which need a graphics application; the offscreen
    // platform serves without a display. Every other command stays a plain one.
    const bool drawing = argc > 1 && std::strcmp(argv[1], "guide") == 0;
    if (drawing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> application = drawing ? std::make_unique<QGuiApplication>(argc, argv)
                                                            : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavrin"));
    return tavrin::cli::RunTavrin(QCoreApplication::arguments(), {std::cout, std::cerr});
}
