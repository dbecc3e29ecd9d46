/*
 * Turns the command line into settings on a BatchConverter and decides whether a run may start.
 * ParseArguments hands the arguments one by one to ParseArgument, which deals with bare switches
 * itself and passes name:value pairs to ParseNamedValue. Parsing stores values without judging
 * their range; ValidateOptions does that once every argument has been read, so the order of
 * options on the command line doesn't matter. The table of mode words serves both stages: it
 * translates the word after /m: and later tells which other options that mode needs. Messages and
 * usage text go to the stream the caller passes in.
 */
#include <cmath>
#include <cstdlib>
#include <limits>

#include "converter/BatchConverter.h"
#include "converter/ImageLibrary.h"
#include "converter/Print.h"

// The command line: arguments into options, validation, usage text.
namespace kv::converter {

namespace {

// Each resize mode: its word after /m: and which of /r, /w and /h it cannot do without.
struct ModeWord {
    const char* word;
    ResizeMode mode;
    bool needsRatio;
    bool needsWidth;
    bool needsHeight;
};

// The first entry must stay the one that needs nothing, because ModeOf falls back to it. A new
// mode needs a row here to be accepted after /m:, and its word added by hand to the usage text and
// to the /m error message.
constexpr ModeWord kModeWords[] = {
    {"n", ResizeMode::None, false, false, false},
    {"r", ResizeMode::Ratio, true, false, false},
    {"a", ResizeMode::Absolute, false, true, true},
    {"w", ResizeMode::Width, false, true, false},
    {"wr", ResizeMode::WidthKeepRatio, false, true, false},
    {"h", ResizeMode::Height, false, false, true},
    {"hr", ResizeMode::HeightKeepRatio, false, false, true},
};

const ModeWord& ModeOf(ResizeMode mode) {
    for (const ModeWord& entry : kModeWords) {
        if (entry.mode == mode) return entry;
    }
    return kModeWords[0];
}

// A percent sign meant for the reader is written twice here, since WriteFormatText folds each pair
// into one.
const char* const kUsageLines[] = {
    "\npixoran, resizes/converts multiple image files. Usage:\n\n",
    "  pixoran /s:source /d:destpath /x:destext /m:mode /w:width /h:height\n",
    "            /r:ratio /o /? \n\n",
    "Basic Options:\n",
    "    /s:source   Source image file/directory name.\n",
    "    /d:destpath Destination path.\n",
    "    /x:destext  Destination file type. Default: jpg.\n",
    "    /m:mode     Resize mode. Default is \"n\"-No resize.\n",
    "        /m:n    No resize.\n",
    "        /m:a    Absolute width and height.\n",
    "        /m:w    Change width only.\n",
    "        /m:h    Change height only.\n",
    "        /m:wr   Change width, and keep ratio.\n",
    "        /m:hr   Change height, and keep ratio.\n",
    "        /m:r    Resize according to ratio.\n",
    "    /w:width    New width. Required if mode is a, w or wr.\n",
    "    /h:height   New height. Required if mode is a, h or hr.\n",
    "    /r:ratio    Resize ratio. Required is mode is r.\n",
    "    /o          Overwrite if destination file exists.\n",
    "    /?          Print this help.\n",
    "\n",
    "Examples:\n",
    "    pixoran /s:d:\\photos /d:c:\\temp\\photo /m:hr /h:150\n",
    "        Convert all image files in d:\\photos to jpg files with height of 150\n",
    "        pixels. Converted files will be stored in c:\\temp\\photo.\n",
    "    pixoran /s:d:\\photos\\photo1.tif /d:c:\\temp\\photo /x:bmp /m:r /r:0.5\n",
    "        Convert file d:\\photos\\photo1.tif to bmp files. Compress image size\n",
    "        to 50%%. Converted files will be stored in c:\\temp\\photo.\n",
    "\n",
    "Advanced Options:\n",
    "    /pre:prefix Add prefix to the output file name.\n",
    "    /suf:suffix Add suffix to the output file name.\n",
    "    /nr         Do not recursively traverse the whole directory. Only look for\n",
    "                files directly in the specified source directory.\n",
    "    /zp:zeropadding   Multi-page number width.\n",
    "\n",
    "Downloads, news and questions: see README.md in the pixoran source tree.\n",
    "Thanks for using!\n",
    "\n",
};

// Leading decimal integer (optional sign, digits), 0 when there is none. Values beyond 32 bits
// are pinned to the nearest bound, which no check accepts.
int32_t LeadingInteger(const std::string& text) {
    // Text after the digits is ignored: "150px" gives 150, and "abc" gives 0, which the 1 to 16000
    // checks refuse. strtoll itself stops at the 64-bit bounds on overflow, so even longer digit
    // strings reach the pinning below with the right sign.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Like LeadingInteger, ignores what follows the number and gives 0 when there is none. strtod also
// accepts "nan" and "inf", so callers must cope with both.
double LeadingNumber(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

// Truncated toward zero; a value with no 32-bit integer part (NaN, huge) becomes -1, which the
// padding check refuses.
int32_t TruncatedNumber(double value) {
    // The comparison is negated so that NaN, for which every ordering test is false, takes this
    // exit too. Casting such a value to int32_t would be undefined behaviour.
    if (!(std::fabs(value) < 2147483648.0)) return -1;
    return static_cast<int32_t>(value);
}

// The usage lines are format strings without conversions: "%%" stands for one percent sign.
void WriteFormatText(std::ostream& out, const char* format) {
    for (const char* c = format; *c; ++c) {
        // Steps onto the second sign of a pair, so "50%%" comes out as "50%". A single percent
        // sign is written as it is, and reading c[1] is at worst reading the terminator.
        if (c[0] == '%' && c[1] == '%') ++c;
        out.put(*c);
    }
}

// Both ends are included, and NaN fails both comparisons, so "/r:nan" is refused. The 32-bit
// integers passed in convert to double exactly.
bool ValueInRange(double value, double low, double high) {
    return value >= low && value <= high;
}

}  // namespace

void BatchConverter::PrintUsage(std::ostream& out) const {
    for (const char* line : kUsageLines) WriteFormatText(out, line);
}

// False means "do not convert", not necessarily an error: a request for help and an empty command
// line end here as well. When an option is repeated, the last value wins.
bool BatchConverter::ParseArguments(int argc, const char* const* argv, std::ostream& out) {
    if (argc < 2) {
        PrintUsage(out);
        return false;
    }
    for (int i = 1; i < argc; ++i) {
        switch (ParseArgument(argv[i], out)) {
            case ArgumentResult::Accepted:
                break;
            case ArgumentResult::Failed:
            case ArgumentResult::Stop:
                return false;
        }
    }
    // Must wait until the loop is done, since /m: may come before the /w:, /h: or /r: it depends
    // on.
    return ValidateOptions(out);
}

BatchConverter::ArgumentResult BatchConverter::ParseArgument(const std::string& argument,
                                                             std::ostream& out) {
    if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-')) {
        Print(out, "Wrong argument: %s\n", argument.c_str());
        PrintUsage(out);
        return ArgumentResult::Failed;
    }
    const std::string body = argument.substr(1);
    // Switches match the whole body, case included; "o:1" is no switch and goes on to be split as
    // a name and value.
    if (body == "o") {
        overwrite = true;
        return ArgumentResult::Accepted;
    }
    if (body == "?") {
        PrintUsage(out);
        return ArgumentResult::Stop;
    }
    if (body == "nr") {
        recursive = false;
        return ArgumentResult::Accepted;
    }
    // Only the first colon splits, so that values may hold more: "/s:d:\photos" gives the name "s"
    // and the value "d:\photos". A missing colon or an empty value is refused here, so
    // ParseNamedValue receives no empty values.
    const size_t colon = body.find(':');
    if (colon == std::string::npos || colon + 1 == body.size()) {
        Print(out, "Wrong argument: %s\n", body.c_str());
        PrintUsage(out);
        return ArgumentResult::Failed;
    }
    if (!ParseNamedValue(body.substr(0, colon), body.substr(colon + 1), out)) {
        return ArgumentResult::Failed;
    }
    return ArgumentResult::Accepted;
}

bool BatchConverter::ParseNamedValue(const std::string& name, const std::string& value,
                                     std::ostream& out) {
    if (name == "s") {
        sourcePath = value;
    } else if (name == "d") {
        destinationDirectory = value;
    } else if (name == "x") {
        destinationExtension = value;
    } else if (name == "w") {
        width = LeadingInteger(value);
        // Records that the user gave a width, whatever its value, so that ValidateOptions can tell
        // it from the initial one.
        widthGiven = true;
    } else if (name == "h") {
        height = LeadingInteger(value);
        heightGiven = true;
    } else if (name == "r") {
        ratio = LeadingNumber(value);
        ratioGiven = true;
    } else if (name == "zp") {
        // Read as a real number and cut, unlike /w and /h: "2.7" becomes 2.
        zeroPadding = TruncatedNumber(LeadingNumber(value));
    } else if (name == "m") {
        // A match returns at once; leaving the loop means the word is unknown.
        for (const ModeWord& entry : kModeWords) {
            if (value == entry.word) {
                mode = entry.mode;
                return true;
            }
        }
        Print(out, "Wrong /m argument. Acceptable value is n,a,r,w,wr,h,hr.\n");
        return false;
    } else if (name == "pre") {
        prefix = value;
    } else if (name == "suf") {
        suffix = value;
    } else {
        Print(out, "Wrong argument: %s:%s\n", name.c_str(), value.c_str());
        PrintUsage(out);
        return false;
    }
    return true;
}

// Reports only the first problem found, as the tests form one chain.
bool BatchConverter::ValidateOptions(std::ostream& out) const {
    const ModeWord& needs = ModeOf(mode);
    if (sourcePath.empty()) {
        Print(out, "You must specify a source file/directory.\n");
    } else if (!IsDestinationExtension(destinationExtension)) {
        Print(out,
              "Sorry, but you have specied a destination file format \"%s\" that pixoran does "
              "not support.",
              destinationExtension.c_str());
        Print(out, " The only supported destination file formats are: bmp, jpg, tif and png.\n");
    } else if (!ValueInRange(width, 1, 16000)) {
        Print(out, "Wrong /w argument. Expect a value between 1 and 16000.\n");
    } else if (!ValueInRange(height, 1, 16000)) {
        Print(out, "Wrong /h argument. Expect a value between 1 and 16000.\n");
    } else if (!ValueInRange(ratio, 0.01, 100)) {
        Print(out, "Wrong /r argument. Expect a value between 0.01 and 100.\n");
    } else if (needs.needsRatio && !ratioGiven) {
        Print(out, "You should specify a ratio while the mode is r.\n");
    } else if (needs.needsWidth && !widthGiven) {
        Print(out, "You should specify a width while the mode is a, w or wr.\n");
    } else if (needs.needsHeight && !heightGiven) {
        Print(out, "You should specify a height while the mode is a, h or hr.\n");
    } else if (!ValueInRange(zeroPadding, 0, 10)) {
        Print(out, "Wrong /zp argument. Expect a value between 0 and 10.\n");
    } else {
        return true;
    }
    return false;
}

}  // namespace kv::converter
