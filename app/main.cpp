/*
 * Hands the command line to runCli and returns its result as the exit code.
 */
#include "app/Cli.h"

#include <iostream>

int main(int argc, char** argv) {
    return tw::app::runCli(argc, argv, std::cout, std::cerr);
}
