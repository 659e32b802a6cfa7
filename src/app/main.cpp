/*
 * Passes the command line to ScribMain, whose result becomes the exit code.
 */
#include "scrib_main.h"

int main(int argc, char **argv)
{
    return ScribMain(argc, argv);
}
