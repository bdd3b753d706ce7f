/*
 * Sorts the arguments of a start in one pass and supplies the usage text that answers them. The
 * reading begins as a plain run, turns into an unknown option at the first unrecognised dash, and
 * gives way to a help request wherever one stands.
 */
#include "CommandLineUsage.h"

namespace CommandLineUsage
{
    Reading read(const std::vector<std::string>& arguments)
    {
        Reading reading;
        for (const std::string& argument : arguments)
        {
            // Returning here drops an unknown option found earlier: "-x --help" gives usage with
            // an empty option.
            if (argument == "--help" || argument == "-h")
                return { Reading::Ask::usage, {} };
            // The test on ask keeps the first unknown option, so "-x -y" reports "-x". A lone "-"
            // counts as unknown too.
            if (reading.ask == Reading::Ask::run && argument.size() > 0 && argument[0] == '-' && argument != "-r")
                reading = { Reading::Ask::unknownOption, argument };
        }
        return reading;
    }

    std::string text()
    {
        // The exit codes are written out by hand, so a change to StartExitCode or BatchExitCode
        // needs the same change here.
        return "Usage:\n"
               "  \"Zarnello Pro\" [photo]              open the window, with the photo (JPEG, PNG or TIFF)\n"
               "                                      when one is given; when the program already runs,\n"
               "                                      hand the photo to it and end\n"
               "  \"Zarnello Pro\" -r <input>,<output>  render <input> with the default effect into <output>,\n"
               "                                      with no window and no display\n"
               "  \"Zarnello Pro\" --help | -h          show this text\n"
               "\n"
               "Exit codes:\n"
               "  0  the window was closed, the photo handed to the running program, or the output written\n"
               "  1  no display to show the window on\n"
               "  2  bad arguments: an unknown option, a photo that does not exist for the running\n"
               "     program, no existing input photo before the comma, or no output after it\n"
               "  3  the input photo cannot be read, or is too large\n"
               "  4  nothing was rendered\n"
               "  5  the output was not written: unknown format, missing folder, no permission, disk full\n"
               "  128 + n  the batch mode was ended by signal n (HUP 129, INT 130, QUIT 131, PIPE 141,\n"
               "     TERM 143, XFSZ 153, ...); nothing was written\n";
    }
} // namespace CommandLineUsage
