#include "ui/start/app.hpp"

int main(int argc, char** argv) { return zensomat::run_program(argc, argv); }
