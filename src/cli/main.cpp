#include "cli/command.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavrin"));
    return tavrin::cli::RunTavrin(QCoreApplication::arguments(), {std::cout, std::cerr});
}
