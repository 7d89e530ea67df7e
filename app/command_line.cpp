// The command line: the arguments set the controls of a window without widgets, the window's own
// SearchRun runs on them as if its button had been pressed, and the rows go out.
#include "app/command_line.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "app/command_line_options.h"
#include "app/headless_controls.h"
#include "app/row_output.h"
#include "platform/codepage.h"
#include "platform/own_files.h"
#include "platform/private_folder.h"
#include "search/search_run.h"
#include "search/service_session.h"
#include "search/settings_file.h"
#include "search/text_to_integer.h"

namespace app {

using platform::codepage::Utf8ToText;
using search::NumberText;

namespace {

constexpr std::string_view kProgramName = "search-collector";

// The controls as a user would set them in the window. 选择框1 stays as it is: the list starts empty.
void SetControls(const CommandLineOptions& options, HeadlessControls& controls) {
    controls.SetText(Control::编辑框1, Utf8ToText(options.Keyword));
    controls.Choose(options.Source);
    controls.SetText(Control::编辑框4, Utf8ToText(options.Site));
    if (options.TimeWindow) {
        controls.Choose(*options.TimeWindow);
        if (*options.TimeWindow == Control::单选框5) {
            controls.SetDateValue(Control::日期框_起始, options.From);
            controls.SetDateValue(Control::日期框_截止, options.To);
        }
    }
    if (options.Blacklist) {
        controls.SetText(Control::编辑框3, Utf8ToText(*options.Blacklist));
    }
    if (options.ManualPage) {
        controls.Choose(Control::单选框EX4);
        controls.SetText(Control::编辑框2, NumberText(options.Page));
    } else {
        controls.Choose(Control::单选框EX5);
        controls.SetText(Control::编辑框5, NumberText(options.FirstPage));
        controls.SetText(Control::编辑框6, NumberText(options.LastPage));
    }
}

// The rows to the file or to standard output; false, with a message, when they could not be written.
bool WriteRows(const std::string& bytes, const std::optional<std::string>& outputFile,
               const CommandLineContext& context) {
    if (outputFile) {
        platform::files::ReplaceOptions replace;
        replace.Commit = context.Commit;
        // The argument's bytes name the file as the shell gave them.
        if (const std::error_code error =
                platform::files::WriteOrReplace(std::filesystem::path(*outputFile), bytes, replace)) {
            context.Err << kProgramName << ": cannot write " << *outputFile << ": " << error.message()
                        << '\n';
            return false;
        }
        return true;
    }
    context.Out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    context.Out.flush();
    if (!context.Out) {
        context.Err << kProgramName << ": cannot write the rows to standard output\n";
        return false;
    }
    return true;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments, const CommandLineContext& context) {
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    if (parsed.What == ParsedCommandLine::Kind::Help) {
        context.Out << UsageText() << std::flush;
        return kExitDone;
    }
    if (parsed.What == ParsedCommandLine::Kind::Bad) {
        context.Err << kProgramName << ": " << parsed.Error << '\n' << ShortUsageText() << std::flush;
        return kExitBadArguments;
    }
    const CommandLineOptions& options = parsed.Options;
    HeadlessControls controls(context.Err, context.Stop);
    std::optional<std::filesystem::path> settingsFolder;
    if (options.Settings) {
        settingsFolder = context.ProgramFolder;
        // The user's folder of an installed program may not be there yet.
        platform::files::CreatePrivateFolder(*settingsFolder);
        search::LoadSettings(controls, *settingsFolder);
    }
    SetControls(options, controls);
    // A session of its own: the program lives for this one search, which a stop that came first
    // never starts.
    search::ServiceSession session;
    if (settingsFolder) {
        session.KeepCookiesIn(*settingsFolder);
    }
    search::RunOutcome outcome;
    if (context.Stop.Signal() == 0) {
        outcome = search::SearchRun(controls, settingsFolder, session);
    }
    if (outcome.NotAResultPage) {
        context.Err << kProgramName << ": the service answered with a page that is not a result page; "
                    << (outcome.SavedAnswer ? "it is saved as " + outcome.SavedAnswer->string()
                                            : std::string("it could not be saved"))
                    << '\n';
    }
    const std::string rows = options.Json ? RowsAsJsonLines(controls.Rows()) : RowsAsCsv(controls.Rows());
    const bool written = WriteRows(rows, options.OutputFile, context);
    return ExitStatus(written, outcome, context.Stop.Signal());
}

}  // namespace app
