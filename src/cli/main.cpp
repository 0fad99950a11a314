#include "cli/command.h"
#include "store/memory.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char *argv[])
{
    tavrin::KeepFreedMemory();
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavrin"));
    return tavrin::cli::RunTavrin(QCoreApplication::arguments(), {std::cout, std::cerr});
}
