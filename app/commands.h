/*
 * Declares the program's subcommand entry points, each taking its arguments as strings and
 * returning an int, plus a usage printer.
 */
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace triform {

int run_play_command(const std::vector<std::string>& args);
int run_sim_command(const std::vector<std::string>& args);
int run_check_command(const std::vector<std::string>& args);
int run_bake_command(const std::vector<std::string>& args);
int run_bot_command(const std::vector<std::string>& args);
void print_usage(std::ostream& out);

}  // namespace triform
