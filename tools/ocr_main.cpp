// scrib-tool-ocr: `scrib-tool ocr` as a program of its own, so that only it loads Tesseract,
// the page readers and the platform layer's drives (QtCore).

#include "commands.h"
#include "tool_main.h"

int main(int argc, char **argv)
{
    return RunToolCommand(RunOcr, CommandArgs(argv + 1, static_cast<std::size_t>(argc - 1)));
}
