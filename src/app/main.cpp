// bopper: the game's command line.
#include "app/CheckChart.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Bopper: a rhythm duel game"};
    app.require_subcommand(0, 1);

    std::string chartFile;
    CLI::App* check = app.add_subcommand("check-chart", "Validate a chart and print its summary");
    check->add_option("FILE", chartFile, "Chart document (JSON)")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }

    if (check->parsed()) return bopper::CheckChart(chartFile);

    std::cout << app.help();
    return 0;
}
