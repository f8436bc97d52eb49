// triform: play the game, run it headless from a script, or check its content.
//   triform                      play (a window when a display is there; otherwise a headless demo)
//   triform sim [options]        the headless runner (see README)
//   triform check                validate every scene and template of the build
//   triform bake                 bake each scene's navigation mesh beside the scene
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string command = args.empty() ? std::string() : args.front();
    if (command == "sim") {
        return triform::run_sim_command({args.begin() + 1, args.end()});
    }
    if (command == "bot") {
        return triform::run_bot_command({args.begin() + 1, args.end()});
    }
    if (command == "check") {
        return triform::run_check_command({args.begin() + 1, args.end()});
    }
    if (command == "bake") {
        return triform::run_bake_command({args.begin() + 1, args.end()});
    }
    if (command == "--help" || command == "-h" || command == "help") {
        triform::print_usage(std::cout);
        return 0;
    }
    return triform::run_play_command(args);
}
