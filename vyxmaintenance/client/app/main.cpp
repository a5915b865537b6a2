/*
 * Hands the command line to RunProgram, whose result becomes the exit code.
 */
#include "vyxmaintenance/client/app/Program.h"

int main(int argc, char* argv[])
{
    return vyxmaintenance::RunProgram(argc, argv);
}
