// feldane-expand FILE: prints what each feldane derive in a Rust file
// expands to, and the errors it reports, as the compiler would place them.
#include "feldane_expand/command_line.hpp"

int main(int argc, char** argv) { return feldane_expand_tool_main(argc, argv); }
